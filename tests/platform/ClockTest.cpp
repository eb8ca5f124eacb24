// The one clock that names and log lines read: fixed and advanced by tests,
// the system's otherwise.
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

namespace clock = platform::clock;

class ClockTest : public ::testing::Test {
protected:
    // Unsets the clock after each test, so a fixed time never carries into later tests.
    void TearDown() override { clock::unset(); }
};

TEST_F(ClockTest, AFixedTimeStaysUntilAdvancedByHand)
{
    const QDateTime t(QDate(2024, 2, 29), QTime(23, 59, 59, 500));
    clock::setFixed(t);
    EXPECT_EQ(clock::now(), t);
    EXPECT_EQ(clock::now(), t) << "a fixed clock does not run";
    // 23:59:59.500 on the leap day plus 700 ms crosses midnight into March 1 at 00:00:00.200.
    clock::advance(700);
    EXPECT_EQ(clock::now(), QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0, 200)));
    // A negative advance goes back: 200 ms earlier is exactly midnight.
    clock::advance(-200);
    EXPECT_EQ(clock::now(), QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0)));
    clock::setFixed(t);
    EXPECT_EQ(clock::now(), t) << "a new fixed time replaces the advanced one";
}

TEST_F(ClockTest, UnsetItIsTheSystemClockAndAdvancingDoesNothing)
{
    clock::setFixed(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    clock::unset();
    const QDateTime before = QDateTime::currentDateTime();
    // Advances by a year in milliseconds, computed as qint64 so the product does not overflow int.
    // If the advance took effect, now would fall outside before and after.
    clock::advance(qint64(1000) * 3600 * 24 * 365);
    const QDateTime now = clock::now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

} // namespace
