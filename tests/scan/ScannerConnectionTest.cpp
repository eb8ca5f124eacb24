/*
 * Checks how ScannerConnection picks, stores and restores a scanner on top of a FakePageSource.
 * Each test either wraps an existing source or gives the connection a factory that builds one on
 * demand. The fixture points mdlGlobal at the test's application folder, so stored() can read back
 * the backend name written under section SaneScanner, key Device of that ini file. Two of the
 * three devices share one display name, so a lookup by name and a lookup by backend name give
 * different rows.
 */
#include "scan/ScannerConnection.h"

#include "platform/PrivateProfile.h"
#include "scanner/FakePageSource.h"
#include "store/mdlGlobal.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using scanner::DeviceInfo;
using scanner::FakePageSource;

namespace {

// Rows 1 and 2 have the same vendor and model, so they show the same display name and differ only
// by backend name (b:0, b:1). Several tests rely on this to tell a first-of-name lookup from an
// exact one.
const QList<DeviceInfo> kDevices { { QStringLiteral("a:0"), QStringLiteral("Acme"), QStringLiteral("One"),
                                       {} },
    { QStringLiteral("b:0"), QStringLiteral("Acme"), QStringLiteral("Two"), {} },
    { QStringLiteral("b:1"), QStringLiteral("Acme"), QStringLiteral("Two"), {} } };

class ScannerConnectionTest : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so env already exists here and
    // IniFilePath ends up inside its temporary folder.
    ScannerConnectionTest() { mdlGlobal::InitGlobalVariable(env.appFolder()); }
    QString stored() const
    {
        // The default is empty, so a test in which nothing was saved sees an empty string.
        return platform::ini::readString(
            mdlGlobal::IniFilePath, QStringLiteral("SaneScanner"), QStringLiteral("Device"), QString());
    }
    testenv::TestEnv env;
};

} // namespace

TEST_F(ScannerConnectionTest, TheChosenDeviceBecomesCurrentAndIsKept)
{
    FakePageSource source(kDevices, 0);
    ScannerConnection c(source);
    c.setSourceDialog([](const QList<DeviceInfo>& list, int current) {
        EXPECT_EQ(list.size(), 3);
        EXPECT_EQ(current, 0);
        return 2;
    });
    c.chooseSource();
    EXPECT_EQ(source.currentDevice(), 2);
    // The backend name is kept rather than the display name, so the exact device can be found
    // again later.
    EXPECT_EQ(stored(), QStringLiteral("b:1"));
    EXPECT_EQ(c.ScannerName(), QStringLiteral("Acme Two"));
    EXPECT_TRUE(source.isOpen());

    // The next start finds the same device, not the first of that name.
    ScannerConnection c2([]() -> std::unique_ptr<scanner::PageSource> {
        return std::make_unique<FakePageSource>(kDevices, -1);
    });
    // Only the display name is passed here. The expected row is 2, not 1, because the backend name
    // kept by the first connection is still in the ini file.
    c2.restoreDevice(QStringLiteral("Acme Two"));
    EXPECT_EQ(c2.source().currentDevice(), 2);
}

TEST_F(ScannerConnectionTest, ACancelledChoiceChangesNothing)
{
    FakePageSource source(kDevices, 1);
    ScannerConnection c(source);
    // An answer of -1 means no choice was made, so the device, the ini entry and the name must
    // stay as they were.
    c.setSourceDialog([](const QList<DeviceInfo>&, int) { return -1; });
    c.chooseSource();
    EXPECT_EQ(source.currentDevice(), 1);
    EXPECT_EQ(stored(), QString());
    EXPECT_EQ(c.ScannerName(), QStringLiteral("Acme Two"));
}

TEST_F(ScannerConnectionTest, WithoutADeviceTheNameIsEmpty)
{
    FakePageSource source(QList<DeviceInfo> {}, -1);
    ScannerConnection c(source);
    EXPECT_EQ(c.ScannerName(), QString());
    // With an empty device list, restoring a name leaves no device current.
    c.restoreDevice(QStringLiteral("Acme One"));
    EXPECT_EQ(c.source().currentDevice(), -1);
}

TEST_F(ScannerConnectionTest, AStoredNameFindsTheFirstDeviceOfThatName)
{
    // The factory yields a source with no current device (-1) and nothing is stored, so the name
    // alone decides: row 1, the first of the two rows with that name.
    ScannerConnection c([]() -> std::unique_ptr<scanner::PageSource> {
        return std::make_unique<FakePageSource>(kDevices, -1);
    });
    c.restoreDevice(QStringLiteral("Acme Two"));
    EXPECT_EQ(c.source().currentDevice(), 1);
    EXPECT_EQ(c.ScannerName(), QStringLiteral("Acme Two"));
}

TEST_F(ScannerConnectionTest, ClosingBeforeAnyUseStartsNoScanner)
{
    bool made = false;
    ScannerConnection c([&]() -> std::unique_ptr<scanner::PageSource> {
        made = true;
        return std::make_unique<FakePageSource>();
    });
    // Closing a connection whose factory never ran must not run it just to close, so made stays
    // false.
    c.CloseScan();
    EXPECT_FALSE(made);
}
