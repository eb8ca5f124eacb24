// The workspace's page-file commands: pages of an image file inserted or
// appended into the shown document, the selected page moved to a typed
// position, and the page delete.
#include "scan/ScanViewPageFiles.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "platform/TypedNumber.h"
#include "scan/FileDialogs.h"
#include "scan/ScanPageHandler.h"
#include "scan/ScanViewLog.h"
#include "scan/frmInput.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlLog.h"
#include "viewer/ImageView.h"

#include <exception>
#include <stdexcept>

namespace {

void logPageFileError(const char* member, const std::exception& e)
{
    mdlLog::WriteLog(QString::fromLatin1(member) + QStringLiteral("-Err:") + QString::fromUtf8(e.what()),
        QStringLiteral("ScanView"));
}

void pageFileBox(const QString& text)
{
    platform::prompts().message(platform::Icon::Critical, platform::appTitle(), text);
}

} // namespace

ScanViewPageFiles::ScanViewPageFiles(
    QWidget& dialogParent, ScanPageHandler& pageHandler, viewer::ImageView& view, Host& host)
    : m_dialogParent(dialogParent)
    , m_pageHandler(pageHandler)
    , m_view(view)
    , m_host(host)
{
}

void ScanViewPageFiles::pageFromFile(const char* member, const QString& missingText,
    const QString& failedText, bool (viewer::ImageView::*addPage)(const QString& sSourceFile))
{
    try {
        m_pageHandler.setScanMode(ScanPageHandler::Nothing);
        // Inserting and appending need a page of a shown document.
        if (!m_host.shownDocument())
            return;
        QString folder;
        const QString path = FileDialogs::SelectImageFile(folder);
        if (path.isEmpty())
            return;
        if (!mdlFolderAndFile::FileExist(path)) {
            pageFileBox(missingText);
            return;
        }
        if (!(m_view.*addPage)(path))
            pageFileBox(failedText);
    } catch (const std::exception& e) {
        logPageFileError(member, e);
    }
}

void ScanViewPageFiles::InsertPageFromFile()
{
    pageFromFile("InsertPageFromFile", QStringLiteral("要插入的页文件不存在!"),
        QStringLiteral("插入页失败！"), &viewer::ImageView::InsertIntoPage);
}

void ScanViewPageFiles::AppendPageFromFile()
{
    pageFromFile("AppendPageFromFile", QStringLiteral("要追加的页文件不存在!"),
        QStringLiteral("追加页失败！"), &viewer::ImageView::AppendPage);
}

bool ScanViewPageFiles::MovePage()
{
    try {
        frmInput input(&m_dialogParent);
        input.InitForm(QStringLiteral("移动页"), QStringLiteral("请输入要插入到的页码"), false, false, true);
        if (input.sName.isEmpty())
            return false;
        // The leading number of the text, 0 when there is none: the viewer
        // refuses a number that is no page of the document with its own box.
        const std::optional<qint16> target = platform::typedNumber16(input.sName);
        if (!target)
            throw std::overflow_error("溢出");
        m_view.MovePage(*target);
    } catch (const std::exception& e) {
        ScanViewLog::write(QStringLiteral("MovePage-Err:") + QString::fromUtf8(e.what()));
    }
    return false;
}

void ScanViewPageFiles::DeletePage()
{
    try {
        m_view.DeletePage();
    } catch (const std::exception& e) {
        ScanViewLog::write(QStringLiteral("DeletePage-Err:") + QString::fromUtf8(e.what()));
    }
}
