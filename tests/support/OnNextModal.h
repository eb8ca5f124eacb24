#pragma once
// Widget tests: acts on the next modal window once it is up, from a timer
// inside that window's own loop.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testenv {

inline void onNextModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act]() {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

} // namespace testenv
