#pragma once
// Runs a script against the next modal dialog once it is shown (the dialogs
// show themselves with exec(), so the script runs from the event loop).
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace scantest {

inline void whenModal(std::function<void(QDialog&)> script)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, script] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        timer->stop();
        timer->deleteLater();
        script(*d);
    });
    timer->start();
}

inline void type(QDialog& d, const QString& text)
{
    d.findChild<QLineEdit*>(QStringLiteral("txtInput"))->setText(text);
}

inline void click(QDialog& d, const char* name)
{
    d.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

} // namespace scantest
