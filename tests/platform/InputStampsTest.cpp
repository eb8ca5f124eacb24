// The window system's input stamps mapped onto the program's clock, and the
// floor below which input counts as made too early.
#include "platform/InputStamps.h"

#include <gtest/gtest.h>

namespace {

using platform::inputstamps::kRestartLag;
using platform::inputstamps::StampMap;

TEST(InputStamps, NowIsUnknownUntilAStampedEventArrives)
{
    StampMap map;
    EXPECT_EQ(map.now(5000), 0u);
    EXPECT_TRUE(map.observe(700, 5000));
    EXPECT_EQ(map.now(5000), 700u);
    EXPECT_EQ(map.now(5250), 950u) << "the stamp clock runs with the program's";
}

// An event is made before it arrives: a late one says nothing new, a prompt
// one narrows the lag, and now() never runs ahead of the stamp clock.
TEST(InputStamps, ThePromptestEventGivesTheLag)
{
    StampMap map;
    map.observe(1000, 10300); // handed over 300 ms late
    EXPECT_EQ(map.now(10300), 1000u);
    map.observe(1500, 10500); // at once
    EXPECT_EQ(map.now(10500), 1500u);
    map.observe(1600, 11500); // late again
    EXPECT_EQ(map.now(11500), 2500u);
}

TEST(InputStamps, AStampClockThatStartsAgainIsFollowed)
{
    StampMap map;
    map.observe(4294960000u, 20000);
    // The 32-bit milliseconds wrapped: the new stamps are small.
    EXPECT_FALSE(map.observe(100, 27500));
    EXPECT_EQ(map.now(27600), 200u);
    // Late by less than the restart lag is only late.
    EXPECT_TRUE(map.observe(200, 27600 + kRestartLag - 1000));
    EXPECT_EQ(map.now(27700), 300u);
}

TEST(InputStamps, TheFloorDropsWhatWasStampedUntilItWasRaised)
{
    quint64 clock = 100;
    platform::inputstamps::setClock([&clock] { return clock; });
    EXPECT_FALSE(platform::inputstamps::tooEarly(50));
    platform::inputstamps::dropUntilNow();
    clock = 180;
    EXPECT_TRUE(platform::inputstamps::tooEarly(50));
    EXPECT_TRUE(platform::inputstamps::tooEarly(100));
    EXPECT_FALSE(platform::inputstamps::tooEarly(101));
    EXPECT_FALSE(platform::inputstamps::tooEarly(0)) << "an unstamped event is never too early";
    platform::inputstamps::dropUntilNow();
    EXPECT_TRUE(platform::inputstamps::tooEarly(180));
    platform::inputstamps::setClock({});
    EXPECT_FALSE(platform::inputstamps::tooEarly(180)) << "a new clock starts without a floor";
}

} // namespace
