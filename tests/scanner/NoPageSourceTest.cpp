// The page source of a program given none: nothing to choose, and every
// open, setting and acquisition fails with one reason.
#include "scanner/NoPageSource.h"

#include <gtest/gtest.h>

namespace {

using scanner::AcquireOutcome;
using scanner::NoPageSource;

TEST(NoPageSource, HasNoDevicesAndOnlyNoneCanBeChosen)
{
    NoPageSource s;
    s.refreshDevices();
    EXPECT_TRUE(s.devices().isEmpty());
    EXPECT_EQ(s.currentDevice(), -1);
    // -1 is the only choice that succeeds, and it leaves lastError empty. Choosing any row fails
    // with kReason.
    EXPECT_TRUE(s.setCurrentDevice(-1));
    EXPECT_TRUE(s.lastError().isEmpty());
    EXPECT_FALSE(s.setCurrentDevice(0));
    EXPECT_EQ(s.lastError(), NoPageSource::kReason);
    // No device is found, whatever backend name or display name is given.
    EXPECT_EQ(s.selectStartDevice(QStringLiteral("test:0"), QStringLiteral("Acme One")), -1);
    EXPECT_EQ(s.sourceName(0), QString());
}

TEST(NoPageSource, EveryOperationFailsWithTheSameReason)
{
    NoPageSource s;
    EXPECT_FALSE(s.open());
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.lastError(), NoPageSource::kReason);
    EXPECT_FALSE(s.setCapability(scanner::cap::Duplex, 1));
    EXPECT_FALSE(s.restoreStartSettings());
    EXPECT_FALSE(s.setOption(QStringLiteral("source"), QStringLiteral("ADF")));
    EXPECT_TRUE(s.mainOptions().isEmpty());
    // setAcquisitionSettings and close report nothing, and afterwards lastError still holds the
    // same reason.
    s.setAcquisitionSettings(4, false);
    s.close();
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.lastError(), NoPageSource::kReason);
}

TEST(NoPageSource, AnAcquisitionFailsWithoutAPage)
{
    NoPageSource s;
    s.setShowUI(true);
    bool dialog = false;
    // The assignment inside the return records whether the dialog ran. It must not run, since
    // there is no device.
    s.setOptionsDialog([&](scanner::PageSource&) { return dialog = true; });
    int pages = 0;
    // The callback counts pages and must never be called.
    const AcquireOutcome out = s.acquire([&](imaging::PixHandle) { return ++pages > 0; });
    EXPECT_EQ(out.end, AcquireOutcome::End::Failed);
    EXPECT_EQ(out.statusText, NoPageSource::kReason);
    EXPECT_EQ(out.pagesDelivered, 0);
    EXPECT_EQ(pages, 0);
    EXPECT_FALSE(dialog) << "no options dialog for no device";
    EXPECT_EQ(s.lastError(), NoPageSource::kReason);
}

} // namespace
