#pragma once
// Widget tests: acts on the next modal window once it is up, from a timer
// inside that window's own loop. Every wait has a time limit: when no modal
// window of the asked type comes in time, the test fails and the modal window
// that is up, if any, is closed, so the test ends at once instead of at
// ctest's timeout. A wait still pending when the test's TestEnv ends fails the
// test as well.
#include "support/PendingModals.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>

namespace testenv {

// Long enough for a scan on a loaded machine before its dialog comes.
inline constexpr std::chrono::milliseconds kModalLimit { 30000 };

// Closes the modal window that is up (a dialog is rejected).
inline void closeActiveModal()
{
    QWidget* w = QApplication::activeModalWidget();
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else if (w)
        w->close();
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
            closeActiveModal();
            reportModalFailure(QStringLiteral("no modal %1 came within %2 ms").arg(what).arg(limit.count()));
        }
    });
    timer->start();
}

} // namespace testenv
