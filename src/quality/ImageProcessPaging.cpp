/*
 * Keeps the document under check and N, and drives the view, the document name, the page total,
 * the page box and the two navigation buttons, all found by name in the panel. InitForm loads the
 * document and shows page 1. After that the buttons and Enter in the page box move through
 * ShowPage, which empties the view, tells the host, loads and fits, and records the page the view
 * holds only on success. pagePath and pageCount give an empty path and 0 until InitForm has made a
 * document.
 */
#include "quality/ImageProcessPaging.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "platform/TypedNumber.h"
#include "quality/ImageProcessCommands.h"
#include "quality/ImageProcessPanel.h"
#include "store/Document.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"
#include "viewer/PageView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

namespace quality {

namespace {

// The title is 提醒 unless the caller gives one, as the page box does.
void notice(const QString& text, const QString& title = QStringLiteral("提醒"))
{
    platform::prompts().message(platform::Icon::Information, title, text);
}

} // namespace

ImageProcessPaging::ImageProcessPaging(
    const ImageProcessPanel& panel, viewer::PageView& view, ImageProcessCommands& commands, Host& host)
    : m_img(view)
    , m_commands(commands)
    , m_host(host)
    , m_txtDocName(panel.control<QLabel>("txtDocName"))
    , m_lblPageCount(panel.control<QLabel>("lblPageCount"))
    , m_txtCurPage(panel.control<QLineEdit>("txtCurPage"))
    , m_btnPrePage(panel.control<QPushButton>("btnPrePage"))
    , m_btnNextPage(panel.control<QPushButton>("btnNextPage"))
{
    // Each button runs its handler through the commands, in a trap named for the handler under the
    // 翻页 command.
    m_commands.bind(m_btnPrePage,
        ImageProcessCommands::trap(QStringLiteral("btnPrePage_Click"), QStringLiteral("翻页")),
        [this] { btnPrePage_Click(); });
    m_commands.bind(m_btnNextPage,
        ImageProcessCommands::trap(QStringLiteral("btnNextPage_Click"), QStringLiteral("翻页")),
        [this] { btnNextPage_Click(); });
}

ImageProcessPaging::~ImageProcessPaging() = default;

void ImageProcessPaging::InitForm(const QString& sDocName)
{
    // Everything below runs in this trap; an unread page list throws, so N is never set and no
    // page is shown.
    ui::CommandTrap failed = ImageProcessCommands::box(platform::Icon::None, platform::appTitle(),
        QStringLiteral("初始化文档图像批量处理窗体时失败 [错误-"), QStringLiteral("]"));
    failed.run([&] {
        m_document = std::make_unique<Document>();
        m_document->LoadDocument(sDocName);
        m_txtDocName->setText(m_document->DocName());
        bool listed = false;
        const int count = m_document->PageCount(&listed);
        if (!listed)
            throw std::runtime_error("档案的页列表未能读取");
        m_lblPageCount->setText(QStringLiteral("总页数：") + QString::number(count));
        CurrentPageNum = 1;
        ShowPage(1, true);
        m_txtCurPage->setText(QStringLiteral("1"));
        m_btnPrePage->setEnabled(false);
        m_btnNextPage->setEnabled(true);
        // The window opens with the view focused: the letter keys are the
        // key map's, not text for the page box.
        m_img.setFocus();
    });
}

void ImageProcessPaging::pageBoxEnter()
{
    m_commands.run(ImageProcessCommands::trap(QStringLiteral("txtCurPage_KeyPress"), QStringLiteral("翻页")),
        [this] { txtCurPage_Enter(); });
}

void ImageProcessPaging::fitView()
{
    m_img.zoomToFit(2);
}

QString ImageProcessPaging::pagePath(int n) const
{
    if (!m_document)
        return QString();
    return mdlGlobal::GetPagePath(m_document->DocName(), m_document->GetPage(n));
}

int ImageProcessPaging::pageCount() const
{
    return m_document ? m_document->PageCount() : 0;
}

bool ImageProcessPaging::viewShows(int n) const
{
    // n must be in 1..pageCount and the control must hold an image whose recorded page is n; only
    // a successful ShowPage records it.
    return n >= 1 && n <= pageCount() && m_img.control().hasImage() && m_img.shownPage() == n;
}

void ImageProcessPaging::showPageCount()
{
    m_lblPageCount->setText(QStringLiteral("总页数：") + QString::number(pageCount()));
}

// Loads page n into the view, emptied first, and fits it. A page that does
// not load leaves the view empty, so nothing can write it over a file.
void ImageProcessPaging::ShowPage(int n, bool tellFailure)
{
    // The view is emptied and the host told before the load, so whatever was kept of the previous
    // page is dropped even when this load fails.
    m_img.unload();
    m_host.pageLoaded();
    const QString path = pagePath(n);
    QString error;
    if (path.isEmpty() || m_document->GetPage(n).isEmpty()) {
        error = QStringLiteral("第") + QString::number(n) + QStringLiteral("页不在档案的页列表中");
    } else if (m_img.load(path) != 0) {
        error = m_img.control().lastErrorText();
        // A failed load is unloaded again, so the view stays empty and records no page.
        m_img.unload();
    } else {
        m_img.setShownPage(n);
    }
    fitView();
    if (error.isEmpty())
        return;
    const QString text = QStringLiteral("显示图像时出错 [错误-") + error + QStringLiteral("]");
    if (tellFailure)
        platform::prompts().message(platform::Icon::None, platform::appTitle(), text);
    else
        mdlLog::WriteLog(QStringLiteral("frmImageProcess-ShowPage Err:") + text, platform::appTitle());
}

void ImageProcessPaging::UpdatePageNavigation(int n)
{
    fitView();
    const int count = pageCount();
    // With 5 pages, n = 1 turns previous off and next on, n = 5 the reverse, and n = 3 both on; an
    // n outside 1..pageCount leaves the buttons as they were but still goes into the box.
    if (n >= 1 && n <= count) {
        m_btnPrePage->setEnabled(n > 1);
        m_btnNextPage->setEnabled(n < count);
    }
    m_txtCurPage->setText(QString::number(n));
}

void ImageProcessPaging::btnPrePage_Click()
{
    if (CurrentPageNum <= 1) {
        notice(QStringLiteral("当前页已经是第一页！"));
        return;
    }
    CurrentPageNum -= 1;
    ShowPage(CurrentPageNum, true);
    UpdatePageNavigation(CurrentPageNum);
}

// Counts from the page box, which differs from N while the operator has
// typed into it without Enter.
void ImageProcessPaging::btnNextPage_Click()
{
    const std::optional<qint16> typed = platform::typedNumber16(m_txtCurPage->text());
    // A box that reads no number counts as 0, and a negative one is raised to 0, so both lead to
    // page 1; with 5 pages, a box reading 3 shows page 4 and a box reading 5 only gives the
    // notice.
    const int p = std::max(0, int(typed.value_or(0)));
    if (p >= pageCount()) {
        notice(QStringLiteral("当前页已经是最后一页！"));
        return;
    }
    ShowPage(p + 1, true);
    CurrentPageNum = p + 1;
    m_txtCurPage->setText(QString::number(CurrentPageNum));
    m_btnPrePage->setEnabled(true);
}

void ImageProcessPaging::txtCurPage_Enter()
{
    const QString text = m_txtCurPage->text().trimmed();
    if (text.isEmpty())
        return;
    bool numeric = false;
    // Any text that reads as a number passes here; an empty result from typedNumber16 is only
    // logged, with no notice and N unchanged.
    text.toDouble(&numeric);
    if (!numeric) {
        notice(QStringLiteral("输入的不是有效页数!"), QStringLiteral("ImageView"));
        return;
    }
    const std::optional<qint16> typed = platform::typedNumber16(text);
    if (!typed) {
        mdlLog::WriteLog(
            QStringLiteral("cboPage_KeyDown-Err:溢出"), platform::appTitle() + QStringLiteral("[ImageView]"));
        return;
    }
    int n = *typed;
    // The typed number is clamped into 1..pageCount: with 5 pages, 0 or -3 gives 1 and 9 gives 5;
    // with no pages it gives 1.
    if (n < 1)
        n = 1;
    else if (n > pageCount())
        n = std::max(1, pageCount());
    CurrentPageNum = n;
    ShowPage(CurrentPageNum, true);
    UpdatePageNavigation(CurrentPageNum);
    // The page is chosen: the keys go back to the key map.
    m_img.setFocus();
}

} // namespace quality
