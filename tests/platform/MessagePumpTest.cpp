// Letting pending messages through while a command runs: timers and other
// events are delivered, the operator's input is dropped and never queued.
#include "platform/MessagePump.h"

#include "platform/InputStamps.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

namespace {

using platform::BusyGuard;
using platform::BusyPause;

// Counts what reaches it: input (keys, mouse, wheel) and everything else.
class Receiver : public QObject {
public:
    int input = 0;
    int other = 0;

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            ++input;
            return true;
        case QEvent::User:
            ++other;
            return true;
        default:
            return QObject::event(e);
        }
    }
};

// One of each kind of input the operator can make, posted to r as the window
// system posts it.
void postInput(Receiver& r)
{
    const QPointF at(5, 5);
    QCoreApplication::postEvent(
        &r, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QCoreApplication::postEvent(
        &r, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    for (const QEvent::Type t :
        { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick })
        QCoreApplication::postEvent(
            &r, new QMouseEvent(t, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        &r, new QMouseEvent(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(&r,
        new QWheelEvent(
            at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
}

constexpr int kInputKinds = 7;

TEST(MessagePump, InputDuringACommandIsDroppedAndTimersAndOtherEventsStillRun)
{
    Receiver r;
    bool timerRan = false;
    {
        BusyGuard busy;
        EXPECT_TRUE(BusyGuard::busy());
        QTimer::singleShot(0, &r, [&] { timerRan = true; });
        postInput(r);
        QCoreApplication::postEvent(&r, new QEvent(QEvent::User));
        platform::pumpMessages();
        EXPECT_TRUE(timerRan);
        EXPECT_EQ(r.other, 1);
        EXPECT_EQ(r.input, 0);
    }
    EXPECT_FALSE(BusyGuard::busy());
    // What was dropped is gone: it does not arrive once the command ends.
    platform::pumpMessages();
    EXPECT_EQ(r.input, 0);
    // Input made afterwards arrives.
    postInput(r);
    platform::pumpMessages();
    EXPECT_EQ(r.input, kInputKinds);
}

TEST(MessagePump, GuardsNestAndTheOuterOneStillDrops)
{
    Receiver r;
    {
        BusyGuard outer;
        {
            BusyGuard inner;
            EXPECT_TRUE(BusyGuard::busy());
        }
        EXPECT_TRUE(BusyGuard::busy());
        postInput(r);
        platform::pumpMessages();
        EXPECT_EQ(r.input, 0);
    }
    EXPECT_FALSE(BusyGuard::busy());
}

TEST(MessagePump, InputQueuedWhileACommandRanWithoutPumpingIsDroppedAtItsEnd)
{
    Receiver r;
    platform::installInputFilter();
    postInput(r);
    platform::dropPendingInput();
    EXPECT_FALSE(BusyGuard::busy());
    platform::pumpMessages();
    EXPECT_EQ(r.input, 0);
    // Other events waiting meanwhile are still delivered.
    QCoreApplication::postEvent(&r, new QEvent(QEvent::User));
    platform::dropPendingInput();
    EXPECT_EQ(r.other, 1);
}

TEST(MessagePump, APauseInsideACommandLetsInputThroughUntilItEnds)
{
    Receiver r;
    BusyGuard busy;
    {
        BusyPause pause;
        EXPECT_FALSE(BusyGuard::busy());
        postInput(r);
        platform::pumpMessages();
        EXPECT_EQ(r.input, kInputKinds) << "a box of the command takes its answer";
    }
    EXPECT_TRUE(BusyGuard::busy());
    postInput(r);
    platform::pumpMessages();
    EXPECT_EQ(r.input, kInputKinds) << "the guard holds again after the pause";
}

TEST(MessagePump, APauseOutsideACommandChangesNothing)
{
    Receiver r;
    {
        BusyPause pause;
        EXPECT_FALSE(BusyGuard::busy());
    }
    EXPECT_FALSE(BusyGuard::busy());
    postInput(r);
    platform::pumpMessages();
    EXPECT_EQ(r.input, kInputKinds);
}

// A key the window system stamped at `stamp`, posted to r.
void postKeyStamped(Receiver& r, quint64 stamp)
{
    auto* key = new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    key->setTimestamp(stamp);
    QCoreApplication::postEvent(&r, key);
}

// The stamps read on a clock set by hand; the mapped clock again afterwards.
class StampedInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::inputstamps::setClock([this] { return clock; });
    }
    void TearDown() override { platform::inputstamps::setClock({}); }
    quint64 clock = 100;
};

TEST_F(StampedInput, InputMadeDuringACommandButDeliveredAfterItIsDropped)
{
    Receiver r;
    {
        BusyGuard busy;
        clock = 180;
    }
    postKeyStamped(r, 170); // typed ahead while the command ran
    postKeyStamped(r, 180);
    platform::pumpMessages();
    EXPECT_EQ(r.input, 0);
    postKeyStamped(r, 181); // made after it ended
    postKeyStamped(r, 0); // an event no window system stamped
    platform::pumpMessages();
    EXPECT_EQ(r.input, 2);
}

TEST_F(StampedInput, APauseTakesOnlyInputMadeOnceItBegan)
{
    Receiver r;
    BusyGuard busy;
    clock = 300;
    BusyPause pause;
    postKeyStamped(r, 250); // typed before the box came up
    postKeyStamped(r, 301);
    platform::pumpMessages();
    EXPECT_EQ(r.input, 1);
}

} // namespace
