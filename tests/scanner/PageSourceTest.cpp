// What every page source shares: device names as the operator sees them,
// devices found by name, the device chosen at start, and the options dialog
// run before an acquisition.
#include "scanner/PageSource.h"

#include "scanner/FakePageSource.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

using scanner::AcquireOutcome;
using scanner::DeviceInfo;
using scanner::FakePageSource;

namespace {

struct NameCase {
    const char* name;
    const char* vendor;
    const char* model;
    const char* shown;
};

class DeviceName : public ::testing::TestWithParam<NameCase> { };

TEST_P(DeviceName, IsVendorAndModel)
{
    // The fourth field does not take part in the display name.
    const DeviceInfo d { "x:0", GetParam().vendor, GetParam().model, "flatbed scanner" };
    EXPECT_EQ(d.displayName(), QString::fromUtf8(GetParam().shown));
}

// The display name is vendor and model joined by a space. There is no stray space when either part
// is empty, and the name is empty when both are.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceName,
    ::testing::Values(NameCase { "Both", "Acme", "One", "Acme One" },
        NameCase { "ModelOnly", "", "One", "One" }, NameCase { "VendorOnly", "Acme", "", "Acme" },
        NameCase { "Neither", "", "", "" }),
    testenv::rowsNamedBy(&NameCase::name));

} // namespace

TEST(PageSource, DevicesAreFoundByTheirBackendNameOrTheNameShown)
{
    const QList<DeviceInfo> list { { "a:0", "Acme", "One", "" }, { "b:0", "Acme", "Two", "" },
        { "b:1", "Acme", "Two", "" } };
    FakePageSource f(list, 0);
    // sourceName takes a row and returns its display name. Rows outside 0..2 give an empty string.
    EXPECT_EQ(f.sourceName(1), QStringLiteral("Acme Two"));
    EXPECT_EQ(f.sourceName(3), QString());
    EXPECT_EQ(f.sourceName(-1), QString());
    // findDevice matches the backend name exactly, so "b:1" is row 2 and a display name finds
    // nothing.
    EXPECT_EQ(f.findDevice(QStringLiteral("b:1")), 2);
    EXPECT_EQ(f.findDevice(QStringLiteral("Acme Two")), -1) << "the backend name, not the name shown";
    EXPECT_EQ(f.findDevice(QString()), -1);
    // Rows 1 and 2 share this display name, so the first, row 1, is returned. The comparison is
    // case-sensitive.
    EXPECT_EQ(f.findDeviceByDisplayName(QStringLiteral("Acme Two")), 1) << "the first of that name";
    EXPECT_EQ(f.findDeviceByDisplayName(QStringLiteral("b:0")), -1);
    EXPECT_EQ(f.findDeviceByDisplayName(QStringLiteral("acme two")), -1) << "the name as it is spelt";
}

TEST(PageSource, TheOptionsDialogRunsOnlyWhenTheFlagIsSetAndOneIsInstalled)
{
    FakePageSource f;
    f.addPage(imaging::PixHandle::create(10, 8, 8));
    ASSERT_TRUE(f.open());
    int shown = 0;
    // Counts the pages of one acquisition. Each acquire starts the one scripted page again.
    auto pages = [&] {
        int n = 0;
        f.acquire([&](imaging::PixHandle) {
            ++n;
            return true;
        });
        return n;
    };
    f.setShowUI(true);
    // The flag alone, with no dialog installed, scans as if the flag were unset.
    EXPECT_EQ(pages(), 1) << "the flag without a dialog scans as without the flag";
    f.setOptionsDialog([&](scanner::PageSource&) {
        ++shown;
        return true;
    });
    f.setShowUI(false);
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(shown, 0) << "a dialog is not shown without the flag";
    f.setShowUI(true);
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(shown, 1);
}

TEST(PageSource, StartDeviceIsTheStoredOneElseTheFirstOfTheStoredName)
{
    using scanner::DeviceInfo;
    const QList<DeviceInfo> list { { "a:0", "Acme", "One", "" }, { "b:0", "Acme", "Two", "" },
        { "b:1", "Acme", "Two", "" } };
    struct Case {
        // stored is the backend name kept from an earlier run; name is the display name kept with
        // it.
        const char* stored;
        const char* name;
        int expected;
    };
    // "b:1" exists, so row 2 wins even though the name points to row 0. "gone:0" is absent, so the
    // first row named "Acme Two", row 1, is used. When nothing matches the result is -1.
    for (const Case& c : { Case { "b:1", "Acme One", 2 }, Case { "gone:0", "Acme Two", 1 },
             Case { "", "Acme Two", 1 }, Case { "gone:0", "Other", -1 }, Case { "", "", -1 } }) {
        FakePageSource f(list, 0);
        EXPECT_EQ(f.selectStartDevice(c.stored, c.name), c.expected) << c.stored << " / " << c.name;
        // The device chosen also becomes the current one, and -1 leaves no device current.
        EXPECT_EQ(f.currentDevice(), c.expected);
    }
}
