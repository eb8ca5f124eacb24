// Keys: the viewer's key handler and Enter in the page and zoom boxes.
#include "viewer/ImageView.h"

#include "platform/VirtualKey.h"
#include "viewer/ImageViewLog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace viewer {

namespace {

// The virtual-key codes the viewer handles.
constexpr int kVkReturn = 13;
constexpr int kVkSpace = 32;
constexpr int kVkDelete = 46;
constexpr int kVkComma = 188;
constexpr int kVkPeriod = 190;

} // namespace

// Each handled key is set to 0 so the caller treats it as used. Space is used up even when
// CanUseSpacebar is false, so it never reaches another handler.
void ImageView::UserControl_KeyDown(int& KeyCode, int /*Shift*/)
{
    switch (KeyCode) {
    case kVkSpace:
        KeyCode = 0;
        if (CanUseSpacebar)
            DeletePage();
        break;
    case kVkDelete:
        KeyCode = 0;
        DeletePage();
        break;
    case kVkComma:
        PrePage();
        KeyCode = 0;
        break;
    case kVkPeriod:
        NextPage();
        KeyCode = 0;
        break;
    default:
        break;
    }
}

// A key with no virtual-key code goes straight to QWidget. A code left nonzero after the handler
// is passed on too, so unhandled keys still travel up to the parent.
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

// Enter in the page box takes its text as the chosen page. Enter in the zoom box or its line edit
// applies the zoom. Both return true so the combo box does not act on Enter as well, and a failure
// is only logged.
bool ImageView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const int code = platform::virtualKey(k->key(), k->modifiers() & Qt::KeypadModifier);
        if (code == kVkReturn && watched == m_cboPage) {
            loggedTrap(QStringLiteral("cboPage_KeyDown-Err:")).run([this] {
                pageBoxChosen(m_cboPage->currentText());
            });
            return true;
        }
        if (code == kVkReturn && (watched == m_cboZoom || watched == m_cboZoom->lineEdit())) {
            loggedTrap(QStringLiteral("cboZoom_KeyDown-Err:")).run([this] { zoomBoxEntered(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace viewer
