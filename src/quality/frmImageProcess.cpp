/*
 * Builds the quality-check window: the panel on the left, the view Img beside it and a status bar
 * at the foot, then the parts that bind the panel's controls, each given the window as its Host.
 * Most Host members only forward to the paging, and pageLoaded forwards to the corrections.
 * layoutWindow places the panel, view and status bar again on every resize, and
 * fitRestoredIntoScreen keeps the restored window on its screen at each state change. Exit asks
 * first, Esc is swallowed, and the close box is refused while a command is busy.
 */
#include "quality/frmImageProcess.h"

#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "quality/ImageProcessBand.h"
#include "quality/ImageProcessCommands.h"
#include "quality/ImageProcessCorrections.h"
#include "quality/ImageProcessKeyboard.h"
#include "quality/ImageProcessModes.h"
#include "quality/ImageProcessPageFiles.h"
#include "quality/ImageProcessPaging.h"
#include "quality/ImageProcessPanel.h"
#include "viewer/PageView.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

namespace {

// What window managers commonly draw round a window (a title bar and thin
// borders), assumed until the window is shown and its own frame is known.
const QMargins kAssumedFrame(8, 40, 8, 8);

} // namespace

frmImageProcess::frmImageProcess(QWidget* parent)
    : QDialog(parent)
    , m_commands(std::make_unique<quality::ImageProcessCommands>())
{
    setObjectName(QStringLiteral("frmImageProcess"));
    setWindowTitle(QStringLiteral("修改和质检[快捷键：删除页=Delete]"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setModal(true);
    // The restored size is set and fitted to the screen before the window is maximised; while
    // hidden, the fit uses kAssumedFrame and centres the window.
    resize(platform::twipsToPixelsDown(14385), platform::twipsToPixelsDown(11340));
    fitRestoredIntoScreen();
    setWindowState(Qt::WindowMaximized);

    m_panel = std::make_unique<quality::ImageProcessPanel>(this);
    m_img = new viewer::PageView(0, this);
    m_img->setObjectName(QStringLiteral("Img"));
    // Img starts just right of the panel, and its width is the design width of 14385 twips less
    // the panel's 3225 and a 100-twip gap; layoutWindow sets its real size.
    m_img->setGeometry(m_panel->frame()->geometry().right() + 1, platform::twipsToPixelsDown(10),
        platform::twipsToPixelsDown(14385 - 3225 - 100), platform::twipsToPixelsDown(10000));
    m_sBar = new QStatusBar(this);
    m_sBar->setObjectName(QStringLiteral("sBar"));
    m_sBar->setSizeGripEnabled(false);

    // The Host bases are private, so only the window's own code can convert *this to them; these
    // references hand each part its Host.
    quality::ImageProcessPaging::Host& pagingHost = *this;
    quality::ImageProcessCorrections::Host& correctionsHost = *this;
    quality::ImageProcessPageFiles::Host& pageFilesHost = *this;
    quality::ImageProcessBand::Host& bandHost = *this;
    quality::ImageProcessKeyboard::Host& keyboardHost = *this;
    // The order matters: the corrections take the modes, and the keyboard takes the paging's page
    // box, so both must exist first.
    m_paging = std::make_unique<quality::ImageProcessPaging>(*m_panel, *m_img, *m_commands, pagingHost);
    m_modes = std::make_unique<quality::ImageProcessModes>(*m_panel, *m_commands);
    m_corrections = std::make_unique<quality::ImageProcessCorrections>(
        *m_panel, *m_commands, *m_img, *m_modes, correctionsHost, this);
    m_pageFiles = std::make_unique<quality::ImageProcessPageFiles>(
        *m_panel, *m_commands, *m_img, m_imgMerge, pageFilesHost, this);
    m_band = std::make_unique<quality::ImageProcessBand>(*m_panel, *m_commands, *m_img, m_imgMerge, bandHost);
    m_commands->bind(m_panel->control<QPushButton>("btnExit"),
        quality::ImageProcessCommands::trap(QStringLiteral("btnExit_Click"), QStringLiteral("退出")),
        [this] { btnExit_Click(); });
    m_keyboard = std::make_unique<quality::ImageProcessKeyboard>(
        this, *m_commands, m_paging->pageBox(), keyboardHost);

    // With the view, the status bar and the paging made, the guard in layoutWindow passes.
    m_band->Form_Load();
    layoutWindow();
}

frmImageProcess::~frmImageProcess() = default;

void frmImageProcess::InitForm(const QString& sDocName)
{
    m_paging->InitForm(sDocName);
    // A long archive number may need a wider panel than the captions.
    m_panel->fitWidth();
    // Laid out again because a wider panel moves the view's left edge and narrows the view.
    layoutWindow();
}

bool frmImageProcess::DeleteSelectBlobFromImage()
{
    return m_band->DeleteSelectBlobFromImage();
}

// ---- The parts' hosts ---------------------------------------------------------

void frmImageProcess::fitView()
{
    // This and the host members down to showPageCount only forward to the paging.
    m_paging->fitView();
}

Document& frmImageProcess::document()
{
    return m_paging->document();
}

int frmImageProcess::pageCount() const
{
    return m_paging->pageCount();
}

QString frmImageProcess::pagePath(int n) const
{
    return m_paging->pagePath(n);
}

bool frmImageProcess::viewShows(int n) const
{
    return m_paging->viewShows(n);
}

int frmImageProcess::currentPage() const
{
    return m_paging->currentPage();
}

void frmImageProcess::setCurrentPage(int n)
{
    m_paging->setCurrentPage(n);
}

void frmImageProcess::ShowPage(int n, bool tellFailure)
{
    m_paging->ShowPage(n, tellFailure);
}

void frmImageProcess::UpdatePageNavigation(int n)
{
    m_paging->UpdatePageNavigation(n);
}

void frmImageProcess::showPageCount()
{
    m_paging->showPageCount();
}

// Loading a page drops the untouched copy of the page before it.
void frmImageProcess::pageLoaded()
{
    // The paging is made before the corrections, so a load before m_corrections exists drops
    // nothing.
    if (m_corrections)
        m_corrections->dropUntouchedCopy();
}

void frmImageProcess::pageBoxEnter()
{
    m_paging->pageBoxEnter();
}

// ---- Layout ------------------------------------------------------------------

void frmImageProcess::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutWindow();
}

void frmImageProcess::layoutWindow()
{
    // A resize that arrives before the view, the status bar and the paging exist does nothing.
    if (!m_img || !m_sBar || !m_paging)
        return;
    const int statusHeight = m_sBar->sizeHint().height();
    m_sBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
    m_img->move(m_panel->frame()->geometry().right() + 1, platform::twipsToPixelsDown(10));
    // For example, a window 900 high with a status bar of 22 and P pixels for 100 twips gives the
    // panel and the view a height of 878 - P; the view's width is what is left right of the panel,
    // less the same P.
    const int panelHeight = std::max(0, height() - statusHeight - platform::twipsToPixelsDown(100));
    m_panel->place(panelHeight);
    const QFrame* panel = m_panel->frame();
    const int viewWidth
        = std::max(0, width() - panel->x() - panel->width() - platform::twipsToPixelsDown(100));
    m_img->resize(viewWidth, panelHeight);
    m_paging->fitView();
}

// ---- The restored window on its screen ---------------------------------------

void frmImageProcess::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        fitRestoredIntoScreen();
}

void frmImageProcess::fitRestoredIntoScreen()
{
    // Only the restored window is fitted; when maximised, minimised or full screen it is left to
    // the window system.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QScreen* s = screen();
    if (!s)
        return;
    // The frame the window system draws once it is known, else room for a
    // common title bar and border.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom());
    if (!isVisible() || frame.isNull())
        frame = kAssumedFrame;
    const QRect room = s->availableGeometry().marginsRemoved(frame);
    // The size is bounded by the room and then raised to the minimum size, so the minimum wins on
    // a small screen; a 2000 x 900 window in a 1904 x 1032 room becomes 1904 x 900.
    const QSize size = this->size().boundedTo(room.size()).expandedTo(minimumSize());
    QRect target(pos(), size);
    // A hidden window, or one that would spill out where it stands, is centred in the room; the
    // top and left are then kept inside it, so the title bar stays on the screen.
    if (!isVisible() || !room.contains(QRect(geometry().topLeft(), size)))
        target.moveCenter(room.center());
    target.moveTop(std::max(target.top(), room.top()));
    target.moveLeft(std::max(target.left(), room.left()));
    if (target != geometry())
        setGeometry(target);
}

// ---- Exit and close ----------------------------------------------------------

void frmImageProcess::btnExit_Click()
{
    const platform::Answer a = platform::prompts().message(platform::Icon::Information,
        QStringLiteral("提醒"), QStringLiteral("确认退出图像处理界面？"), platform::Buttons::OkCancel);
    // Cancel leaves the window open and changes nothing.
    if (a == platform::Answer::Ok) {
        // The window closes itself: no close box the running command refuses.
        platform::BusyPause closing;
        accept();
    }
}

void frmImageProcess::keyPressEvent(QKeyEvent* e)
{
    // No cancel button: Esc does not close the window.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmImageProcess::closeEvent(QCloseEvent* e)
{
    // The close box closes at once, but not in the middle of a page command.
    if (m_commands->busy()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
