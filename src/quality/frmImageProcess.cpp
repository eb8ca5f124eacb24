#include "quality/frmImageProcess.h"

#include "platform/AppFolder.h"
#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "platform/TypedNumber.h"
#include "platform/VirtualKey.h"
#include "quality/ImageProcessKeys.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"
#include "ui/TextEntry.h"
#include "viewer/PageView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

const QColor kPanelBack(255, 255, 192);

// The least a window leaves the view beside the panel, and its least height.
constexpr int kMinimumViewWidth = 200;
constexpr int kMinimumHeight = 400;

// The sixteen correction buttons in their rows of two.
struct CorrectionButton {
    const char* name;
    const char* caption;
    void (frmImageProcess::*click)();
};

void yellow(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kPanelBack);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QGroupBox* group(QWidget* parent, const char* name, const QString& title)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    yellow(g);
    return g;
}

} // namespace

frmImageProcess::frmImageProcess(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImageProcess"));
    setWindowTitle(QStringLiteral("修改和质检[快捷键：删除页=Delete]"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(platform::twipsToPixelsDown(14385), platform::twipsToPixelsDown(11340));
    setWindowState(Qt::WindowMaximized);

    buildPanel();
    m_img = new viewer::PageView(0, this);
    m_img->setObjectName(QStringLiteral("Img"));
    m_img->setGeometry(m_frameScanner->geometry().right() + 1, platform::twipsToPixelsDown(10),
        platform::twipsToPixelsDown(14385 - 3225 - 100), platform::twipsToPixelsDown(10000));
    connect(m_img, &viewer::PageView::mouseDown, this, &frmImageProcess::Img_MouseDown);
    connect(m_img, &viewer::PageView::mouseMove, this, &frmImageProcess::Img_MouseMove);
    connect(m_img, &viewer::PageView::mouseUp, this, &frmImageProcess::Img_MouseUp);
    m_sBar = new QStatusBar(this);
    m_sBar->setObjectName(QStringLiteral("sBar"));
    m_sBar->setSizeGripEnabled(false);

    // The window sees every key before the control that has the focus.
    qApp->installEventFilter(this);
    Form_Load();
    layoutWindow();
}

frmImageProcess::~frmImageProcess()
{
    qApp->removeEventFilter(this);
}

// ---- Building ----------------------------------------------------------------

QPushButton* frmImageProcess::addButton(
    QWidget* parent, const char* name, const QString& caption, void (frmImageProcess::*handler)())
{
    auto* b = new QPushButton(caption, parent);
    const QString key = QString::fromLatin1(name);
    b->setObjectName(key);
    b->setAutoDefault(false);
    const auto click = [this, handler] { command([this, handler] { (this->*handler)(); }); };
    m_clicks[key] = click;
    connect(b, &QPushButton::clicked, this, click);
    return b;
}

void frmImageProcess::buildPanel()
{
    m_frameScanner = new QFrame(this);
    m_frameScanner->setObjectName(QStringLiteral("FrameScanner"));
    m_frameScanner->setFrameShape(QFrame::StyledPanel);
    m_frameScanner->setGeometry(0, platform::twipsToPixelsDown(10), platform::twipsToPixelsDown(3225),
        platform::twipsToPixelsDown(11000));
    yellow(m_frameScanner);
    m_panelScroll = new QScrollArea(m_frameScanner);
    m_panelScroll->setObjectName(QStringLiteral("scrFrameSubScanner"));
    m_panelScroll->setFrameShape(QFrame::NoFrame);
    m_panelScroll->setWidgetResizable(true);
    m_panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_panelScroll->setFocusPolicy(Qt::NoFocus);
    yellow(m_panelScroll->viewport());
    m_frameSubScanner = new QFrame;
    m_frameSubScanner->setObjectName(QStringLiteral("FrameSubScanner"));
    m_frameSubScanner->setFrameShape(QFrame::NoFrame);
    yellow(m_frameSubScanner);
    auto* col = new QVBoxLayout(m_frameSubScanner);
    col->setContentsMargins(6, 6, 6, 6);

    // Document name and page total.
    auto* nameRow = new QHBoxLayout;
    auto* lblDocName = new QLabel(QStringLiteral("文档名："), m_frameSubScanner);
    lblDocName->setObjectName(QStringLiteral("lblDocName"));
    m_txtDocName = new QLabel(m_frameSubScanner);
    m_txtDocName->setObjectName(QStringLiteral("txtDocName"));
    m_txtDocName->setStyleSheet(QStringLiteral("color: blue;"));
    // A long archive number wraps within the panel.
    m_txtDocName->setWordWrap(true);
    nameRow->addWidget(lblDocName);
    nameRow->addWidget(m_txtDocName, 1);
    col->addLayout(nameRow);
    m_lblPageCount = new QLabel(QStringLiteral("总页数："), m_frameSubScanner);
    m_lblPageCount->setObjectName(QStringLiteral("lblPageCount"));
    m_lblPageCount->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    col->addWidget(m_lblPageCount);

    // Navigation.
    auto* nav = new QHBoxLayout;
    m_btnPrePage = addButton(
        m_frameSubScanner, "btnPrePage", QStringLiteral("前一页[<]"), &frmImageProcess::btnPrePage_Click);
    m_txtCurPage = new QLineEdit(QStringLiteral("0"), m_frameSubScanner);
    m_txtCurPage->setObjectName(QStringLiteral("txtCurPage"));
    m_txtCurPage->setAlignment(Qt::AlignCenter);
    m_txtCurPage->setFixedWidth(48);
    m_btnNextPage = addButton(
        m_frameSubScanner, "btnNextPage", QStringLiteral("下一页[>]"), &frmImageProcess::btnNextPage_Click);
    nav->addWidget(m_btnPrePage);
    nav->addWidget(m_txtCurPage);
    nav->addWidget(m_btnNextPage);
    col->addLayout(nav);

    // Page files.
    QGroupBox* framePageFile = group(m_frameSubScanner, "FramePageFile", QStringLiteral("页文件处理："));
    auto* pageRow = new QHBoxLayout(framePageFile);
    pageRow->addWidget(addButton(
        framePageFile, "btnSplitPage", QStringLiteral("分割"), &frmImageProcess::btnSplitPage_Click));
    pageRow->addWidget(addButton(
        framePageFile, "btnMergePage", QStringLiteral("合并"), &frmImageProcess::btnMergePage_Click));
    pageRow->addWidget(addButton(
        framePageFile, "btnDeletePage", QStringLiteral("删除"), &frmImageProcess::btnDeletePage_Click));
    col->addWidget(framePageFile);

    // Modes, corrections, band, save and undo.
    QGroupBox* frame2 = group(m_frameSubScanner, "Frame2", QStringLiteral("单页处理时需要保存"));
    auto* f2 = new QVBoxLayout(frame2);
    auto* modes = new QHBoxLayout;
    const QString modeCaptions[2] = { QStringLiteral("单页处理"), QStringLiteral("批量处理") };
    for (int i = 0; i < 2; ++i) {
        m_opIPType[i] = new QRadioButton(modeCaptions[i], frame2);
        m_opIPType[i]->setObjectName(QStringLiteral("opIPType(%1)").arg(i));
        QFont bold = m_opIPType[i]->font();
        bold.setBold(true);
        m_opIPType[i]->setFont(bold);
        connect(
            m_opIPType[i], &QRadioButton::clicked, this, [this] { command([this] { opIPType_Click(); }); });
        modes->addWidget(m_opIPType[i]);
    }
    m_opIPType[0]->setChecked(true);
    f2->addLayout(modes);
    auto* grid = new QGridLayout;
    const CorrectionButton corrections[] = {
        { "btnLeft90", "向左90[Q]", &frmImageProcess::btnLeft90_Click },
        { "btnRight90", "向右90[W]", &frmImageProcess::btnRight90_Click },
        { "btnRotate180", "上下反转[E]", &frmImageProcess::btnRotate180_Click },
        { "btn1Rotate", "向左调整1度[R]", &frmImageProcess::btn1Rotate_Click },
        { "btnRotate1", "向右调整1度[T]", &frmImageProcess::btnRotate1_Click },
        { "btnBackClear", "去黑边[Z]", &frmImageProcess::btnBackClear_Click },
        { "btnDespeckle", "去噪点[X]", &frmImageProcess::btnDespeckle_Click },
        { "btnAutoDeskew", "去歪斜[C]", &frmImageProcess::btnAutoDeskew_Click },
        { "btnBlobRemoval", "去装订孔[V]", &frmImageProcess::btnBlobRemoval_Click },
        { "btnLineRemoval", "删除线[B]", &frmImageProcess::btnLineRemoval_Click },
        { "btnAddBrightness", "+ 亮度", &frmImageProcess::btnAddBrightness_Click },
        { "btnSubBrightness", "- 亮度", &frmImageProcess::btnSubBrightness_Click },
        { "btnAddContrast", "+ 对比度", &frmImageProcess::btnAddContrast_Click },
        { "btnSubContrast", "- 对比度", &frmImageProcess::btnSubContrast_Click },
        { "btnAddBlack", "文字加深", &frmImageProcess::btnAddBlack_Click },
        { "btnSubBlack", "文字变浅", &frmImageProcess::btnSubBlack_Click },
    };
    int k = 0;
    for (const CorrectionButton& c : corrections) {
        grid->addWidget(addButton(frame2, c.name, QString::fromUtf8(c.caption), c.click), k / 2, k % 2);
        ++k;
    }
    f2->addLayout(grid);

    m_frameDrop = group(frame2, "FrameDrop", QStringLiteral("画选操作"));
    auto* drop = new QGridLayout(m_frameDrop);
    m_optCur = new QRadioButton(QStringLiteral("剪切"), m_frameDrop);
    m_optCur->setObjectName(QStringLiteral("optCur"));
    m_optCur->setChecked(true);
    m_optDelete = new QRadioButton(QStringLiteral("擦除"), m_frameDrop);
    m_optDelete->setObjectName(QStringLiteral("optDelete"));
    connect(m_optCur, &QRadioButton::clicked, this, [this] { command([this] { optCur_Click(); }); });
    connect(m_optDelete, &QRadioButton::clicked, this, [this] { command([this] { optDelete_Click(); }); });
    auto* label1 = new QLabel(QStringLiteral("底色（     ）"), m_frameDrop);
    label1->setObjectName(QStringLiteral("Label1"));
    m_imgReplace = new viewer::PageView(0, m_frameDrop);
    m_imgReplace->setObjectName(QStringLiteral("ImgReplace"));
    m_imgReplace->setFixedSize(platform::twipsToPixelsDown(615), platform::twipsToPixelsDown(615));
    m_imgReplace->setFocusPolicy(Qt::NoFocus);
    m_btnChangeColor = addButton(
        m_frameDrop, "btnChangeColor", QStringLiteral("更换"), &frmImageProcess::btnChangeColor_Click);
    m_btnChangeColor->setEnabled(false);
    drop->addWidget(m_optCur, 0, 0);
    drop->addWidget(m_optDelete, 0, 1);
    drop->addWidget(label1, 1, 0);
    drop->addWidget(m_imgReplace, 1, 1);
    drop->addWidget(m_btnChangeColor, 2, 0, 1, 2);
    f2->addWidget(m_frameDrop);

    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(addButton(frame2, "btnSaveGotoNextPage", QStringLiteral("保存并下一页[F]"),
        &frmImageProcess::btnSaveGotoNextPage_Click));
    saveRow->addWidget(
        addButton(frame2, "btnCancle", QStringLiteral("撤消[H]"), &frmImageProcess::btnCancle_Click));
    f2->addLayout(saveRow);
    col->addWidget(frame2);
    col->addStretch(1);
    m_panelScroll->setWidget(m_frameSubScanner);

    m_btnExit
        = addButton(m_frameScanner, "btnExit", QStringLiteral("退出 "), &frmImageProcess::btnExit_Click);

    // The panel keeps its design width unless its captions need more; then
    // it grows (room for the scroll bar included) and the view gives way.
    const int scrollBar = m_panelScroll->verticalScrollBar()->sizeHint().width();
    const int frame = 2 * m_frameScanner->frameWidth();
    const int panelWidth = std::max(
        platform::twipsToPixelsDown(3225), m_frameSubScanner->sizeHint().width() + scrollBar + frame);
    m_frameScanner->resize(panelWidth, m_frameScanner->height());
    // Room for the panel, a view beside it and the panel's first rows; a
    // lower window scrolls the panel.
    setMinimumSize(panelWidth + platform::twipsToPixelsDown(100) + kMinimumViewWidth, kMinimumHeight);
}

// The window's load handler: the erase colour shared with the workspace.
void frmImageProcess::Form_Load()
{
    const QString sample = platform::appFolder() + QStringLiteral("/ReplaceColor.tif");
    if (mdlFolderAndFile::FileExist(sample) && m_imgReplace->load(sample) == 0)
        m_imgReplace->zoomToFit(2);
}

// ---- Layout ------------------------------------------------------------------

void frmImageProcess::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutWindow();
}

void frmImageProcess::layoutWindow()
{
    if (!m_img || !m_sBar)
        return;
    const int statusHeight = m_sBar->sizeHint().height();
    m_sBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
    m_frameScanner->move(m_frameScanner->x(), platform::twipsToPixelsDown(10));
    m_img->move(m_img->x(), platform::twipsToPixelsDown(10));
    const int panelHeight = std::max(0, height() - statusHeight - platform::twipsToPixelsDown(100));
    m_frameScanner->resize(m_frameScanner->width(), panelHeight);
    const int viewWidth = std::max(
        0, width() - m_frameScanner->x() - m_frameScanner->width() - platform::twipsToPixelsDown(100));
    m_img->resize(viewWidth, panelHeight);
    const int exitHeight = m_btnExit->sizeHint().height();
    const int exitTop = std::max(0, panelHeight - exitHeight - platform::twipsToPixelsDown(150));
    m_btnExit->setGeometry(platform::twipsToPixelsDown(150), exitTop,
        m_frameScanner->width() - 2 * platform::twipsToPixelsDown(150), exitHeight);
    // FrameSubScanner takes the panel above the exit button, scrolled when
    // it is higher than that.
    const int inner = m_frameScanner->frameWidth();
    m_panelScroll->setGeometry(inner, inner, m_frameScanner->width() - 2 * inner,
        std::max(0, exitTop - platform::twipsToPixelsDown(150) / 2 - inner));
    fitView();
}

void frmImageProcess::fitView()
{
    m_img->zoomToFit(2);
}

// ---- Commands ----------------------------------------------------------------

void frmImageProcess::command(const std::function<void()>& body)
{
    // A page command lets messages through while it deletes and saves; a
    // click or key that arrives meanwhile is refused, never run inside it.
    if (m_busy)
        return;
    m_busy = true;
    // However the command ends, the keys, clicks and bands that came in
    // while it ran are dropped, not run once it is done.
    struct Reset {
        bool& flag;
        ~Reset()
        {
            platform::dropPendingInput();
            flag = false;
        }
    } reset { m_busy };
    body();
}

QString frmImageProcess::pagePath(int n) const
{
    if (!m_document)
        return QString();
    return mdlGlobal::GetPagePath(m_document->DocName(), m_document->GetPage(n));
}

int frmImageProcess::pageCount() const
{
    return m_document ? m_document->PageCount() : 0;
}

bool frmImageProcess::viewShows(int n) const
{
    return n >= 1 && n <= pageCount() && m_img->control().hasImage() && m_img->shownPage() == n;
}

void frmImageProcess::dropUntouchedCopy()
{
    m_imagSF.clearPicture();
}

void frmImageProcess::showPageCount()
{
    m_lblPageCount->setText(QStringLiteral("总页数：") + QString::number(pageCount()));
}

void frmImageProcess::notice(const QString& text, const QString& title)
{
    platform::prompts().message(platform::Icon::Information, title, text);
}

void frmImageProcess::InitForm(const QString& sDocName)
{
    try {
        m_document = std::make_unique<Document>();
        m_document->LoadDocument(sDocName);
        m_txtDocName->setText(m_document->DocName());
        bool listed = false;
        const int count = m_document->PageCount(&listed);
        if (!listed)
            throw std::runtime_error("档案的页列表未能读取");
        m_lblPageCount->setText(QStringLiteral("总页数：") + QString::number(count));
        CurrentPageNum = 1;
        ShowPage(1);
        m_txtCurPage->setText(QStringLiteral("1"));
        m_btnPrePage->setEnabled(false);
        m_btnNextPage->setEnabled(true);
        // The window opens with the view focused: the letter keys are the
        // key map's, not text for the page box.
        m_img->setFocus();
    } catch (const std::exception& e) {
        platform::prompts().message(platform::Icon::None, platform::appTitle(),
            QStringLiteral("初始化文档图像批量处理窗体时失败 [错误-") + QString::fromUtf8(e.what())
                + QStringLiteral("]"));
    }
}

// Loads page n into the view, emptied first, and fits it. A page that does
// not load leaves the view empty, so nothing can write it over a file.
void frmImageProcess::ShowPage(int n, bool tellFailure)
{
    m_img->unload();
    dropUntouchedCopy();
    const QString path = pagePath(n);
    QString error;
    if (path.isEmpty() || m_document->GetPage(n).isEmpty()) {
        error = QStringLiteral("第") + QString::number(n) + QStringLiteral("页不在档案的页列表中");
    } else if (m_img->load(path) != 0) {
        error = m_img->control().lastErrorText();
        m_img->unload();
    } else {
        m_img->setShownPage(n);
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

void frmImageProcess::UpdatePageNavigation(int n)
{
    fitView();
    const int count = pageCount();
    if (n >= 1 && n <= count) {
        m_btnPrePage->setEnabled(n > 1);
        m_btnNextPage->setEnabled(n < count);
    }
    m_txtCurPage->setText(QString::number(n));
}

void frmImageProcess::btnPrePage_Click()
{
    if (CurrentPageNum <= 1) {
        notice(QStringLiteral("当前页已经是第一页！"));
        return;
    }
    CurrentPageNum -= 1;
    ShowPage(CurrentPageNum);
    UpdatePageNavigation(CurrentPageNum);
}

// Counts from the page box, which differs from N while the operator has
// typed into it without Enter.
void frmImageProcess::btnNextPage_Click()
{
    const std::optional<qint16> typed = platform::typedNumber16(m_txtCurPage->text());
    const int p = std::max(0, int(typed.value_or(0)));
    if (p >= pageCount()) {
        notice(QStringLiteral("当前页已经是最后一页！"));
        return;
    }
    ShowPage(p + 1);
    CurrentPageNum = p + 1;
    m_txtCurPage->setText(QString::number(CurrentPageNum));
    m_btnPrePage->setEnabled(true);
}

void frmImageProcess::txtCurPage_Enter()
{
    const QString text = m_txtCurPage->text().trimmed();
    if (text.isEmpty())
        return;
    bool numeric = false;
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
    if (n < 1)
        n = 1;
    else if (n > pageCount())
        n = std::max(1, pageCount());
    CurrentPageNum = n;
    ShowPage(CurrentPageNum);
    UpdatePageNavigation(CurrentPageNum);
    // The page is chosen: the keys go back to the key map.
    m_img->setFocus();
}

void frmImageProcess::btnSaveGotoNextPage_Click()
{
    const int n = CurrentPageNum;
    // Only the page the view shows is written, and only over its own file.
    const bool saved
        = viewShows(n) && mdlImageProcess::SaveImageEx2(m_img->control(), pagePath(n), true, false);
    if (saved) {
        if (n > 0 && n < pageCount()) {
            ShowPage(n + 1);
            CurrentPageNum = n + 1;
            UpdatePageNavigation(CurrentPageNum);
        } else if (n == pageCount()) {
            notice(QStringLiteral("已经是最后一页!"));
        }
    } else {
        platform::prompts().message(
            platform::Icon::Critical, QStringLiteral("提醒"), QStringLiteral("保存失败，请重试!"));
    }
    dropUntouchedCopy();
}

void frmImageProcess::btnCancle_Click()
{
    if (CurrentPageNum >= 1 && CurrentPageNum <= pageCount())
        ShowPage(CurrentPageNum);
    dropUntouchedCopy();
}

void frmImageProcess::btnExit_Click()
{
    const platform::Answer a = platform::prompts().message(platform::Icon::Information,
        QStringLiteral("提醒"), QStringLiteral("确认退出图像处理界面？"), platform::Buttons::OkCancel);
    if (a == platform::Answer::Ok)
        accept();
}

bool frmImageProcess::batchMode() const
{
    return m_opIPType[1]->isChecked();
}

void frmImageProcess::opIPType_Click()
{
    const bool single = !batchMode();
    m_frameDrop->setEnabled(single);
    for (const char* name : { "btnAddBlack", "btnSubBlack", "btnSaveGotoNextPage", "btnCancle" }) {
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name));
            b && m_clicks.count(b->objectName()))
            b->setEnabled(single);
    }
}

// ---- Keys --------------------------------------------------------------------

bool frmImageProcess::windowKeyDown(QKeyEvent* e)
{
    // What is typed into the page box (letters, Delete, Home, End, the
    // arrows) is the box's; only Enter there is the window's.
    if (ui::takesTypedText(QApplication::focusWidget())) {
        if (QApplication::focusWidget() == m_txtCurPage
            && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            command([this] { txtCurPage_Enter(); });
            return true;
        }
        return false;
    }
    const bool keypad = e->modifiers().testFlag(Qt::KeypadModifier);
    const QString button
        = keypad ? QString() : quality::ImageProcessKeys::buttonFor(platform::virtualKey(e->key()));
    if (!button.isEmpty()) {
        // The key runs the click whatever the button's state.
        if (auto it = m_clicks.find(button); it != m_clicks.end())
            it->second();
        return true;
    }
    return !quality::ImageProcessKeys::reachesControl(e->key(), e->text());
}

bool frmImageProcess::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && (w == QApplication::focusWidget() || w == this)) {
            if (m_busy)
                return true;
            if (windowKeyDown(static_cast<QKeyEvent*>(e)))
                return true;
        }
    }
    return QDialog::eventFilter(watched, e);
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
    if (m_busy) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
