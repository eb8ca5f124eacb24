#pragma once
// Runs a script against the next modal dialog once it is shown (the dialogs
// show themselves with exec(), so the script runs from the event loop), within
// the time limit of onNextModal.
#include "support/OnNextModal.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace scantest {

inline void whenModal(std::function<void(QDialog&)> script)
{
    testenv::onNextModal<QDialog>([script](QDialog* d) { script(*d); });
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
