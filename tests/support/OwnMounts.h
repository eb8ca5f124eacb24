#pragma once
// A second file system for a test, without touching the machine's mounts:
// the test's work runs in a child process with a mount namespace of its own,
// in which a tmpfs or a bind mount is made; skipped with the reason where the
// machine allows no mount (a child process cannot use the test framework's
// assertions, so the work returns the checks that failed).
#include <QString>
#include <QStringList>

#include <functional>

namespace testenv {

struct OwnMountsRun {
    bool skipped = false;
    QString skipReason;
    QStringList failures; // the checks of act that failed, or why the run broke
};

// In a child process: a private mount namespace, then mount (which makes the
// mounts it needs with the two functions below and gives "" or why it could
// not), then act.
OwnMountsRun runWithOwnMounts(const std::function<QString()>& mount, const std::function<QStringList()>& act);

// A fresh tmpfs over folder (which must exist); "" or why not.
QString mountTmpfs(const QString& folder);
// The folder from seen again at to (both must exist); "" or why not.
QString bindMount(const QString& from, const QString& to);

} // namespace testenv
