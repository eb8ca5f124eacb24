/*
 * Starts a QCoreApplication and GoogleTest, then routes modal-wait failures into test failures,
 * condenses missing-program output and installs the watchdog before all tests run.
 */
#include "support/OutsidePrograms.h"
#include "support/PendingModals.h"
#include "support/TestWatchdog.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

void failTheTest(const QString& message)
{
    ADD_FAILURE() << message.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testenv::setModalFailureReport(failTheTest);
    testenv::reportMissingPrograms();
    testenv::installTestWatchdog();
    return RUN_ALL_TESTS();
}
