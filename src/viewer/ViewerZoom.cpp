/*
 * Drives the selected page view's zoom from the zoom box and the toolbar. A picked preset goes
 * through ZoomText::presetFactor and a typed entry through ZoomText::parse; both are applied with
 * setZoom to the view that PageViews reports as selected. The toolbar's step and fit calls change
 * that view and then rewrite the box with ZoomText::format.
 */
#include "viewer/ViewerZoom.h"

#include "platform/Prompts.h"
#include "platform/VirtualKey.h"
#include "ui/CommandTrap.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageView.h"
#include "viewer/PageViews.h"
#include "viewer/ZoomText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace viewer {

namespace {

constexpr int kVkReturn = 13;

} // namespace

ViewerZoom::ViewerZoom(PageViews& views, QComboBox* zoomBox)
    : m_views(views)
    , m_cboZoom(zoomBox)
{
    // activated fires only when the user picks an entry, not when code changes the index or the
    // edit text; the handler runs inside loggedTrap with a prefix that names it.
    connect(m_cboZoom, &QComboBox::activated, this, [this](int index) {
        loggedTrap(QStringLiteral("cboZoom_Click-Err:")).run([&] { zoomBoxPicked(index); });
    });
    // Keys reach the box itself (it has the focus; its line edit is only its
    // editor) or, sent there directly, the line edit.
    m_cboZoom->installEventFilter(this);
    m_cboZoom->lineEdit()->installEventFilter(this);
}

// Enter in the zoom box sets the factor typed.
bool ViewerZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_cboZoom || watched == m_cboZoom->lineEdit())) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (platform::virtualKey(k->key(), k->modifiers() & Qt::KeypadModifier) == kVkReturn) {
            // Returning true stops Enter from reaching the box or its editor once the zoom has
            // been set.
            loggedTrap(QStringLiteral("cboZoom_KeyDown-Err:")).run([this] { zoomBoxEntered(); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ViewerZoom::zoomBoxPicked(int index)
{
    PageView* view = m_views.selected();
    const std::optional<float> f = ZoomText::presetFactor(index);
    // An index of -1 or above 4 has no preset, and without a selected view there is nothing to
    // zoom; either way nothing changes.
    if (!view || !f)
        return;
    view->setZoom(*f);
}

void ViewerZoom::zoomBoxEntered()
{
    const ZoomText::Typed typed = ZoomText::parse(m_cboZoom->currentText());
    switch (typed.kind) {
    // Enter on a blank box changes nothing and shows no message.
    case ZoomText::Kind::Empty:
        return;
    case ZoomText::Kind::NotANumber:
        platform::prompts().message(
            platform::Icon::Information, imageViewSource(), QStringLiteral("输入的不是有效的数字值!"));
        return;
    case ZoomText::Kind::Factor:
        if (PageView* view = m_views.selected())
            view->setZoom(typed.factor);
        return;
    }
}

QString ViewerZoom::GetZoomText() const
{
    const PageView* v = m_views.selected();
    return v ? ZoomText::format(v->zoom()) : QString();
}

void ViewerZoom::showText()
{
    m_cboZoom->setEditText(GetZoomText());
}

void ViewerZoom::zoomSelectedViewBy(double factorStep)
{
    PageView* view = m_views.selected();
    view->setZoom(view->zoom() * factorStep);
    // The text is read back from the view after setZoom, so the box shows the factor the view
    // holds.
    showText();
}

void ViewerZoom::fitSelectedView(int fitCode)
{
    m_views.selected()->zoomToFit(fitCode);
    showText();
}

float ViewerZoom::ZoomFactor() const
{
    const PageView* v = m_views.selected();
    // 0 marks the case of no selected view.
    return v ? float(v->zoom()) : 0.0f;
}

void ViewerZoom::setZoomFactor(float factor)
{
    if (PageView* v = m_views.selected())
        v->setZoom(factor);
}

void ViewerZoom::ZoomToFit(int eType)
{
    if (PageView* v = m_views.selected())
        v->zoomToFit(eType);
}

} // namespace viewer
