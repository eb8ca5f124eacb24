/*
 * Keeps one process-wide list of pending modal waits, each a timer watched by QPointer paired with
 * what it waits for, along with the function that reports a failed wait. failPendingModals takes
 * the whole list out before it reports, so a report that adds or removes waits works on a fresh
 * list. Until setModalFailureReport installs another, a failure is printed and the process aborts.
 */
#include "support/PendingModals.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace testenv {

namespace {

// A function-local static, so the list exists at its first use whatever the order of static
// initialisation.
std::vector<std::pair<QPointer<QTimer>, QString>>& pending()
{
    static std::vector<std::pair<QPointer<QTimer>, QString>> waits;
    return waits;
}

void printAndEnd(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::abort();
}

ModalFailureReport g_report = printAndEnd;

} // namespace

void addPendingModal(QTimer* wait, const QString& what)
{
    pending().emplace_back(wait, what);
}

void removePendingModal(QTimer* wait)
{
    auto& waits = pending();
    // Entries whose timer has already been deleted are dropped on the same pass.
    waits.erase(std::remove_if(waits.begin(), waits.end(),
                    [wait](const auto& w) { return w.first == wait || w.first.isNull(); }),
        waits.end());
}

void failPendingModals()
{
    auto waits = std::exchange(pending(), {});
    for (auto& [timer, what] : waits) {
        if (timer.isNull())
            continue;
        // Stopped and deleted later, so this wait cannot fire in a later test.
        timer->stop();
        timer->deleteLater();
        reportModalFailure(QStringLiteral("the test waited for a modal %1 that never came").arg(what));
    }
}

void setModalFailureReport(ModalFailureReport report)
{
    // A null report restores the default that prints and aborts.
    g_report = report ? report : printAndEnd;
}

void reportModalFailure(const QString& message)
{
    g_report(message);
}

} // namespace testenv
