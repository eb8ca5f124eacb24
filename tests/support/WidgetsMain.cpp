#include "platform/InputStamps.h"
#include "platform/MessagePump.h"
#include "support/BoxActivation.h"
#include "support/OutsidePrograms.h"
#include "support/PendingModals.h"
#include "support/TestWatchdog.h"

#include <QApplication>
#include <QFont>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void failTheTest(const QString& message)
{
    ADD_FAILURE() << message.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    QApplication::setFont(f);
    ::testing::InitGoogleTest(&argc, argv);
    testenv::setModalFailureReport(failTheTest);
    testenv::reportMissingPrograms();
    testenv::installTestWatchdog();
    testenv::installBoxActivation();
    // QTest numbers its mouse events instead of stamping them with a time:
    // the window system's "now" is QTest's last number.
    platform::inputstamps::setClock([] { return quint64(QTest::lastMouseTimestamp); });
    platform::installInputFilter();
    return RUN_ALL_TESTS();
}
