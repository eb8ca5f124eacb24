/*
 * Builds the viewer's toolbar and turns its clicks into typed signals. The constructor creates the
 * page box, the zoom box and the two check boxes, then adds every button through addButton, which
 * names each QAction by its key so that button() can find it again with findChild. The mouse-tool
 * and view buttons each use parallel key and code tables read at the same index. Their click
 * handlers uncheck the rest of their group through releaseOthers and emit the chosen code.
 */
#include "viewer/ViewerToolbar.h"

#include "platform/Twips.h"
#include "viewer/MouseTool.h"
#include "viewer/ToolbarPictures.h"
#include "viewer/ViewLayout.h"
#include "viewer/Viewport.h"
#include "viewer/ZoomText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace viewer {

namespace {

// The widest page number the page box shows: page lists are 16-bit.
constexpr int kPageNumberDigits = 5;

// kMouseToolKeys and kMouseToolCodes are parallel: position t names a button and gives the
// MouseTool code that mouseToolChosen emits for it, so both lists must keep the same order.
constexpr int kMouseTools = 6;
const char* const kMouseToolKeys[kMouseTools]
    = { "opNone", "opHand", "opSelectEyeBall", "opZoomIn", "opZoomOut", "opZoomRect" };
constexpr int kMouseToolCodes[kMouseTools] = { MouseTool::kNoTool, MouseTool::kHandTool,
    MouseTool::kMagnifierTool, MouseTool::kZoomInTool, MouseTool::kZoomOutTool, MouseTool::kZoomRectTool };

constexpr int kViewButtons = 4;
// Parallel to kViewModes by position; viewButtonClicked reads both with one index.
const char* const kViewKeys[kViewButtons] = { "OnePageView", "TwoPageView", "FourPageView", "EightPageView" };
constexpr int kViewModes[kViewButtons]
    = { ViewLayout::kOnePage, ViewLayout::kTwoPages, ViewLayout::kFourPages, ViewLayout::kEightPages };

// The width of a page box that shows every page number whole beside its
// arrow, measured in the box's own font; not from its entries, which run to
// thousands in a long document.
int pageBoxWidth(const QComboBox& box)
{
    // Takes the widest of the ten digits rather than an average, so that any five-digit number
    // fits; sizeFromContents then adds the style's frame and arrow around that text size.
    const QFontMetrics fm = box.fontMetrics();
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, fm.horizontalAdvance(QLatin1Char(c)));
    QStyleOptionComboBox opt;
    opt.initFrom(&box);
    const QSize text(digit * kPageNumberDigits, fm.height());
    return box.style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, &box).width();
}

} // namespace

ViewerToolbar::ViewerToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("tlPage"));
    setIconSize(QSize(24, 24));

    m_cboPage = new QComboBox(this);
    m_cboPage->setObjectName(QStringLiteral("cboPage"));
    m_cboPage->setEditable(false);
    // The boxes keep their design sizes where the font lets them; a taller
    // font makes them (and the toolbar) as high as their text needs, a wider
    // one the page box as wide as any page number.
    m_cboPage->setFixedSize(std::max(platform::twipsToWholePixels(615), pageBoxWidth(*m_cboPage)),
        std::max(platform::twipsToWholePixels(315), m_cboPage->minimumSizeHint().height()));

    m_cboZoom = new QComboBox(this);
    m_cboZoom->setObjectName(QStringLiteral("cboZoom"));
    m_cboZoom->setEditable(true);
    // Typed text never becomes a new entry, so the five presets keep indexes 0..4, which
    // ZoomText::presetFactor maps to factors.
    m_cboZoom->setInsertPolicy(QComboBox::NoInsert);
    m_cboZoom->addItems(ZoomText::presets());
    // With no current entry the box starts blank instead of showing the first preset.
    m_cboZoom->setCurrentIndex(-1);
    // Wide enough for "3200.00%" beside the drop-down arrow.
    m_cboZoom->setFixedHeight(
        std::max(platform::twipsToWholePixels(300), m_cboZoom->minimumSizeHint().height()));
    m_cboZoom->setMinimumWidth(platform::twipsToWholePixels(975));
    // Eight characters is the length of "3200.00%", the text ZoomText::format gives at
    // Viewport::kMaxZoom.
    m_cboZoom->setMinimumContentsLength(8);
    m_cboZoom->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // No completion: a typed "20" must stay 20, not become the entry "200%".
    m_cboZoom->setCompleter(nullptr);

    m_chkRotateSave = new QCheckBox(QStringLiteral("保存"), this);
    m_chkRotateSave->setObjectName(QStringLiteral("chkRotateSave"));
    // Each check box gets at least its design size and grows to its size hint when its caption
    // needs more room.
    m_chkRotateSave->setMinimumSize(
        QSize(platform::twipsToWholePixels(670), platform::twipsToWholePixels(255))
            .expandedTo(m_chkRotateSave->sizeHint()));
    m_chkMovePage = new QCheckBox(QStringLiteral("拖动页"), this);
    m_chkMovePage->setObjectName(QStringLiteral("chkMovePage"));
    m_chkMovePage->setMinimumSize(QSize(platform::twipsToWholePixels(915), platform::twipsToWholePixels(255))
                                      .expandedTo(m_chkMovePage->sizeHint()));

    // Actions, widgets and separators are appended in call order, so this sequence is the
    // left-to-right order of the toolbar.
    connect(addButton(QStringLiteral("PrePage"), QStringLiteral("前一页"), false), &QAction::triggered, this,
        &ViewerToolbar::previousPageClicked);
    addWidget(m_cboPage);
    connect(addButton(QStringLiteral("NextPage"), QStringLiteral("下一页"), false), &QAction::triggered, this,
        &ViewerToolbar::nextPageClicked);
    connect(addButton(QStringLiteral("ZoomIn"), QStringLiteral("放大"), false), &QAction::triggered, this,
        [this] { emit zoomStepClicked(MouseTool::kZoomInStep); });
    connect(addButton(QStringLiteral("ZoomOut"), QStringLiteral("缩小"), false), &QAction::triggered, this,
        [this] { emit zoomStepClicked(MouseTool::kZoomOutStep); });
    connect(addButton(QStringLiteral("FitToWidth"), QStringLiteral("最佳宽度显示"), false),
        &QAction::triggered, this, [this] { emit fitClicked(Viewport::kFitWidth); });
    connect(addButton(QStringLiteral("FitToALL"), QStringLiteral("最佳显示"), false), &QAction::triggered,
        this, [this] { emit fitClicked(Viewport::kFitWholePage); });
    addWidget(m_cboZoom);
    addWidget(m_chkRotateSave);
    addSeparator();
    connect(addButton(QStringLiteral("Left90"), QStringLiteral("向左旋转90度"), false), &QAction::triggered,
        this, [this] { emit turnClicked(90); });
    connect(addButton(QStringLiteral("Right90"), QStringLiteral("向右旋转90度"), false), &QAction::triggered,
        this, [this] { emit turnClicked(-90); });
    addWidget(m_chkMovePage);
    addSeparator();
    const QString toolTips[kMouseTools] = { QStringLiteral("鼠标操作"), QStringLiteral("手动移动影像"),
        QStringLiteral("鼠标按下时，放大区域"), QStringLiteral("放大操作"), QStringLiteral("缩少操作"),
        QStringLiteral("选择区域放大") };
    // t is captured by value, so each lambda keeps its own button's position for mouseToolClicked.
    for (int t = 0; t < kMouseTools; ++t)
        connect(addButton(QString::fromLatin1(kMouseToolKeys[t]), toolTips[t], true), &QAction::triggered,
            this, [this, t] { mouseToolClicked(t); });
    addSeparator();
    // The last two tips are empty, so the four- and eight-page buttons get no tooltip.
    const QString viewTips[kViewButtons]
        = { QStringLiteral("单页显示文档"), QStringLiteral("双页显示文档"), QString(), QString() };
    for (int m = 0; m < kViewButtons; ++m)
        connect(addButton(QString::fromLatin1(kViewKeys[m]), viewTips[m], true), &QAction::triggered, this,
            [this, m] { viewButtonClicked(m); });
    button("OnePageView")->setChecked(true);
    // Set last, once every button and widget is in, so sizeHint counts them all; the toolbar is
    // never lower than its design height.
    setFixedHeight(std::max(platform::twipsToWholePixels(480), sizeHint().height()));
}

QAction* ViewerToolbar::addButton(const QString& key, const QString& tooltip, bool checkable)
{
    // The action shows only its picture; the key is kept in the object name, which button()
    // searches.
    QAction* a = addAction(ToolbarPictures::picture(key), QString());
    a->setObjectName(key);
    a->setToolTip(tooltip);
    a->setCheckable(checkable);
    return a;
}

QAction* ViewerToolbar::button(const char* key) const
{
    // findChild searches descendants by object name and returns null when nothing matches; every
    // key passed here is one the constructor added.
    return findChild<QAction*>(QString::fromLatin1(key));
}

void ViewerToolbar::setPagingEnabled(bool previous, bool next)
{
    button("PrePage")->setEnabled(previous);
    button("NextPage")->setEnabled(next);
}

void ViewerToolbar::releaseOthers(const char* const* keys, int count, const char* kept)
{
    // Keys are compared by address, not by text, so kept must be the very pointer taken from keys,
    // as both callers pass it.
    for (int i = 0; i < count; ++i)
        if (keys[i] != kept)
            button(keys[i])->setChecked(false);
}

// The clicked button stays as the click left it.
void ViewerToolbar::mouseToolClicked(int index)
{
    // Qt has already toggled the clicked checkable action when triggered fires, so only the others
    // are unchecked here.
    releaseOthers(kMouseToolKeys, kMouseTools, kMouseToolKeys[index]);
    emit mouseToolChosen(kMouseToolCodes[index]);
}

void ViewerToolbar::viewButtonClicked(int index)
{
    // The one-page button asks for one page whether pressed or not and clears the other three.
    if (index == 0) {
        emit viewModeChosen(ViewLayout::kOnePage);
        releaseOthers(kViewKeys, kViewButtons, kViewKeys[0]);
        return;
    }
    // Qt toggles the button before this runs, so unchecked here means this click released it.
    if (!button(kViewKeys[index])->isChecked()) {
        emit viewModeChosen(ViewLayout::kOnePage);
        return;
    }
    // For example, FourPageView at index 2 emits ViewLayout::kFourPages and releases the one-,
    // two- and eight-page buttons.
    emit viewModeChosen(kViewModes[index]);
    releaseOthers(kViewKeys, kViewButtons, kViewKeys[index]);
}

} // namespace viewer
