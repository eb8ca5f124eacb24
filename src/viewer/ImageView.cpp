// The viewer as a whole: its parts and their wiring, its views, its bound
// document and its end. The other ImageView*.cpp files hold one job each.
#include "viewer/ImageView.h"

#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "store/mdlGlobal.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageCorrectionCommands.h"
#include "viewer/PageView.h"
#include "viewer/ProgressFrame.h"
#include "viewer/ViewLayout.h"
#include "viewer/ViewerToolbar.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

namespace viewer {

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageView"));
    platform::WaitCursor wait;
    buildToolbar();
    m_frameImageView = new QFrame(this);
    m_frameImageView->setObjectName(QStringLiteral("FrameImageView"));
    m_frameImageView->setFrameShape(QFrame::NoFrame);
    for (int i = 0; i < ViewLayout::kViews; ++i) {
        auto* v = new PageView(i, m_frameImageView);
        m_views[i] = v;
        connect(v, &PageView::mouseDown, this,
            [this, i](int b, int s, float x, float y) { viewMouseDown(i, b, s, x, y); });
        connect(v, &PageView::mouseMove, this,
            [this, i](int b, int s, float x, float y) { viewMouseMove(i, b, s, x, y); });
        connect(v, &PageView::mouseUp, this,
            [this, i](int b, int s, float x, float y) { viewMouseUp(i, b, s, x, y); });
        connect(v, &PageView::clicked, this, [this, i] { viewClick(i); });
        connect(v, &PageView::dragDropped, this,
            [this, i](PageView* source, float, float) { ImgView_DragDrop(i, source); });
        v->setVisible(i == 0);
    }
    m_frameProccess = new ProgressFrame(m_frameImageView);
    m_corrections = std::make_unique<PageCorrectionCommands>(*this);
    m_tlPage->setEnabled(false);
    HighlightSelectedView();
}

ImageView::~ImageView() = default;

void ImageView::buildToolbar()
{
    m_tlPage = new ViewerToolbar(this);
    m_cboPage = m_tlPage->pageBox();
    m_cboZoom = m_tlPage->zoomBox();
    m_chkRotateSave = m_tlPage->rotateSaveBox();
    m_chkMovePage = m_tlPage->movePageBox();

    connect(m_cboPage, &QComboBox::activated, this, [this](int index) {
        if (m_cboPageTag == QLatin1String("N") || index < 0)
            return;
        pageBoxChosen(m_cboPage->currentText());
    });
    m_cboPage->installEventFilter(this);
    connect(m_cboZoom, &QComboBox::activated, this, [this](int index) {
        loggedTrap(QStringLiteral("cboZoom_Click-Err:")).run([&] { zoomBoxPicked(index); });
    });
    // Keys reach the box itself (it has the focus; its line edit is only its
    // editor) or, sent there directly, the line edit.
    m_cboZoom->installEventFilter(this);
    m_cboZoom->lineEdit()->installEventFilter(this);

    connect(m_tlPage, &ViewerToolbar::previousPageClicked, this,
        [this] { toolbarCommand([this] { PrePage(); }); });
    connect(
        m_tlPage, &ViewerToolbar::nextPageClicked, this, [this] { toolbarCommand([this] { NextPage(); }); });
    connect(m_tlPage, &ViewerToolbar::zoomStepClicked, this,
        [this](double step) { toolbarCommand([this, step] { zoomSelectedViewBy(step); }); });
    connect(m_tlPage, &ViewerToolbar::fitClicked, this,
        [this](int fitCode) { toolbarCommand([this, fitCode] { fitSelectedView(fitCode); }); });
    connect(m_tlPage, &ViewerToolbar::turnClicked, this,
        [this](int degrees) { toolbarCommand([this, degrees] { turn(degrees); }); });
    connect(m_tlPage, &ViewerToolbar::mouseToolChosen, this,
        [this](int code) { toolbarCommand([this, code] { selectedView()->setMouseTool(code); }); });
    connect(m_tlPage, &ViewerToolbar::viewModeChosen, this,
        [this](int mode) { toolbarCommand([this, mode] { setViewMode(mode); }); });
}

// A toolbar command acts on the selected view; the window goes on after a
// failed image operation.
void ImageView::toolbarCommand(const std::function<void()>& command)
{
    if (!selectedView())
        return;
    loggedTrap(QStringLiteral("tlPage_ButtonClick-Err:")).run(command);
    // What was clicked or pressed while the command ran is dropped.
    platform::dropPendingInput();
}

PageView* ImageView::ImgView(int i) const
{
    return i >= 0 && i < ViewLayout::kViews ? m_views[i] : nullptr;
}

PageView* ImageView::selectedView() const
{
    return ImgView(m_selectedViewIndex);
}

std::shared_ptr<::Document> ImageView::Document() const
{
    return m_document;
}

void ImageView::Terminate()
{
    const auto release = [](imaging::ImageControl& c) {
        c.load(QString());
        c.clearPicture();
    };
    for (PageView* v : m_views) {
        release(v->control());
        v->imageChanged();
    }
    for (imaging::ImageControl* c :
        { &m_imgTemp, &m_imgControl, &m_imgCrop, &m_imgDelete, &m_imgInsert, &m_imgMerge, &m_imgPageCount })
        release(*c);
    mdlGlobal::CloseGlobalVariable();
}

} // namespace viewer
