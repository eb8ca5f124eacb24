// The tool tabs of the workspace: the three panels, their buttons and the
// commands they call, the outside editor, the band action and its colour
// sample.
#include "scan/ScanViewToolTabs.h"

#include "platform/AppFolder.h"
#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "scan/FileDialogs.h"
#include "scan/ScanToolButtons.h"
#include "scan/ScanViewLayout.h"
#include "scan/ScanViewLog.h"
#include "scan/ScanViewSettings.h"
#include "scan/ScanViewWidgets.h"
#include "scan/ToolTarget.h"
#include "store/Document.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlINI.h"
#include "ui/CommandTrap.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <exception>

namespace {

using L = ScanViewLayout;
using scanwidgets::make;
using scanwidgets::tw;

// The button's caption doubles as its state: btnModifyPage_Click compares the button text with
// this string to tell a start from a stop, so both uses must keep the same text.
const char* const kStartEditing = "调用第三方软件编辑";
// Order matters: option k selects the viewer's mouse operation k + 1, so "擦除" at index 3 is
// operation 4 and "反选擦除" at index 4 is operation 5, the two that enable "更换".
const char* const kMouseOptions[] = { "剪切", "标红", "去脏点", "擦除", "反选擦除" };

// Tool panel grid, in twips inside a FrameIO.
constexpr int kFrameWidth = 3195;
constexpr int kCellLeft = 60;
constexpr int kCellGap = 60;
// Two columns fill the frame between equal side margins: (3195 - 2*60 - 60) / 2 = 1507 twips after
// integer division.
constexpr int kCellWidth = (kFrameWidth - 2 * kCellLeft - kCellGap) / 2;
constexpr int kRowTop = 120;
constexpr int kRowHeight = 375;
// Rows are 375 twips tall and start 435 apart, which leaves a 60-twip gap, the same as between
// columns.
constexpr int kRowStep = 435;

// Top of a grid row in twips: row 7 is 120 + 7*435 = 3165, and row 8 is 3600.
int rowTop(int row)
{
    return kRowTop + row * kRowStep;
}

// A button in grid cell (row, column) with a UTF-8 caption; column 1 starts at 60 + 1507 + 60 =
// 1627 twips.
QPushButton* cell(QWidget* parent, const char* name, const char* caption, int row, int column)
{
    auto* btn = make<QPushButton>(parent, name, QString::fromUtf8(caption));
    btn->setGeometry(tw(kCellLeft + column * (kCellWidth + kCellGap), rowTop(row), kCellWidth, kRowHeight));
    return btn;
}

} // namespace

// Builds the strip and all three panels at once; nothing gets its pixel size until place(), and
// the band action is not set until start().
ScanViewToolTabs::ScanViewToolTabs(QFrame& panel, viewer::ImageView& view)
    : m_view(view)
    , m_viewerTarget(view)
    , m_toolTarget(&m_viewerTarget)
{
    m_tabIO = make<QWidget>(&panel, "tabIO");
    m_tabBar = make<QTabBar>(m_tabIO, "tabIOBar");
    m_tabBar->setDrawBase(true);
    m_tabBar->setExpanding(true);
    m_tabBar->setUsesScrollButtons(false);
    m_tabBar->setElideMode(Qt::ElideNone);
    const char* const captions[] = { "单页修图", "批量修图", "文件处理" };
    const char* const tips[] = { "对当前页进行图像处理", "页文件处理", "页文件处理" };
    for (int i = 0; i < 3; ++i) {
        m_tabBar->addTab(QString::fromUtf8(captions[i]));
        m_tabBar->setTabToolTip(i, QString::fromUtf8(tips[i]));
        auto* f = new QFrame(m_tabIO);
        f->setObjectName(QStringLiteral("FrameIO(%1)").arg(i));
        f->setFrameShape(QFrame::StyledPanel);
        m_frameIO[i] = f;
    }
    buildToolPanel0(m_frameIO[0]);
    buildToolPanel1(m_frameIO[1]);
    buildToolPanel2(m_frameIO[2]);
    // Connected only after the tabs exist: adding the first tab already made index 0 current, so
    // setCurrentIndex(0) emits nothing and tabIO_Click(0) is called by hand to park panels 1 and
    // 2.
    QObject::connect(m_tabBar, &QTabBar::currentChanged, m_tabBar, [this](int index) { tabIO_Click(index); });
    m_tabBar->setCurrentIndex(0);
    tabIO_Click(0);
}

ScanViewToolTabs::~ScanViewToolTabs() = default;

void ScanViewToolTabs::start()
{
    // Loaded before connecting, so the swatch shows the stored colour even if the viewer never
    // samples one.
    loadReplaceColor();
    QObject::connect(
        &m_view, &viewer::ImageView::SelecttedColorNumEvent, m_imgReplace, [this] { loadReplaceColor(); });
    // setChecked does not emit clicked, so the handler is called directly to make the viewer's
    // operation and the "更换" button follow this default.
    m_optMouseSelect[3]->setChecked(true);
    optMouseSelect_Click(3);
}

// Each frame keeps its x: tabIO_Click parks the hidden panels far to the left, and resizing must
// not bring them back.
void ScanViewToolTabs::place(int top, int width, int height, int header, int frameHeight)
{
    m_tabIO->setGeometry(0, top, width, height);
    m_tabBar->setGeometry(0, 0, width, header);
    for (QFrame* f : m_frameIO)
        f->setGeometry(f->x(), header, width, frameHeight);
}

void ScanViewToolTabs::buildToolPanel0(QFrame* frame)
{
    // Needs at least 17 entries: 14 in seven two-column rows, then three in row 7.
    const auto buttons = ScanToolButtons::singlePage();
    int i = 0;
    // Button i goes to row i / 2 and column i % 2, so i = 5 lands in row 2, column 1.
    for (; i < 14; ++i)
        toolButton(cell(frame, buttons[i].name, buttons[i].caption, i / 2, i % 2), buttons[i]);
    // The eighth row holds three buttons.
    const int third = (kFrameWidth - 2 * kCellLeft - 2 * kCellGap) / 3;
    // i carries on from 14, so these take buttons[14] to buttons[16], each 985 twips wide ((3195 -
    // 120 - 120) / 3).
    for (int c = 0; c < 3; ++c, ++i) {
        auto* b = make<QPushButton>(frame, buttons[i].name, QString::fromUtf8(buttons[i].caption));
        b->setGeometry(tw(kCellLeft + c * (third + kCellGap), rowTop(7), third, kRowHeight));
        toolButton(b, buttons[i]);
    }

    // The group box starts below row 7 at rowTop(8) = 3600 twips and is 1440 twips tall.
    auto* drop = make<QGroupBox>(frame, "FrameDrop", QStringLiteral("画选操作"));
    const int dropTop = rowTop(8);
    const int dropHeight = 1440;
    drop->setGeometry(tw(kCellLeft, dropTop, kFrameWidth - 2 * kCellLeft, dropHeight));
    // Three options to a row, 985 twips each, inside a 60-twip margin on either side of the box.
    const int optWidth = (kFrameWidth - 2 * kCellLeft - 120) / 3;
    for (int k = 0; k < 5; ++k) {
        auto* o = new QRadioButton(QString::fromUtf8(kMouseOptions[k]), drop);
        o->setObjectName(QStringLiteral("optMouseSelect(%1)").arg(k));
        // The second row holds two options: the last, "反选擦除", takes the
        // rest of the row for its longer caption.
        const int width = k == 4 ? kFrameWidth - 2 * kCellLeft - 120 - optWidth : optWidth;
        // k / 3 picks the row and k % 3 the column: options 0 to 2 sit at y 300, and options 3 and
        // 4 at y 660, with option 4 starting at x 60 + 985 = 1045 and 1970 wide.
        o->setGeometry(tw(60 + (k % 3) * optWidth, 300 + (k / 3) * 360, width, 330));
        QObject::connect(o, &QRadioButton::clicked, o, [this, k] { optMouseSelect_Click(k); });
        m_optMouseSelect[k] = o;
    }
    // "擦除底色（     ）" with the swatch standing between the brackets.
    auto* lbl = make<QLabel>(drop, "lblReplaceColor", QStringLiteral("擦除底色（     ）"));
    lbl->setGeometry(tw(60, 1020, 1700, 330));
    // The swatch is sized in pixels from the label's own font, so it covers the gap of five spaces
    // whatever font is in use.
    const QFontMetrics fm(lbl->font());
    m_imgReplace = new viewer::PageView(0, drop);
    m_imgReplace->setObjectName(QStringLiteral("ImgReplace"));
    // Starts at the width of the text up to the opening bracket and sits 3 pixels inside the label
    // at top and bottom.
    m_imgReplace->setGeometry(lbl->x() + fm.horizontalAdvance(QStringLiteral("擦除底色（")), lbl->y() + 3,
        fm.horizontalAdvance(QStringLiteral("     ")), lbl->height() - 6);
    m_btnChangeColor = make<QPushButton>(drop, "btnChangeColor", QStringLiteral("更换"));
    m_btnChangeColor->setGeometry(tw(1900, 990, 900, 375));
    // Stays disabled until optMouseSelect_Click finds operation 4 or 5 current.
    m_btnChangeColor->setEnabled(false);
    QObject::connect(m_btnChangeColor, &QPushButton::clicked, m_btnChangeColor, [this] {
        // Like the tool buttons, colour sampling is refused while the outside editor has the page.
        if (!refuseWhileEditing())
            m_toolTarget->IO_FlagSelectColor();
    });

    // The last row sits 120 twips below the group box: 3600 + 1440 + 120 = 5160.
    const int lastRow = dropTop + dropHeight + 120;
    // The save button carries the longest caption: it takes two thirds.
    const int saveWidth = (kFrameWidth - 2 * kCellLeft - kCellGap) * 2 / 3;
    const ScanToolButton& saveNext = ScanToolButtons::saveGotoNextPage();
    auto* save = make<QPushButton>(frame, saveNext.name, QString::fromUtf8(saveNext.caption));
    toolButton(save, saveNext);
    save->setGeometry(tw(kCellLeft, lastRow, saveWidth, kRowHeight));
    const ScanToolButton& cancle = ScanToolButtons::cancle();
    auto* undo = make<QPushButton>(frame, cancle.name, QString::fromUtf8(cancle.caption));
    toolButton(undo, cancle);
    // The undo button takes what is left of the row: 3015 - 2010 = 1005 twips.
    undo->setGeometry(tw(kCellLeft + saveWidth + kCellGap, lastRow,
        kFrameWidth - 2 * kCellLeft - kCellGap - saveWidth, kRowHeight));
}

void ScanViewToolTabs::buildToolPanel1(QFrame* frame)
{
    int i = 0;
    // Filled two to a row in the order chosenPages() returns; the hint is placed at rowTop(8) + 60
    // = 3660 twips, below eight rows.
    for (const ScanToolButton& b : ScanToolButtons::chosenPages()) {
        toolButton(cell(frame, b.name, b.caption, i / 2, i % 2), b);
        ++i;
    }
    auto* hint = make<QLabel>(frame, "lblShortcutHint",
        QStringLiteral("快捷键为：Ctrl+功能按钮的字母，如【向左90[Q]】快捷键为Ctrl+Q。"));
    hint->setWordWrap(true);
    hint->setGeometry(tw(kCellLeft, rowTop(8) + 60, kFrameWidth - 2 * kCellLeft, 900));
}

void ScanViewToolTabs::buildToolPanel2(QFrame* frame)
{
    int column = 0;
    // Each page-file button takes the next column of row 0.
    for (const ScanToolButton& b : ScanToolButtons::pageFiles())
        toolButton(cell(frame, b.name, b.caption, 0, column++), b);
    // The editor button's caption is the longest: it takes two thirds of its
    // row and "设置" the rest, as the save row does.
    const int editWidth = (kFrameWidth - 2 * kCellLeft - kCellGap) * 2 / 3;
    m_btnModifyPage = make<QPushButton>(frame, "btnModifyPage", QString::fromUtf8(kStartEditing));
    m_btnModifyPage->setGeometry(tw(kCellLeft, rowTop(1), editWidth, kRowHeight));
    QObject::connect(
        m_btnModifyPage, &QPushButton::clicked, m_btnModifyPage, [this] { btnModifyPage_Click(); });
    auto* exe = make<QPushButton>(frame, "btnSelectEXE", QStringLiteral("设置"));
    exe->setGeometry(tw(kCellLeft + editWidth + kCellGap, rowTop(1),
        kFrameWidth - 2 * kCellLeft - kCellGap - editWidth, kRowHeight));
    QObject::connect(exe, &QPushButton::clicked, exe, [this] { btnSelectEXE_Click(); });
}

void ScanViewToolTabs::btnModifyPage_Click()
{
    // The start caption means no editing is running; any other caption means this click ends it.
    if (m_btnModifyPage->text() == QString::fromUtf8(kStartEditing)) {
        const QString exe = mdlINI::ReadINI(
            mdlGlobal::IniFilePath, ScanViewSettings::kSection, QStringLiteral("ModifyPageExe"), QString());
        const std::shared_ptr<::Document> doc = m_view.Document();
        const int n = m_view.SelectedPageNum();
        // Pages count from 1; with no document or no selected page, the name stays empty and
        // "退出编辑" later selects nothing.
        const QString page = doc && n >= 1 ? doc->GetPage(n) : QString();
        // A refused start leaves the caption and all editing state as they were.
        if (!m_toolTarget->IO_ModifyPage(exe))
            return;
        m_isOutsideEditing = true;
        m_editedDocument = doc ? doc->DocName() : QString();
        m_editedPage = page;
        m_btnModifyPage->setText(QStringLiteral("退出编辑"));
        return;
    }
    // Ending is never refused: the state and caption are reset before the page is looked up.
    m_isOutsideEditing = false;
    m_btnModifyPage->setText(QString::fromUtf8(kStartEditing));
    // The editor saved its work in the page file: show the page from there,
    // so that no later save writes the picture from before the edit over it.
    const std::shared_ptr<::Document> doc = m_view.Document();
    // The page is found by its name in the same document; if the document changed or the name is
    // gone, the selection stays as it is.
    if (doc && !m_editedPage.isEmpty() && doc->DocName() == m_editedDocument) {
        for (int i = 1; i <= doc->PageCount(); ++i) {
            if (doc->GetPage(i) == m_editedPage) {
                m_view.SelectPage(i);
                break;
            }
        }
    }
    // Cleared on every way out, so the next start records its page afresh.
    m_editedDocument.clear();
    m_editedPage.clear();
}

void ScanViewToolTabs::btnSelectEXE_Click()
{
    // Anything thrown inside run is caught by the trap and shown as a critical prompt starting
    // with this text.
    ui::CommandTrap trap(platform::Icon::Critical, QStringLiteral("设置图像编辑程序时出错 Err:"));
    trap.title = QStringLiteral("提醒");
    trap.run([] {
        QString folder = platform::appFolder();
        // A cancelled dialog gives an empty name after trimming, and the stored editor stays
        // unchanged.
        const QString exe = FileDialogs::SelectExeFile(folder, QStringLiteral("图像编辑程序")).trimmed();
        if (!exe.isEmpty())
            mdlINI::WriteINI(
                mdlGlobal::IniFilePath, ScanViewSettings::kSection, QStringLiteral("ModifyPageExe"), exe);
    });
}

void ScanViewToolTabs::tabIO_Click(int index)
{
    // The panel of the chosen tab comes into view and is enabled; the others
    // move out of sight and are disabled.
    for (int i = 0; i < int(m_frameIO.size()); ++i) {
        QFrame* f = m_frameIO[i];
        const bool chosen = i == index;
        // The chosen panel moves to x 0; the others go to -20000 twips converted to pixels, and
        // place() keeps these x positions.
        f->move(chosen ? 0 : L::toPixels(-20000), f->y());
        f->setEnabled(chosen);
    }
}

void ScanViewToolTabs::optMouseSelect_Click(int index)
{
    try {
        // The operation is read back rather than taken as index + 1, so "更换" follows what the
        // viewer actually holds.
        m_view.setMouseOpType(index + 1);
        m_view.SetSelectReplaceImage(m_imgReplace->control());
        const int op = m_view.MouseOpType();
        m_btnChangeColor->setEnabled(op == 4 || op == 5);
    } catch (const std::exception& e) {
        ScanViewLog::write(QStringLiteral("optMouseSelect_Click-Err:") + QString::fromUtf8(e.what()));
    }
}

void ScanViewToolTabs::loadReplaceColor()
{
    // The sample file sits in the program folder; when it is missing, the swatch keeps whatever it
    // showed before.
    const QString file = platform::appFolder() + QStringLiteral("/ReplaceColor.tif");
    if (mdlFolderAndFile::FileExist(file)) {
        m_imgReplace->load(file);
        m_imgReplace->zoomToFit(2);
    }
}

void ScanViewToolTabs::toolButton(QPushButton* button, const ScanToolButton& tool)
{
    // The lambda keeps a reference to tool, so that ScanToolButton has to live as long as the
    // button does.
    QObject::connect(button, &QPushButton::clicked, button, [this, &tool] { pressTool(tool); });
}

bool ScanViewToolTabs::refuseWhileEditing()
{
    if (!m_isOutsideEditing)
        return false;
    platform::prompts().message(platform::Icon::Information, QStringLiteral("提醒"),
        QStringLiteral("目前正在使用PhotoShop编辑图像，请等退出PhotoShop后再操作！"));
    return true;
}

void ScanViewToolTabs::pressTool(const ScanToolButton& tool)
{
    // Checked before the command, so nothing runs on a page that the outside editor has.
    if (refuseWhileEditing())
        return;
    tool.run(*m_toolTarget);
    // What was pressed or clicked while the tool ran is dropped.
    platform::dropPendingInput();
}

void ScanViewToolTabs::setToolTarget(ToolTarget* target)
{
    m_toolTarget = target ? target : &m_viewerTarget;
}
