// The scripted source that the workspace tests scan from.
#include "scanner/FakePageSource.h"

#include <gtest/gtest.h>

using scanner::AcquireOutcome;
using scanner::FakePageSource;
namespace cap = scanner::cap;

namespace {

// Page i is (10 + i) pixels wide, so order and identity show in the width.
FakePageSource withPages(int n)
{
    // Page widths run 10, 11, 12 and so on, so each delivered page can be identified.
    FakePageSource f;
    for (int i = 0; i < n; ++i)
        f.addPage(imaging::PixHandle::create(10 + i, 8, 8));
    return f;
}

// Collects each delivered page's width. The callback returns false once stopAfter pages have
// arrived, which asks the source to stop; a negative stopAfter takes every page. The outcome is
// copied out only when out is given.
std::vector<int> widths(FakePageSource& f, AcquireOutcome* out = nullptr, int stopAfter = -1)
{
    std::vector<int> w;
    const AcquireOutcome o = f.acquire([&](imaging::PixHandle p) {
        w.push_back(p.width());
        return stopAfter < 0 || static_cast<int>(w.size()) < stopAfter;
    });
    if (out)
        *out = o;
    return w;
}

} // namespace

TEST(FakePageSource, DeliversItsPagesInOrderAtEveryAcquisition)
{
    FakePageSource f = withPages(3);
    ASSERT_TRUE(f.open());
    AcquireOutcome out;
    EXPECT_EQ(widths(f, &out), (std::vector<int> { 10, 11, 12 }));
    EXPECT_EQ(out.end, AcquireOutcome::End::NoMorePages);
    EXPECT_EQ(out.pagesDelivered, 3);
    // A second acquire delivers the same three pages, so acquiring does not use up the script.
    EXPECT_EQ(widths(f), (std::vector<int> { 10, 11, 12 })) << "the script's pages are copies";
}

TEST(FakePageSource, FailsAfterPageKWithItsStatusText)
{
    FakePageSource f = withPages(5);
    // After 3 of 5 pages the source fails with the given text, and the 3 pages already delivered
    // are still counted.
    f.failAfter(3, QStringLiteral("Document feeder jammed"));
    ASSERT_TRUE(f.open());
    AcquireOutcome out;
    EXPECT_EQ(widths(f, &out), (std::vector<int> { 10, 11, 12 }));
    EXPECT_EQ(out.end, AcquireOutcome::End::Failed);
    EXPECT_EQ(out.statusText, QStringLiteral("Document feeder jammed"));
    EXPECT_EQ(out.pagesDelivered, 3);

    FakePageSource last = withPages(2);
    // Failing after the last page (2 of 2) still ends as Failed rather than NoMorePages.
    last.failAfter(2, QStringLiteral("Scanner cover is open"));
    ASSERT_TRUE(last.open());
    EXPECT_EQ(widths(last, &out).size(), 2u);
    EXPECT_EQ(out.end, AcquireOutcome::End::Failed);
}

TEST(FakePageSource, CallbackStopsTheAcquisition)
{
    FakePageSource f = withPages(4);
    ASSERT_TRUE(f.open());
    AcquireOutcome out;
    // The callback returns false on the 2nd page, so the outcome is Cancelled with 2 pages
    // delivered.
    EXPECT_EQ(widths(f, &out, 2).size(), 2u);
    EXPECT_EQ(out.end, AcquireOutcome::End::Cancelled);
    EXPECT_EQ(out.pagesDelivered, 2);
}

TEST(FakePageSource, DuplexIsAcceptedOnlyWithADuplexUnit)
{
    FakePageSource f;
    ASSERT_TRUE(f.open());
    // Without a duplex unit the request is refused and a reason is left in lastError.
    EXPECT_FALSE(f.setCapability(cap::Duplex, 1));
    EXPECT_FALSE(f.lastError().isEmpty());
    EXPECT_FALSE(f.duplexOn());
    f.setDuplexSupported(true);
    EXPECT_TRUE(f.setCapability(cap::Duplex, 1));
    EXPECT_TRUE(f.duplexOn());
    EXPECT_TRUE(f.setCapability(cap::Duplex, 0));
    EXPECT_FALSE(f.duplexOn());
}

TEST(FakePageSource, CapabilitiesNeedAnOpenSourceAndCanBeRefused)
{
    FakePageSource f;
    // Every capability is refused until the source is opened.
    EXPECT_FALSE(f.setCapability(cap::XResolution, 200));
    ASSERT_TRUE(f.open());
    EXPECT_TRUE(f.setCapability(cap::XResolution, 200));
    EXPECT_TRUE(f.setCapability(cap::PixelType, 2));
    // An unknown capability id such as 99 is refused.
    EXPECT_FALSE(f.setCapability(99, 1));
    f.refuseCapability(cap::YResolution);
    EXPECT_FALSE(f.setCapability(cap::YResolution, 200));
    // Only accepted settings are kept: the refused YResolution and id 99 are absent.
    EXPECT_EQ(f.capabilities(), (std::map<int, double> { { cap::XResolution, 200 }, { cap::PixelType, 2 } }));
}

TEST(FakePageSource, RecordsCallsInOrder)
{
    FakePageSource f = withPages(1);
    f.setShowUI(true);
    ASSERT_TRUE(f.open());
    f.setCapability(cap::Duplex, 1);
    f.setCapability(cap::XResolution, 200);
    f.setAcquisitionSettings(4, false);
    f.acquire({});
    f.close();
    // The options dialog is logged after "acquire", so it runs inside the acquisition because
    // show-UI is on. Capabilities are logged by id, here Duplex as 24 and XResolution as 11.
    EXPECT_EQ(f.calls(),
        (QStringList { "setShowUI(true)", "open", "setCapability(24,1)", "setCapability(11,200)",
            "setAcquisitionSettings(4,false)", "acquire", "optionsDialog", "close" }));
    // These read back the two arguments last given to setAcquisitionSettings.
    EXPECT_EQ(f.acquisitionFirst(), 4);
    EXPECT_FALSE(f.acquisitionSecond());
}

TEST(FakePageSource, NoDeviceOrAFailingOpenRefusesToScan)
{
    // With an empty device list and -1 current, open fails and row 0 has no name.
    FakePageSource none({}, -1);
    EXPECT_EQ(none.currentDevice(), -1);
    EXPECT_FALSE(none.open());
    EXPECT_EQ(none.sourceName(0), QString());

    FakePageSource broken;
    // A failed open leaves the source closed, and acquiring afterwards fails.
    broken.setOpenFails(true);
    EXPECT_FALSE(broken.open());
    EXPECT_FALSE(broken.isOpen());
    EXPECT_EQ(broken.acquire({}).end, AcquireOutcome::End::Failed);
    // The default device still has a name even though opening it fails.
    EXPECT_EQ(broken.sourceName(0), QStringLiteral("Tessaroll Fake Scanner"));
}

TEST(FakePageSource, OptionsDialogCanCancelAndChangeOptions)
{
    FakePageSource f = withPages(2);
    scanner::DeviceOption source;
    source.name = QStringLiteral("source");
    source.choices = QStringList { QStringLiteral("Flatbed"), QStringLiteral("ADF") };
    source.value = QStringLiteral("ADF");
    f.setMainOptions({ source });
    f.setOptionsDialog([](scanner::PageSource& s) { return s.setOption("source", "Flatbed"); });
    f.setShowUI(true);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(widths(f).size(), 2u);
    EXPECT_EQ(f.mainOptions().front().value, QStringLiteral("Flatbed"));
    // A value that is not among the option's choices is refused.
    EXPECT_FALSE(f.setOption("source", "Glass"));

    // A dialog that returns false cancels the acquisition before any page is delivered.
    f.setOptionsDialog([](scanner::PageSource&) { return false; });
    AcquireOutcome out;
    EXPECT_TRUE(widths(f, &out).empty());
    EXPECT_EQ(out.end, AcquireOutcome::End::Cancelled);
}
