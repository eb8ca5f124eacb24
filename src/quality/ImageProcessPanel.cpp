#include "quality/ImageProcessPanel.h"

#include "platform/Twips.h"
#include "viewer/PageView.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quality {

namespace {

const QColor kPanelBack(255, 255, 192);

// The least a window leaves the view beside the panel, and its least height.
constexpr int kMinimumViewWidth = 200;
constexpr int kMinimumHeight = 400;

// The sixteen correction buttons in their rows of two.
struct CorrectionButton {
    const char* name;
    const char* caption;
};

const CorrectionButton kCorrections[] = {
    { "btnLeft90", "向左90[Q]" },
    { "btnRight90", "向右90[W]" },
    { "btnRotate180", "上下反转[E]" },
    { "btn1Rotate", "向左调整1度[R]" },
    { "btnRotate1", "向右调整1度[T]" },
    { "btnBackClear", "去黑边[Z]" },
    { "btnDespeckle", "去噪点[X]" },
    { "btnAutoDeskew", "去歪斜[C]" },
    { "btnBlobRemoval", "去装订孔[V]" },
    { "btnLineRemoval", "删除线[B]" },
    { "btnAddBrightness", "+ 亮度" },
    { "btnSubBrightness", "- 亮度" },
    { "btnAddContrast", "+ 对比度" },
    { "btnSubContrast", "- 对比度" },
    { "btnAddBlack", "文字加深" },
    { "btnSubBlack", "文字变浅" },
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

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

ImageProcessPanel::ImageProcessPanel(QDialog* window)
    : m_window(window)
{
    m_frameScanner = new QFrame(window);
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
    buildInner();
    m_panelScroll->setWidget(m_frameSubScanner);

    m_btnExit = button(m_frameScanner, "btnExit", QStringLiteral("退出 "));
    fitWidth();
}

void ImageProcessPanel::fitWidth()
{
    // The panel keeps its design width unless its captions need more; then
    // it grows (room for the scroll bar included) and the view gives way.
    // An archive number too long to wrap needs the width of the whole name.
    const int scrollBar = m_panelScroll->verticalScrollBar()->sizeHint().width();
    const int frame = 2 * m_frameScanner->frameWidth();
    // The rows cache their sizes until the window lays out again: read them
    // as the controls now stand.
    m_frameSubScanner->layout()->invalidate();
    m_frameSubScanner->layout()->activate();
    const int inner
        = std::max(m_frameSubScanner->sizeHint().width(), m_frameSubScanner->minimumSizeHint().width());
    const int panelWidth = std::max(platform::twipsToPixelsDown(3225), inner + scrollBar + frame);
    m_frameScanner->resize(panelWidth, m_frameScanner->height());
    // Room for the panel, a view beside it and the panel's first rows; a
    // lower window scrolls the panel.
    m_window->setMinimumSize(
        panelWidth + platform::twipsToPixelsDown(100) + kMinimumViewWidth, kMinimumHeight);
}

void ImageProcessPanel::buildInner()
{
    auto* col = new QVBoxLayout(m_frameSubScanner);
    col->setContentsMargins(6, 6, 6, 6);

    // Document name and page total.
    auto* nameRow = new QHBoxLayout;
    auto* lblDocName = new QLabel(QStringLiteral("文档名："), m_frameSubScanner);
    lblDocName->setObjectName(QStringLiteral("lblDocName"));
    auto* txtDocName = new QLabel(m_frameSubScanner);
    txtDocName->setObjectName(QStringLiteral("txtDocName"));
    txtDocName->setStyleSheet(QStringLiteral("color: blue;"));
    // A long archive number wraps within the panel.
    txtDocName->setWordWrap(true);
    nameRow->addWidget(lblDocName);
    nameRow->addWidget(txtDocName, 1);
    col->addLayout(nameRow);
    auto* lblPageCount = new QLabel(QStringLiteral("总页数："), m_frameSubScanner);
    lblPageCount->setObjectName(QStringLiteral("lblPageCount"));
    lblPageCount->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    col->addWidget(lblPageCount);

    // Navigation.
    auto* nav = new QHBoxLayout;
    QPushButton* btnPrePage = button(m_frameSubScanner, "btnPrePage", QStringLiteral("前一页[<]"));
    auto* txtCurPage = new QLineEdit(QStringLiteral("0"), m_frameSubScanner);
    txtCurPage->setObjectName(QStringLiteral("txtCurPage"));
    txtCurPage->setAlignment(Qt::AlignCenter);
    txtCurPage->setFixedWidth(48);
    QPushButton* btnNextPage = button(m_frameSubScanner, "btnNextPage", QStringLiteral("下一页[>]"));
    nav->addWidget(btnPrePage);
    nav->addWidget(txtCurPage);
    nav->addWidget(btnNextPage);
    col->addLayout(nav);

    // Page files.
    QGroupBox* framePageFile = group(m_frameSubScanner, "FramePageFile", QStringLiteral("页文件处理："));
    auto* pageRow = new QHBoxLayout(framePageFile);
    pageRow->addWidget(button(framePageFile, "btnSplitPage", QStringLiteral("分割")));
    pageRow->addWidget(button(framePageFile, "btnMergePage", QStringLiteral("合并")));
    pageRow->addWidget(button(framePageFile, "btnDeletePage", QStringLiteral("删除")));
    col->addWidget(framePageFile);

    // Modes, corrections, band, save and undo.
    QGroupBox* frame2 = group(m_frameSubScanner, "Frame2", QStringLiteral("单页处理时需要保存"));
    auto* f2 = new QVBoxLayout(frame2);
    auto* modes = new QHBoxLayout;
    const QString modeCaptions[2] = { QStringLiteral("单页处理"), QStringLiteral("批量处理") };
    // The two modes are one choice of their own: left to the frame, Qt would
    // count the band options inside it as theirs too, and a click on the
    // chosen mode would clear it.
    auto* modeGroup = new QButtonGroup(frame2);
    for (int i = 0; i < 2; ++i) {
        auto* mode = new QRadioButton(modeCaptions[i], frame2);
        mode->setObjectName(QStringLiteral("opIPType(%1)").arg(i));
        QFont bold = mode->font();
        bold.setBold(true);
        mode->setFont(bold);
        mode->setChecked(i == 0);
        modeGroup->addButton(mode, i);
        modes->addWidget(mode);
    }
    f2->addLayout(modes);
    auto* grid = new QGridLayout;
    int k = 0;
    for (const CorrectionButton& c : kCorrections) {
        grid->addWidget(button(frame2, c.name, QString::fromUtf8(c.caption)), k / 2, k % 2);
        ++k;
    }
    f2->addLayout(grid);

    QGroupBox* frameDrop = group(frame2, "FrameDrop", QStringLiteral("画选操作"));
    auto* drop = new QGridLayout(frameDrop);
    auto* optCur = new QRadioButton(QStringLiteral("剪切"), frameDrop);
    optCur->setObjectName(QStringLiteral("optCur"));
    optCur->setChecked(true);
    auto* optDelete = new QRadioButton(QStringLiteral("擦除"), frameDrop);
    optDelete->setObjectName(QStringLiteral("optDelete"));
    auto* label1 = new QLabel(QStringLiteral("底色（     ）"), frameDrop);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* imgReplace = new viewer::PageView(0, frameDrop);
    imgReplace->setObjectName(QStringLiteral("ImgReplace"));
    imgReplace->setFixedSize(platform::twipsToPixelsDown(615), platform::twipsToPixelsDown(615));
    imgReplace->setFocusPolicy(Qt::NoFocus);
    QPushButton* btnChangeColor = button(frameDrop, "btnChangeColor", QStringLiteral("更换"));
    btnChangeColor->setEnabled(false);
    drop->addWidget(optCur, 0, 0);
    drop->addWidget(optDelete, 0, 1);
    drop->addWidget(label1, 1, 0);
    drop->addWidget(imgReplace, 1, 1);
    drop->addWidget(btnChangeColor, 2, 0, 1, 2);
    f2->addWidget(frameDrop);

    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(button(frame2, "btnSaveGotoNextPage", QStringLiteral("保存并下一页[F]")));
    saveRow->addWidget(button(frame2, "btnCancle", QStringLiteral("撤消[H]")));
    f2->addLayout(saveRow);
    col->addWidget(frame2);
    col->addStretch(1);
}

void ImageProcessPanel::place(int panelHeight)
{
    m_frameScanner->move(m_frameScanner->x(), platform::twipsToPixelsDown(10));
    m_frameScanner->resize(m_frameScanner->width(), panelHeight);
    const int exitHeight = m_btnExit->sizeHint().height();
    const int exitTop = std::max(0, panelHeight - exitHeight - platform::twipsToPixelsDown(150));
    m_btnExit->setGeometry(platform::twipsToPixelsDown(150), exitTop,
        m_frameScanner->width() - 2 * platform::twipsToPixelsDown(150), exitHeight);
    // FrameSubScanner takes the panel above the exit button, scrolled when
    // it is higher than that.
    const int inner = m_frameScanner->frameWidth();
    m_panelScroll->setGeometry(inner, inner, m_frameScanner->width() - 2 * inner,
        std::max(0, exitTop - platform::twipsToPixelsDown(150) / 2 - inner));
}

} // namespace quality
