#include "support/BoxActivation.h"

#include "support/TestPrompts.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace testenv {

namespace {

// The activation a closing box hands back to `window`.
void giveActivationTo(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(window);
}

void scriptedBoxClosed()
{
    giveActivationTo(QApplication::activeWindow());
}

bool isModalWindow(const QWidget* w)
{
    return w->isWindow() && w->windowModality() != Qt::NonModal;
}

// Remembers, for each modal window shown, the window that was active when it
// came up, and gives that window the activation back when it hides.
class ModalActivation : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !isModalWindow(w))
            return false;
        if (e->type() == QEvent::Show) {
            QWidget* active = QApplication::activeWindow();
            m_before.insert(w, active != w ? active : nullptr);
        } else if (m_before.contains(w)) {
            QPointer<QWidget> before = m_before.take(w);
            giveActivationTo(before);
        }
        return false;
    }

private:
    QHash<QWidget*, QPointer<QWidget>> m_before;
};

} // namespace

void installBoxActivation()
{
    setBoxClosed(scriptedBoxClosed);
    qApp->installEventFilter(new ModalActivation(qApp));
}

} // namespace testenv
