#include "viewer/ImageView.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "platform/TypedNumber.h"
#include "platform/VirtualKey.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"
#include "viewer/BandAction.h"
#include "viewer/BandErase.h"
#include "viewer/PageCorrectionCommands.h"
#include "viewer/PageGrouping.h"
#include "viewer/PageListEdits.h"
#include "viewer/PageView.h"
#include "viewer/ProgressFrame.h"
#include "viewer/ViewLayout.h"
#include "viewer/ViewerToolbar.h"
#include "viewer/ZoomText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

namespace viewer {

namespace {

const QString& source()
{
    static const QString s = platform::appTitle() + QStringLiteral("[ImageView]");
    return s;
}

void log(const QString& message)
{
    mdlLog::WriteLog(message, source());
}

// Twips to the whole pixels the band operations take (halves to even).
int pixels(float twips)
{
    return int(std::nearbyint(platform::twipsToPixels(twips)));
}

int toPixels(double twips)
{
    return int(std::lround(platform::twipsToPixels(twips)));
}

QString handleText(const imaging::ImageControl& c)
{
    return QString::number(reinterpret_cast<quintptr>(c.handle().get()));
}

const QColor kSelectedBack(192, 192, 255);
const QColor kOtherBack(192, 192, 192);

} // namespace

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageView"));
    platform::WaitCursor wait;
    buildToolbar();
    m_frameImageView = new QFrame(this);
    m_frameImageView->setObjectName(QStringLiteral("FrameImageView"));
    m_frameImageView->setFrameShape(QFrame::NoFrame);
    for (int i = 0; i < 8; ++i) {
        auto* v = new PageView(i, m_frameImageView);
        m_views[i] = v;
        connect(v, &PageView::MouseDown, this,
            [this, i](int b, int s, float x, float y) { ImgView_MouseDown(i, b, s, x, y); });
        connect(v, &PageView::MouseMove, this,
            [this, i](int b, int s, float x, float y) { ImgView_MouseMove(i, b, s, x, y); });
        connect(v, &PageView::MouseUp, this,
            [this, i](int b, int s, float x, float y) { ImgView_MouseUp(i, b, s, x, y); });
        connect(v, &PageView::Click, this, [this, i] { ImgView_Click(i); });
        connect(v, &PageView::DragDrop, this,
            [this, i](PageView* source, float, float) { ImgView_DragDrop(i, source); });
        v->setVisible(i == 0);
    }
    m_frameProccess = new ProgressFrame(m_frameImageView);
    m_corrections = std::make_unique<PageCorrectionCommands>(*this);
    m_tlPage->setEnabled(false);
    HighlightSelectedView();
}

ImageView::~ImageView() = default;

// ---- Toolbar ---------------------------------------------------------------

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
        try {
            zoomBoxPicked(index);
        } catch (const std::exception& e) {
            log(QStringLiteral("cboZoom_Click-Err:") + QString::fromUtf8(e.what()));
        }
    });
    // Keys reach the box itself (it has the focus; its line edit is only its
    // editor) or, sent there directly, the line edit.
    m_cboZoom->installEventFilter(this);
    m_cboZoom->lineEdit()->installEventFilter(this);

    connect(m_tlPage, &ViewerToolbar::previousPageClicked, this,
        [this] { toolbarCommand([this] { PrePage(); }); });
    connect(
        m_tlPage, &ViewerToolbar::nextPageClicked, this, [this] { toolbarCommand([this] { NextPage(); }); });
    connect(m_tlPage, &ViewerToolbar::zoomStepClicked, this, [this](double step) {
        toolbarCommand([this, step] {
            PageView* view = selectedView();
            view->setZoom(view->zoom() * step);
            m_cboZoom->setEditText(GetZoomText());
        });
    });
    connect(m_tlPage, &ViewerToolbar::fitClicked, this, [this](int fitCode) {
        toolbarCommand([this, fitCode] {
            selectedView()->zoomToFit(fitCode);
            m_cboZoom->setEditText(GetZoomText());
        });
    });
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
    try {
        command();
    } catch (const std::exception& e) {
        log(QStringLiteral("tlPage_ButtonClick-Err:") + QString::fromUtf8(e.what()));
    }
}

// A quarter turn of the selected view; with "保存" ticked the turned page is
// written over the file of the selected page, and a refused or failed write
// is told.
void ImageView::turn(int degrees)
{
    PageView* view = selectedView();
    if (view->control().hasImage()) {
        view->control().rotate(degrees);
        view->zoomToFit(2);
        view->imageChanged();
    }
    if (m_chkRotateSave->isChecked() && !saveSelectedView())
        platform::prompts().message(
            platform::Icon::Critical, QStringLiteral("提醒"), QStringLiteral("保存失败，请重试!"));
}

void ImageView::pageBoxChosen(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    text.toDouble(&ok);
    if (!ok) {
        platform::prompts().message(
            platform::Icon::Information, QStringLiteral("ImageView"), QStringLiteral("输入的不是有效页数!"));
        return;
    }
    const std::optional<qint16> n = platform::typedNumber16(text);
    if (!n) {
        log(QStringLiteral("cboPage_KeyDown-Err:溢出"));
        return;
    }
    SelectPage(*n);
}

void ImageView::zoomBoxPicked(int index)
{
    PageView* view = selectedView();
    const std::optional<float> f = ZoomText::presetFactor(index);
    if (!view || !f)
        return;
    view->setZoom(*f);
}

void ImageView::zoomBoxEntered()
{
    const ZoomText::Typed typed = ZoomText::parse(m_cboZoom->currentText());
    switch (typed.kind) {
    case ZoomText::Kind::Empty:
        return;
    case ZoomText::Kind::NotANumber:
        platform::prompts().message(
            platform::Icon::Information, source(), QStringLiteral("输入的不是有效的数字值!"));
        return;
    case ZoomText::Kind::Factor:
        if (PageView* view = selectedView())
            view->setZoom(typed.factor);
        return;
    }
}

bool ImageView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const int code = platform::virtualKey(k->key(), k->modifiers() & Qt::KeypadModifier);
        try {
            if (code == 13 && watched == m_cboPage) {
                pageBoxChosen(m_cboPage->currentText());
                return true;
            }
            if (code == 13 && (watched == m_cboZoom || watched == m_cboZoom->lineEdit())) {
                zoomBoxEntered();
                return true;
            }
        } catch (const std::exception& e) {
            log((watched == m_cboPage ? QStringLiteral("cboPage_KeyDown-Err:")
                                      : QStringLiteral("cboZoom_KeyDown-Err:"))
                + QString::fromUtf8(e.what()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Keys ------------------------------------------------------------------

void ImageView::UserControl_KeyDown(int& KeyCode, int /*Shift*/)
{
    switch (KeyCode) {
    case 32:
        KeyCode = 0;
        if (CanUseSpacebar)
            DeletePage();
        break;
    case 46:
        KeyCode = 0;
        DeletePage();
        break;
    case 188:
        PrePage();
        KeyCode = 0;
        break;
    case 190:
        NextPage();
        KeyCode = 0;
        break;
    default:
        break;
    }
}

void ImageView::keyPressEvent(QKeyEvent* event)
{
    int code = platform::virtualKey(event->key(), event->modifiers() & Qt::KeypadModifier);
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    UserControl_KeyDown(code, platform::shiftState(event->modifiers()));
    if (code == 0)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// ---- Layout ----------------------------------------------------------------

void ImageView::resizeEvent(QResizeEvent*)
{
    relayout();
}

void ImageView::Refresh()
{
    relayout();
}

void ImageView::relayout()
{
    platform::WaitCursor wait;
    const int top = m_tlPage->y() + m_tlPage->height();
    m_tlPage->setGeometry(0, 0, width(), m_tlPage->height());
    m_frameImageView->setGeometry(0, top, width(), std::max(0, height() - top));
    SetViewType();
    m_views[0]->zoomToFit(2);
}

void ImageView::SetViewType()
{
    const float W = float(platform::pixelsToTwips(m_frameImageView->width()));
    const float H = float(platform::pixelsToTwips(m_frameImageView->height()));
    const auto geometry = ViewLayout::compute(m_viewMode, W, H);
    const bool allTags = ViewLayout::emptiesAllTags(m_viewMode);
    for (int i = 0; i < 8; ++i) {
        PageView* v = m_views[i];
        const ViewGeometry& g = geometry[i];
        if (g.shown) {
            v->setGeometry(toPixels(g.left), toPixels(g.top), toPixels(g.width), toPixels(g.height));
            v->show();
        } else {
            v->hide();
            // Only the shown pages stay decoded; the next selection loads
            // every shown view from its file anyway.
            if (v->control().hasImage())
                v->unload();
        }
        if (allTags || i == 0)
            v->setTag(QString());
    }
}

// ---- Loading and selection -------------------------------------------------

void ImageView::LoadImage(const QString& sDocName, int iSelectedPageNum)
{
    platform::WaitCursor wait;
    ClearAll();
    m_document = std::make_shared<::Document>();
    if (!m_document->LoadDocument(sDocName))
        return;
    const int count = PageCount();
    m_cboPageTag = QStringLiteral("N");
    fillPageBox(count);
    m_cboPageTag.clear();
    if (count < 1) {
        // A document without pages: nothing selected, the views empty and
        // the toolbar disabled.
        log(QStringLiteral("LoadImage-档案【%1】没有页").arg(sDocName));
        return;
    }
    SelectPage(iSelectedPageNum >= 1 && iSelectedPageNum <= count ? iSelectedPageNum : 1);
    m_tlPage->setEnabled(true);
}

void ImageView::fillPageBox(int count)
{
    // The box lists 1..count. Only the entries that differ change: a page
    // added to a long document adds one entry, not the whole list again.
    const auto holdsNumbers = [this] {
        const int n = m_cboPage->count();
        return n == 0
            || (m_cboPage->itemText(0) == QLatin1String("1")
                && m_cboPage->itemText(n - 1) == QString::number(n));
    };
    if (!holdsNumbers())
        m_cboPage->clear();
    while (m_cboPage->count() > count)
        m_cboPage->removeItem(m_cboPage->count() - 1);
    if (m_cboPage->count() < count) {
        QStringList more;
        more.reserve(count - m_cboPage->count());
        for (int i = m_cboPage->count() + 1; i <= count; ++i)
            more << QString::number(i);
        m_cboPage->addItems(more);
    }
}

void ImageView::setPageBoxText(int n)
{
    m_cboPageTag = QStringLiteral("N");
    const QString text = QString::number(n);
    // Entry n - 1 holds n; the search is for a box that does not.
    const int at = n >= 1 && n <= m_cboPage->count() && m_cboPage->itemText(n - 1) == text
        ? n - 1
        : m_cboPage->findText(text);
    m_cboPage->setCurrentIndex(at);
    m_cboPageTag.clear();
}

void ImageView::SelectPage(int iPageNum)
{
    platform::WaitCursor wait;
    const int count = PageCount();
    if (count < 1) {
        m_selectedPageNum = -1;
        for (PageView* v : m_views)
            emptyView(*v);
        m_tlPage->setEnabled(false);
        return;
    }
    try {
        const int n = PageGrouping::clampPage(iPageNum, count);
        setPageBoxText(n);
        if (ViewLayout::viewsShown(m_viewMode) == 1)
            ShowOnePageView(n);
        else
            ShowPageGroup(m_viewMode == 2 ? m_cboPage->currentText().toInt() : n);
        m_selectedPageNum = n;
        HighlightSelectedView();
        updatePagingButtons();
    } catch (const std::exception& e) {
        m_cboPageTag.clear();
        mdlLog::WriteLog(QStringLiteral("SelectPage-") + QString::fromUtf8(e.what()), source(), true);
        return;
    }
    emit SelectedPageNumEvent();
}

void ImageView::updatePagingButtons()
{
    const int last = ViewLayout::viewsShown(m_viewMode) - 1;
    m_tlPage->setPagingEnabled(PageGrouping::preEnabled(m_views[0]->tag()),
        PageGrouping::nextEnabled(m_views[last]->tag(), m_cboPage->count()));
}

void ImageView::ShowOnePageView(int n)
{
    const GroupFill f = PageGrouping::fill(1, n, PageCount(), m_cboPage->currentIndex() < 0);
    if (!f.changes)
        return;
    LoadImagePage(*m_views[0], n);
    m_selectedViewIndex = 0;
    m_cboZoom->setEditText(GetZoomText());
}

// The two-, four- and eight-page fills.
void ImageView::ShowPageGroup(int n)
{
    const GroupFill f = PageGrouping::fill(m_viewMode, n, PageCount(), m_cboPage->currentIndex() < 0);
    if (f.changes) {
        for (int i = 0; i < m_viewMode; ++i) {
            if (f.pages[i] > 0)
                LoadImagePage(*m_views[i], f.pages[i]);
            else
                emptyView(*m_views[i]);
        }
    }
    if (f.selectedViewIndex)
        m_selectedViewIndex = *f.selectedViewIndex;
    m_cboZoom->setEditText(GetZoomText());
}

void ImageView::LoadImagePage(PageView& view, int n)
{
    view.unload();
    const QString path = mdlGlobal::GetPagePath(m_document->DocName(), m_document->GetPage(n));
    // The tag names the page even when its file fails to load, so paging
    // goes on from it and no writer takes the empty view for another page.
    view.setTag(QString::number(n));
    if (path.isEmpty()) {
        // No batch open or no such page: an empty name would only unload.
        log(QStringLiteral("LoadImagePage Err：-页文件路径为空"));
        return;
    }
    if (view.load(path) != 0) {
        log(QStringLiteral("LoadImagePage Err：-") + view.control().lastErrorText());
        return;
    }
    view.setShownPage(n);
    view.zoomToFit(2);
}

void ImageView::emptyView(PageView& view)
{
    view.unload();
    view.setTag(QString());
}

void ImageView::HighlightSelectedView()
{
    for (int i = 0; i < 8; ++i)
        m_views[i]->setBackColour(i == m_selectedViewIndex ? kSelectedBack : kOtherBack);
}

void ImageView::NextPage()
{
    const std::optional<int> target = PageGrouping::nextTarget(
        m_viewMode, m_views[0]->tag(), m_cboPage->currentText(), m_cboPage->count());
    if (target)
        SelectPage(*target);
}

void ImageView::PrePage()
{
    const std::optional<int> target = PageGrouping::preTarget(
        m_viewMode, m_views[0]->tag(), m_cboPage->currentIndex(), m_cboPage->count());
    if (target)
        SelectPage(*target);
}

void ImageView::setViewMode(int vNewValue)
{
    try {
        m_viewMode = vNewValue;
        SetViewType();
        SelectPage(m_selectedPageNum);
    } catch (const std::exception& e) {
        log(QStringLiteral("ViewMode-Err:") + QString::fromUtf8(e.what()));
    }
}

void ImageView::ClearAll()
{
    m_selectedPageNum = -1;
    relayout();
    emit PageViewType(0);
    for (PageView* v : m_views)
        emptyView(*v);
    m_tlPage->setEnabled(false);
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

int ImageView::PageCount() const
{
    if (!m_document) {
        log(QStringLiteral("PageCount-Err:没有绑定文档"));
        return 0;
    }
    bool ok = false;
    const int n = m_document->PageCount(&ok);
    if (!ok) {
        log(QStringLiteral("PageCount-Err:文档没有页列表"));
        return 0;
    }
    return n;
}

std::shared_ptr<::Document> ImageView::Document() const
{
    return m_document;
}

// ---- Properties of the selected view ---------------------------------------

PageView* ImageView::ImgView(int i) const
{
    return i >= 0 && i < 8 ? m_views[i] : nullptr;
}

PageView* ImageView::selectedView() const
{
    return ImgView(m_selectedViewIndex);
}

QString ImageView::GetZoomText() const
{
    const PageView* v = selectedView();
    return v ? ZoomText::format(v->zoom()) : QString();
}

float ImageView::ZoomFactor() const
{
    const PageView* v = selectedView();
    return v ? float(v->zoom()) : 0.0f;
}

void ImageView::setZoomFactor(float factor)
{
    if (PageView* v = selectedView())
        v->setZoom(factor);
}

void ImageView::ZoomToFit(int eType)
{
    if (PageView* v = selectedView())
        v->zoomToFit(eType);
}

std::optional<int> ImageView::ImageIBPP() const
{
    const PageView* v = selectedView();
    return v && v->control().hasImage() ? std::optional<int>(v->control().bitsPerPixel()) : std::nullopt;
}

std::optional<double> ImageView::ImageDPI_X() const
{
    const PageView* v = selectedView();
    return v && v->control().hasImage() ? std::optional<double>(v->control().xResolution()) : std::nullopt;
}

std::optional<double> ImageView::ImageDPI_Y() const
{
    const PageView* v = selectedView();
    return v && v->control().hasImage() ? std::optional<double>(v->control().yResolution()) : std::nullopt;
}

std::optional<int> ImageView::ImageWidth() const
{
    const PageView* v = selectedView();
    return v && v->control().hasImage() ? std::optional<int>(v->control().width()) : std::nullopt;
}

std::optional<int> ImageView::ImageHeight() const
{
    const PageView* v = selectedView();
    return v && v->control().hasImage() ? std::optional<int>(v->control().height()) : std::nullopt;
}

bool ImageView::RotateAndSave() const
{
    return m_chkRotateSave->isChecked();
}

void ImageView::setRotateAndSave(bool on)
{
    m_chkRotateSave->setChecked(on);
}

void ImageView::setAllowDrawing(bool vNewValue)
{
    m_allowDrawing = vNewValue;
    for (int i = 0; i < 2; ++i)
        for (int action = 6; action <= 8; ++action)
            m_views[i]->setMouseAction(action, vNewValue);
}

// ---- Corrections of the selected view --------------------------------------

bool ImageView::selectedViewShowsSelectedPage() const
{
    const PageView* v = selectedView();
    if (!v || !v->control().hasImage() || m_selectedPageNum < 1 || !m_document)
        return false;
    if (v->tag() == QString::number(m_selectedPageNum))
        return true;
    // The relayout empties the tags but keeps the pictures: a view whose tag
    // it emptied still shows the page it loaded last.
    return v->tag().isEmpty() && v->shownPage() == m_selectedPageNum;
}

// Writes the selected view over the file of SelectedPageNum by the page-file
// save rule, but only while the view shows that page.
bool ImageView::saveSelectedView()
{
    if (!selectedViewShowsSelectedPage())
        return false;
    const QString path
        = mdlGlobal::GetPagePath(m_document->DocName(), m_document->GetPage(m_selectedPageNum));
    return mdlImageProcess::SaveImageEx(selectedView()->control(), path, true, false);
}

void ImageView::correctionSave(const char* name)
{
    if (!selectedViewShowsSelectedPage()) {
        log(QString::fromLatin1(name) + QStringLiteral("-Err:所选视图没有显示当前页，未保存"));
        return;
    }
    saveSelectedView();
}

void ImageView::Rotate(int iRotateValue)
{
    PageView* v = selectedView();
    if (v && v->control().hasImage()) {
        v->control().rotate(iRotateValue);
        v->imageChanged();
    }
}

void ImageView::Deskew(bool bSave)
{
    PageView* v = selectedView();
    if (!v || !v->control().hasImage()) {
        if (bSave)
            correctionSave("Deskew");
        return;
    }
    v->control().deskew(0);
    v->imageChanged();
    if (bSave)
        correctionSave("Deskew");
}

void ImageView::Despeckle(bool bSave)
{
    PageView* v = selectedView();
    if (!v || !v->control().hasImage()) {
        if (bSave)
            correctionSave("Despeckle");
        return;
    }
    v->control().despeckle();
    v->imageChanged();
    if (bSave)
        correctionSave("Despeckle");
}

void ImageView::AutoClearBlack(bool bSave, double sBlackRate)
{
    PageView* v = selectedView();
    if (!v || !v->control().hasImage()) {
        if (bSave)
            correctionSave("AutoClearBlack");
        return;
    }
    v->control().removeBorder(float(sBlackRate), 2);
    v->imageChanged();
    if (bSave)
        correctionSave("AutoClearBlack");
}

// ---- Mouse and rubber band -------------------------------------------------

void ImageView::ImgView_MouseDown(int i, int button, int /*shift*/, float x, float y)
{
    try {
        if (m_chkMovePage->isChecked()) {
            if (button == 1)
                m_isDragArmed = true;
            m_dragStartX = x;
            m_dragStartY = y;
            return;
        }
        if (m_mouseOpType >= 1 && m_mouseOpType <= 5 && (button == 2 || m_allowDrawing)) {
            PageView* v = m_views[i];
            v->setRubberBand(false, int(x), int(y), 0);
            v->setRubberBand(true, pixels(x), pixels(y), 0);
            m_isDrawingBand = true;
        }
    } catch (const std::exception& e) {
        log(QStringLiteral("ImgView_MouseDown-Err:") + QString::fromUtf8(e.what()));
    }
}

void ImageView::ImgView_MouseMove(int i, int button, int /*shift*/, float x, float y)
{
    try {
        if (!m_chkMovePage->isChecked()) {
            if (m_mouseOpType >= 1 && m_mouseOpType <= 5 && ((button & 2) || m_allowDrawing)
                && m_isDrawingBand)
                m_views[i]->updateRubberBand(pixels(x), pixels(y));
            return;
        }
        if ((button & 1) && m_isDragArmed
            && (std::abs(x - m_dragStartX) > 200 || std::abs(y - m_dragStartY) > 200))
            m_views[i]->beginDrag();
    } catch (const std::exception&) {
        // A move that fails changes nothing.
    }
}

void ImageView::ImgView_MouseUp(int i, int /*button*/, int /*shift*/, float /*x*/, float /*y*/)
{
    PageView* v = m_views[i];
    try {
        if (m_chkMovePage->isChecked()) {
            m_isDragArmed = false;
            m_dragStartX = 0;
            m_dragStartY = 0;
        } else if (v->rubberBandOn() && v->rubberBandWidthPx() > 2 && v->rubberBandHeightPx() > 2) {
            runBand(*v);
        }
    } catch (const std::exception& e) {
        log(QStringLiteral("ImgView_MouseUp-Err:") + QString::fromUtf8(e.what()));
        if (v->rubberBandWidthPx() > 2 && v->rubberBandHeightPx() > 2)
            v->setRubberBand(false, 0, 0, 0);
        v->imageChanged();
    }
    selectViewPage(i);
    m_isDrawingBand = false;
}

void ImageView::runBand(PageView& v)
{
    if (IsSelectColor) {
        m_imgReplace.assignHandle(v.control().rubberBandImage());
        const bool saved = mdlImageProcess::SaveImageEx2(
            m_imgReplace, platform::appFolder() + QStringLiteral("/ReplaceColor.tif"), true, false);
        IsSelectColor = false;
        v.setRubberBand(false, 0, 0, 0);
        // A sample that did not reach its file raises no event: the host
        // would load the old one.
        if (saved)
            emit SelecttedColorNumEvent();
        return;
    }
    BandEraser eraser(m_imgMerge, m_imgReplace);
    if (auto action = BandAction::make(m_mouseOpType, eraser.bandActions()))
        action->run(v.control());
    v.setRubberBand(false, 0, 0, 0);
    v.imageChanged();
}

// A release makes its view the selected one; when the view shows a page, that
// page becomes the selected page too, so the selected view and
// SelectedPageNum never part.
void ImageView::selectViewPage(int i)
{
    m_selectedViewIndex = i;
    const int n = PageGrouping::tagNumber(m_views[i]->tag());
    if (n >= 1 && n <= PageCount()) {
        setPageBoxText(n);
        m_selectedPageNum = n;
    }
    HighlightSelectedView();
}

void ImageView::ImgView_Click(int i)
{
    const int n = PageGrouping::tagNumber(m_views[i]->tag());
    if (m_views[i]->tag().isEmpty() || n > PageCount())
        return;
    selectViewPage(i);
}

imaging::PixHandle ImageView::CopyRubberbandDib()
{
    PageView* v = selectedView();
    if (!v)
        return {};
    try {
        return v->control().rubberBandImage();
    } catch (const std::exception&) {
        return {};
    }
}

void ImageView::IO_FlagSelectColor()
{
    IsSelectColor = true;
    if (PageView* v = selectedView())
        v->setFocus();
}

void ImageView::SetSelectReplaceImage(const imaging::ImageControl& Img)
{
    try {
        m_imgReplace.assignHandle(Img.copyHandle());
    } catch (const std::exception& e) {
        mdlLog::WriteLog(QStringLiteral("ImgView-SetSelectReplaceImage Err:") + QString::fromUtf8(e.what())
                + QStringLiteral(" Img.hDIB=") + handleText(Img),
            platform::appTitle());
    }
}

bool ImageView::DeleteSelectBlobFromImage(imaging::ImageControl& Img)
{
    return BandEraser(m_imgMerge, m_imgReplace).eraseInside(Img);
}

bool ImageView::RevDeleteSelectBlobFromImage(imaging::ImageControl& Img)
{
    return BandEraser(m_imgMerge, m_imgReplace).eraseOutside(Img);
}

// ---- Page corrections (PageCorrectionCommands) ----------------------------

void ImageView::IO_Rotate(int iRotate, bool bBatch)
{
    m_corrections->IO_Rotate(iRotate, bBatch);
}

void ImageView::IO_BackClear(bool bBatch)
{
    m_corrections->IO_BackClear(bBatch);
}

void ImageView::IO_Despeckle(bool bBatch)
{
    m_corrections->IO_Despeckle(bBatch);
}

void ImageView::IO_Deskew(bool bBatch)
{
    m_corrections->IO_Deskew(bBatch);
}

void ImageView::IO_RemovalBlob(bool bBatch)
{
    m_corrections->IO_RemovalBlob(bBatch);
}

void ImageView::IO_RemovalLine(bool bBatch)
{
    m_corrections->IO_RemovalLine(bBatch);
}

void ImageView::IO_Brightness(bool bBatch)
{
    m_corrections->IO_Brightness(bBatch);
}

void ImageView::IO_Background_Color(bool bBatch)
{
    m_corrections->IO_Background_Color(bBatch);
}

void ImageView::IO_AdjustFontBlack(bool bBatch)
{
    m_corrections->IO_AdjustFontBlack(bBatch);
}

void ImageView::IO_Remove_BW_Background(bool bBatch)
{
    m_corrections->IO_Remove_BW_Background(bBatch);
}

void ImageView::IO_SharpenFont(bool bBatch)
{
    m_corrections->IO_SharpenFont(bBatch);
}

void ImageView::IO_SoftenFont(bool bBatch)
{
    m_corrections->IO_SoftenFont(bBatch);
}

void ImageView::IO_SaveGotoNextPage()
{
    m_corrections->IO_SaveGotoNextPage();
}

void ImageView::IO_CancleProcess()
{
    m_corrections->IO_CancleProcess();
}

void ImageView::IO_ToBW(bool bBatch)
{
    m_corrections->IO_ToBW(bBatch);
}

// ---- Page-list edits (PageListEdits) ---------------------------------------

void ImageView::MovePage(int InsertBefore)
{
    PageListEdits(*this).MovePage(InsertBefore);
}

void ImageView::ImgView_DragDrop(int Index, PageView* Source)
{
    PageListEdits(*this).ImgView_DragDrop(Index, Source);
}

void ImageView::RefreshMovedPage(int Index, int Source)
{
    PageListEdits(*this).RefreshMovedPage(Index, Source);
}

bool ImageView::InsertIntoPage(const QString& sSourceFile)
{
    return PageListEdits(*this).InsertIntoPage(sSourceFile);
}

bool ImageView::AppendPage(const QString& sSourceFile)
{
    return PageListEdits(*this).AppendPage(sSourceFile);
}

void ImageView::RefreshAppendedPage()
{
    PageListEdits(*this).RefreshAppendedPage();
}

bool ImageView::DeletePage()
{
    return PageListEdits(*this).DeletePage();
}

void ImageView::RefreshDeletedPage()
{
    PageListEdits(*this).RefreshDeletedPage();
}

bool ImageView::CheckPageNumber(int n, bool showBox)
{
    return PageListEdits(*this).CheckPageNumber(n, showBox);
}

void ImageView::ReleaseWorkImages()
{
    PageListEdits(*this).ReleaseWorkImages();
}

void ImageView::IO_SplitPage()
{
    PageListEdits(*this).IO_SplitPage();
}

void ImageView::IO_MergePage()
{
    PageListEdits(*this).IO_MergePage();
}

bool ImageView::IO_ModifyPage(const QString& sExeFilePath)
{
    return PageListEdits(*this).IO_ModifyPage(sExeFilePath);
}

} // namespace viewer
