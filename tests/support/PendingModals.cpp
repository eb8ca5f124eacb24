#include "support/PendingModals.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace testenv {

namespace {

std::vector<std::pair<QPointer<QTimer>, QString>>& pending()
{
    static std::vector<std::pair<QPointer<QTimer>, QString>> waits;
    return waits;
}

} // namespace

void addPendingModal(QTimer* wait, const QString& what)
{
    pending().emplace_back(wait, what);
}

void removePendingModal(QTimer* wait)
{
    auto& waits = pending();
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
        ADD_FAILURE() << "the test waited for a modal " << what.toStdString() << " that never came";
        timer->stop();
        timer->deleteLater();
    }
}

} // namespace testenv
