#pragma once
// Widget tests: acts on the next modal window once it is up, from a timer
// inside that window's own loop. Every wait has a time limit: when no modal
// window of the asked type comes in time, the test fails and the modal window
// that is up, if any, is closed (inside a running command too) and named in
// the failure, so the test ends at once instead of at ctest's timeout. A wait still pending when the test's
// TestEnv ends fails the test as well.
#include "platform/MessagePump.h"
#include "support/PendingModals.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>

namespace testenv {

// Long enough for a scan on a loaded machine before its dialog comes.
inline constexpr std::chrono::milliseconds kModalLimit { 30000 };

// What a failure calls a window: its class, and its title when it has one.
inline QString modalName(const QWidget* w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->windowTitle().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(w->windowTitle());
    return name;
}

// Ends the modal window that is up (a dialog is rejected) and returns its
// name; empty when none is up. QDialog::done and QWidget::close ask the
// window system to close the window, and a running command's busy guard
// drops that request as it drops the close box, so the window is ended in a
// pause of the guard. One that refuses to close even then (a window that
// keeps itself open while its command runs) is hidden, which ends a
// dialog's exec as well.
inline QString closeActiveModal()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        return {};
    const QString name = modalName(w);
    QPointer<QWidget> up(w);
    {
        platform::BusyPause ending;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }
    if (up && up->isVisible()) {
        if (auto* d = qobject_cast<QDialog*>(up.data()))
            d->setResult(QDialog::Rejected);
        up->hide();
    }
    return name;
}

// Calls act(T*) once the active modal window is a T.
template <typename T = QWidget, typename Act>
void onNextModal(Act act, std::chrono::milliseconds limit = kModalLimit)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    const QString what = QString::fromLatin1(T::staticMetaObject.className());
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    addPendingModal(timer, what);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, since, limit, what]() mutable {
        if (T* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            removePendingModal(timer);
            timer->stop();
            timer->deleteLater();
            act(w);
            return;
        }
        if (since->hasExpired(limit.count())) {
            removePendingModal(timer);
            timer->stop();
            timer->deleteLater();
            const QString closed = closeActiveModal();
            QString message = QStringLiteral("no modal %1 came within %2 ms").arg(what).arg(limit.count());
            if (!closed.isEmpty())
                message += QStringLiteral("; the modal %1 that was up instead was closed").arg(closed);
            reportModalFailure(message);
        }
    });
    timer->start();
}

} // namespace testenv
