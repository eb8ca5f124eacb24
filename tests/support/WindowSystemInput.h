#pragma once
// Widget tests: input as the window system hands it over, stamped when the
// operator made it and delivered whenever the test says (late, after a
// command that let no messages through). A click goes to the window, as the
// window system's do (the window picks the widget under the pointer and
// gives it the focus); a key is posted to the window and reaches the widget
// that has the focus when it is delivered.
//
// The stamps are QTest's: its numbers for mouse events are the clock the
// widget tests' main gives the input filter, so madeNow() is "the operator
// does something now" and every later QTest click counts as made after it.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testenv {

// The stamp of input made now.
inline int madeNow()
{
    return ++QTest::lastMouseTimestamp;
}

// A left click on the middle of target, press and release stamped as given,
// handed to target's window now.
inline void windowSystemClick(QWidget* target, int pressStamp, int releaseStamp)
{
    QWidget* top = target->window();
    QWindow* window = top->windowHandle();
    const QPoint local = target->mapTo(top, target->rect().center());
    const QPointF global = top->mapToGlobal(QPointF(local));
    qt_handleMouseEvent(window, QPointF(local), global, Qt::LeftButton, Qt::LeftButton,
        QEvent::MouseButtonPress, Qt::NoModifier, pressStamp);
    qt_handleMouseEvent(window, QPointF(local), global, Qt::NoButton, Qt::LeftButton,
        QEvent::MouseButtonRelease, Qt::NoModifier, releaseStamp);
}

// A key press and release stamped as given, posted to window's window.
inline void postWindowSystemKey(QWidget* window, Qt::Key key, const QString& text, int stamp)
{
    QWindow* w = window->window()->windowHandle();
    for (const QEvent::Type t : { QEvent::KeyPress, QEvent::KeyRelease }) {
        auto* e = new QKeyEvent(t, key, Qt::NoModifier, text);
        e->setTimestamp(ulong(stamp));
        QCoreApplication::postEvent(w, e);
    }
}

} // namespace testenv
