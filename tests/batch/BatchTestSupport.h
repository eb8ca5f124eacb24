#pragma once
// Helpers for driving the batch windows headless: modal windows are handled
// from a timer inside their own loop, controls are found by object name,
// buttons are clicked through the dialog driver.
#include "platform/ScriptedPrompts.h"
#include "support/DialogDriver.h"
#include "support/OnNextModal.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

namespace batchtest {

using testenv::onNextModal;

template <typename T = QWidget> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

inline QStringList names(QTreeWidget* list)
{
    QStringList r;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        r << list->topLevelItem(i)->text(0);
    return r;
}

// Clicks the row that shows name; true when it is then the current row.
inline bool select(QTreeWidget* list, const QString& name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == name) {
            testenv::clickRow(list->window(), list->objectName(), i);
            return list->currentItem() == list->topLevelItem(i);
        }
    }
    return false;
}

// The entries of a folder, sorted, as "name" or "name/" for folders,
// recursively ("doc/Doc.dat").
inline QStringList tree(const QString& folder, const QString& prefix = QString())
{
    QStringList r;
    const QDir d(folder);
    for (const QFileInfo& fi :
        d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (fi.isDir()) {
            r << prefix + fi.fileName() + QLatin1Char('/');
            r << tree(fi.filePath(), prefix + fi.fileName() + QLatin1Char('/'));
        } else {
            r << prefix + fi.fileName();
        }
    }
    return r;
}

inline const platform::PromptCall* lastMessage(const platform::ScriptedPrompts& p)
{
    const auto& calls = p.calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->kind == platform::PromptCall::Kind::Message)
            return &*it;
    return nullptr;
}

} // namespace batchtest
