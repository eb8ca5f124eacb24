#include "scan/ScanPageHandler.h"

#include "imaging/ImageControl.h"
#include "platform/AppFolder.h"
#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "store/Document.h"
#include "store/mdlDocumentHelper.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"

#include <stdexcept>

namespace {

void logError(const QString& description)
{
    mdlLog::WriteLog(QStringLiteral("Twain1_PostScan-Err:") + description,
        platform::appTitle() + QStringLiteral("[ScanView]"));
}

// The handler runs inside the scan command, which drops user input: its box
// must still take the operator's answer.
void criticalBox(const QString& text)
{
    platform::BusyPause pause;
    platform::prompts().message(platform::Icon::Critical, platform::appTitle(), text);
}

struct PageFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

ScanPageHandler::ScanPageHandler(imaging::ImageControl& preview, imaging::ImageControl& imgCrop, Host& host)
    : m_preview(preview)
    , m_imgCrop(imgCrop)
    , m_host(host)
{
}

void ScanPageHandler::beginAcquisition()
{
    m_scanPageCount = 0;
    m_savedPages = 0;
    m_listSaveTold = false;
}

bool ScanPageHandler::ignoredByKeepFirst() const
{
    if (m_scanPageCount < 1)
        return false;
    return (m_scanMode == Append && !m_appendAll) || (m_scanMode == Insert && !m_insertAll);
}

void ScanPageHandler::resetPreviewIfFailed()
{
    if (m_preview.lastError() == 0)
        return;
    m_preview.setAppend(false);
    m_preview.load(QString());
    m_preview.clearPicture();
    m_host.previewChanged();
}

bool ScanPageHandler::dropIfBlank()
{
    if (m_scanDuplex != 1 || !m_options.deleteBlankPage)
        return false;
    // The test works on the page's 1-bit form (made straight from the page,
    // without a full-depth copy), never on the page on the preview.
    m_preview.copyBitonalTo(m_imgCrop);
    const bool blank = mdlImageProcess::IsBlankPage(m_imgCrop);
    m_imgCrop.clearPicture();
    if (!blank)
        return false;
    m_preview.load(QString());
    m_preview.clearPicture();
    m_host.previewChanged();
    return true;
}

void ScanPageHandler::correct()
{
    // A correction that fails leaves the page as it came from the scanner;
    // the page is still saved, so no scanned sheet is lost to a clean-up step.
    if (m_options.backClear) {
        try {
            if (m_preview.bitsPerPixel() < 2)
                m_preview.removeBorder1Bit();
            else
                m_preview.removeBorder(0.3, 1);
        } catch (const std::exception& e) {
            logError(QString::fromUtf8(e.what()));
            m_preview.clearLastError();
        }
    }
    if (m_options.autoDeskew) {
        try {
            if (m_preview.bitsPerPixel() < 2)
                m_preview.deskew1Bit(0.2, 50, 0xFFFFFF, false, 80);
            else
                m_preview.deskew(0);
        } catch (const std::exception& e) {
            logError(QString::fromUtf8(e.what()));
            m_preview.clearLastError();
        }
    }
    if (m_options.backClear || m_options.autoDeskew)
        m_host.previewChanged();
}

void ScanPageHandler::failedBox() const
{
    QString text;
    const QString n = QString::number(m_scanPageCount);
    switch (m_scanMode) {
    case NewDocument:
        text = QStringLiteral("扫描页【") + n + QStringLiteral("】失败！");
        break;
    case Append:
        text = QStringLiteral("追加页【") + n + QStringLiteral("】失败！");
        break;
    default:
        text = QStringLiteral("插入页【") + n + QStringLiteral("】失败！");
        break;
    }
    criticalBox(text);
}

void ScanPageHandler::saveAndEnter()
{
    if (m_scanMode != NewDocument && m_scanMode != Append && m_scanMode != Insert)
        return;
    if (!m_target)
        throw PageFailure("no target document");
    const QString docName = m_target->DocName();
    const QString folder = mdlGlobal::GetDocumentPath(docName);
    if (folder.isEmpty())
        throw PageFailure("no batch open");
    const QString pageName = mdlDocumentHelper::CreatePageName(folder);
    const QString path = mdlGlobal::GetPagePath(docName, pageName);

    bool entered = false;
    if (mdlImageProcess::SaveImageEx(m_preview, path, true, false)) {
        if (m_scanMode == Insert) {
            entered = m_target->AddPage(pageName, m_insertAt);
            if (entered)
                ++m_insertAt;
        } else {
            entered = m_target->AddPage(pageName, -1);
        }
        // A scanned sheet is never deleted for a list that refused it: the
        // file stays in the document folder, and the log names it.
        if (!entered)
            logError(QStringLiteral("页文件不在页列表中，已保留：") + path);
    }
    if (!entered) {
        failedBox();
        return;
    }
    ++m_savedPages;
    // The list goes to disk after every kept page, so a crash in the stack
    // loses at most the page in flight. The command still saves it at the
    // end and tells the host only then; a failure is told once per command
    // (here or by the command's own save) and the scan goes on.
    if (!m_target->SaveDocument() && !m_listSaveTold) {
        m_listSaveTold = true;
        criticalBox(QStringLiteral("保存档案数据文件失败！"));
    }
}

bool ScanPageHandler::handlePage(imaging::PixHandle page)
{
    try {
        if (ignoredByKeepFirst())
            return true;
        resetPreviewIfFailed();
        m_preview.assignHandle(std::move(page));
        m_preview.zoomToFit(2);
        m_host.previewChanged();
        if (!m_preview.hasImage())
            throw PageFailure("the page holds no image");
        if (dropIfBlank())
            return true;
        correct();
        ++m_scanPageCount;
        saveAndEnter();
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()));
    }
    return true;
}
