// The SANE source against SANE's own "test" device, through the real
// library: two devices, a flatbed that gives one page, a feeder that gives
// ten and then runs empty, no duplex and no line art.
#include "scanner/SaneSource.h"
#include "support/CaseName.h"
#include "support/SaneTestDevice.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

using scanner::AcquireOutcome;
using scanner::DeviceOption;
using scanner::SaneSource;
namespace cap = scanner::cap;

namespace {

// The test device's name for its document-feeder source, compared against the value of the source
// option.
const QString Feeder = QStringLiteral("Automatic Document Feeder");

class SaneSourceTest : public ::testing::Test {
protected:
    // Every case needs SANE's test backend, so the whole suite stops here when testenv cannot
    // provide it.
    static void SetUpTestSuite() { ASSERT_TRUE(testenv::useSaneTestDevice()); }

    void SetUp() override
    {
        // "test:0" is the first of the two test devices. findDevice gives -1 for a name that is
        // not listed (see ListsBothTestDevicesByVendorAndModel).
        const int index = source.findDevice(QStringLiteral("test:0"));
        ASSERT_GE(index, 0) << "SANE's test device is not listed";
        ASSERT_TRUE(source.setCurrentDevice(index));
        ASSERT_TRUE(source.open()) << source.lastError().toStdString();
        // The test backend keeps option values while the process runs, so
        // every case starts from the same small grey flatbed page.
        setArea(30, 30);
        ASSERT_TRUE(source.setOption(QStringLiteral("source"), QStringLiteral("Flatbed")));
        ASSERT_TRUE(source.setOption(QStringLiteral("mode"), QStringLiteral("Gray")));
        ASSERT_TRUE(source.setOption(QStringLiteral("depth"), QStringLiteral("8")));
        ASSERT_TRUE(source.setOption(QStringLiteral("resolution"), QStringLiteral("50")));
        ASSERT_TRUE(source.setOption(QStringLiteral("test-picture"), QStringLiteral("Grid")));
    }

    // The values are millimetres from the origin. The default 30 × 30 mm at 50 dpi gives about 30
    // × 50 / 25.4 ≈ 59 pixels a side.
    void setArea(double widthMm, double heightMm)
    {
        ASSERT_TRUE(source.setOption(QStringLiteral("tl-x"), QStringLiteral("0")));
        ASSERT_TRUE(source.setOption(QStringLiteral("tl-y"), QStringLiteral("0")));
        ASSERT_TRUE(source.setOption(QStringLiteral("br-x"), QString::number(widthMm)));
        ASSERT_TRUE(source.setOption(QStringLiteral("br-y"), QString::number(heightMm)));
    }

    // A negative stopAfter keeps every page. Otherwise the callback returns false once stopAfter
    // pages are held: with 2, it gives true after page 1 and false after page 2, and acquire then
    // ends as Cancelled.
    AcquireOutcome scan(int stopAfter = -1)
    {
        pages.clear();
        return source.acquire([&](imaging::PixHandle page) {
            pages.push_back(std::move(page));
            return stopAfter < 0 || static_cast<int>(pages.size()) < stopAfter;
        });
    }

    // Expects exactly one page and a NoMorePages end. It returns an empty handle when no page
    // came, so the caller's ASSERT_TRUE(page) fails instead of reading past an empty vector.
    imaging::PixHandle scanOne()
    {
        const AcquireOutcome out = scan();
        EXPECT_EQ(out.end, AcquireOutcome::End::NoMorePages) << out.statusText.toStdString();
        EXPECT_EQ(pages.size(), 1u);
        return pages.empty() ? imaging::PixHandle() : std::move(pages.front());
    }

    SaneSource source;
    // Cleared at the start of each scan, so it holds only the pages of the last acquisition.
    std::vector<imaging::PixHandle> pages;
};

// Pixel (x, y) in millimetres at the given resolution.
std::uint32_t at(const imaging::PixHandle& p, double xMm, double yMm)
{
    // Dots per millimetre are dpi / 25.4, and the x resolution serves both axes because every case
    // scans with equal x and y. At 50 dpi, 15 mm gives 29.5, truncated to pixel 29.
    const double dpmm = p.xResolution() / 25.4;
    return p.pixel(static_cast<int>(xMm * dpmm), static_cast<int>(yMm * dpmm));
}

} // namespace

TEST_F(SaneSourceTest, ListsBothTestDevicesByVendorAndModel)
{
    ASSERT_EQ(source.devices().size(), 2);
    EXPECT_EQ(source.devices()[0].name, QStringLiteral("test:0"));
    EXPECT_EQ(source.devices()[1].name, QStringLiteral("test:1"));
    // sourceName gives the vendor and model. Index 2 is past the two devices and gives an empty
    // string.
    EXPECT_EQ(source.sourceName(0), QStringLiteral("Noname frontend-tester"));
    EXPECT_EQ(source.sourceName(2), QString());
    EXPECT_EQ(source.findDeviceByDisplayName(QStringLiteral("Noname frontend-tester")), 0);
    EXPECT_EQ(source.findDevice(QStringLiteral("test:9")), -1);

    // Listing again keeps the current index and the open state, as the two checks below require.
    source.refreshDevices();
    EXPECT_EQ(source.devices().size(), 2);
    EXPECT_EQ(source.currentDevice(), 0) << "the current device survives a new listing";
    EXPECT_TRUE(source.isOpen());
}

TEST_F(SaneSourceTest, OpenAndCloseAreIdempotent)
{
    // Opening a source that is already open succeeds.
    EXPECT_TRUE(source.open());
    EXPECT_TRUE(source.isOpen());
    source.close();
    source.close();
    EXPECT_FALSE(source.isOpen());
    // Once closed, setCapability fails and leaves a message, and acquire reports Failed without
    // calling its callback.
    EXPECT_FALSE(source.setCapability(cap::Duplex, 0));
    EXPECT_FALSE(source.lastError().isEmpty());
    // An empty callback is passed here, which is possible only because the acquisition fails
    // before any page.
    EXPECT_EQ(source.acquire({}).end, AcquireOutcome::End::Failed);
    EXPECT_TRUE(source.open());
    EXPECT_TRUE(source.open());

    // A fresh source has no current device (-1), so open fails with a message, and close on it is
    // expected to do nothing harmful.
    SaneSource none;
    EXPECT_EQ(none.currentDevice(), -1);
    EXPECT_FALSE(none.open());
    EXPECT_FALSE(none.lastError().isEmpty());
    EXPECT_FALSE(none.setCurrentDevice(5));
    none.close();
}

TEST_F(SaneSourceTest, FlatbedGivesOnePage)
{
    const imaging::PixHandle page = scanOne();
    ASSERT_TRUE(page);
    EXPECT_EQ(page.depth(), 8);
    EXPECT_EQ(page.xResolution(), 50);
    EXPECT_EQ(page.yResolution(), 50);
    // 30 mm at 50 dpi is 59.06 pixels. The tolerance of 1.5 allows the backend to round the area.
    EXPECT_NEAR(page.width(), 30 * 50 / 25.4, 1.5);
    EXPECT_NEAR(page.height(), 30 * 50 / 25.4, 1.5);
    // The grid: a white square at the top left, black to its right.
    EXPECT_EQ(at(page, 5, 5), 255u);
    EXPECT_EQ(at(page, 15, 5), 0u);
    // The diagonal neighbour of the white square is white again.
    EXPECT_EQ(at(page, 15, 15), 255u);
}

TEST_F(SaneSourceTest, SingleSidedSelectsTheFeederWhichGivesTenPagesThenRunsEmpty)
{
    // Asking for single-sided scanning selects the feeder source, which the test device empties
    // after ten pages.
    ASSERT_TRUE(source.setCapability(cap::Duplex, 0)) << source.lastError().toStdString();
    EXPECT_EQ(source.optionValue(QStringLiteral("source")), Feeder);
    const AcquireOutcome out = scan();
    EXPECT_EQ(out.end, AcquireOutcome::End::NoMorePages);
    // A normal end carries no status text.
    EXPECT_EQ(out.statusText, QString());
    EXPECT_EQ(out.pagesDelivered, 10);
    ASSERT_EQ(pages.size(), 10u);
    for (const imaging::PixHandle& p : pages)
        EXPECT_EQ(at(p, 15, 5), 0u);
}

TEST_F(SaneSourceTest, DuplexIsRefusedAndTheFeederScansSingleSided)
{
    // Duplex is refused because the test device has none, but the feeder is still selected, so the
    // scan that follows is single-sided.
    EXPECT_FALSE(source.setCapability(cap::Duplex, 1));
    EXPECT_FALSE(source.lastError().isEmpty());
    EXPECT_EQ(source.optionValue(QStringLiteral("source")), Feeder);
    const AcquireOutcome out = scan();
    EXPECT_EQ(out.end, AcquireOutcome::End::NoMorePages);
    EXPECT_EQ(out.pagesDelivered, 10);
}

TEST_F(SaneSourceTest, PageCallbackStopsTheFeeder)
{
    ASSERT_TRUE(source.setCapability(cap::Duplex, 0));
    // The callback returns false after the second page, so the feeder is stopped with 2 delivered
    // and the end is Cancelled.
    const AcquireOutcome out = scan(2);
    EXPECT_EQ(out.end, AcquireOutcome::End::Cancelled);
    EXPECT_EQ(out.pagesDelivered, 2);
    EXPECT_EQ(pages.size(), 2u);
}

TEST_F(SaneSourceTest, DeviceFailureIsReportedWithItsStatusAndNoPartPage)
{
    ASSERT_TRUE(source.setCapability(cap::Duplex, 0));
    // A page larger than a pipe holds: the test backend's reader thread is
    // then still waiting to write when the scan is cancelled, and stops
    // cleanly there (a reader cancelled as it finishes can hang the backend).
    setArea(100, 100);
    // 100 mm at 150 dpi is about 590 pixels a side, roughly 348,000 bytes in 8-bit grey.
    ASSERT_TRUE(source.setOption(QStringLiteral("resolution"), QStringLiteral("150")));
    // The test backend returns this status from its reads. The outcome is expected to carry SANE's
    // text for it and to deliver no part page.
    ASSERT_TRUE(source.setOption(QStringLiteral("read-return-value"), QStringLiteral("SANE_STATUS_JAMMED")));
    // Runs in the message pump before the first read: time for the reader
    // thread to start and fill the pipe, so it is waiting in a write when
    // the scan is cancelled. That thread lives inside the backend and shows
    // nothing a test can wait on (the pipe is the backend's own), so this
    // stays a fixed pause.
    QTimer::singleShot(0, [] { QThread::msleep(100); });
    const AcquireOutcome out = scan();
    // The backend keeps option values for the life of the process, so the failing read is switched
    // off again before anything can stop this case.
    ASSERT_TRUE(source.setOption(QStringLiteral("read-return-value"), QStringLiteral("Default")));
    EXPECT_EQ(out.end, AcquireOutcome::End::Failed);
    EXPECT_EQ(out.statusText, QStringLiteral("Document feeder jammed"));
    EXPECT_EQ(out.pagesDelivered, 0);
    EXPECT_TRUE(pages.empty());
}

TEST_F(SaneSourceTest, OtherCapabilitiesAndValuesAreRefused)
{
    // 4711 is no known capability, pixel type 3 is past the 0 to 2 that SaneMode uses, and duplex
    // 2 is neither off nor on.
    EXPECT_FALSE(source.setCapability(4711, 1));
    EXPECT_FALSE(source.lastError().isEmpty());
    EXPECT_FALSE(source.setCapability(cap::PixelType, 3));
    EXPECT_FALSE(source.setCapability(cap::Duplex, 2));
    source.setAcquisitionSettings(4, false); // no meaning here; must not disturb the scan
    EXPECT_TRUE(scanOne());
}

TEST_F(SaneSourceTest, MessagesArePumpedWhilePagesArrive)
{
    bool timerRan = false;
    bool ranBeforePage = false;
    // A zero-delay timer fires only when events are processed, and the test runs no loop of its
    // own. timerRan being true at the first page therefore shows that acquire pumped messages
    // before delivering it.
    QTimer::singleShot(0, [&] { timerRan = true; });
    source.acquire([&](imaging::PixHandle) {
        ranBeforePage = timerRan;
        return true;
    });
    EXPECT_TRUE(ranBeforePage);
}

// --- resolution: capabilities 11 and 12 map onto "resolution", 1..1200 in steps of 1 ---

struct ResolutionCase {
    const char* name;
    // The capability value passed, which may fall between steps or outside the range.
    double asked;
    // The integer that the resolution option is expected to show afterwards.
    int expected;
};

class SaneResolution : public SaneSourceTest, public ::testing::WithParamInterface<ResolutionCase> { };

TEST_P(SaneResolution, IsSnappedToTheDevicesRange)
{
    // Both capabilities map onto the single resolution option, which is reset to 50 before each
    // one so that each really makes a change.
    for (int code : { cap::XResolution, cap::YResolution }) {
        ASSERT_TRUE(source.setOption(QStringLiteral("resolution"), QStringLiteral("50")));
        EXPECT_TRUE(source.setCapability(code, GetParam().asked)) << source.lastError().toStdString();
        EXPECT_EQ(source.optionValue(QStringLiteral("resolution")), QString::number(GetParam().expected));
    }
}

// Values are clamped to 1 to 1200 and rounded to the nearest step: 0.2 gives 1, 5000 gives 1200,
// 150.6 gives 151 and 99.4 gives 99.
INSTANTIATE_TEST_SUITE_P(Cases, SaneResolution,
    ::testing::Values(ResolutionCase { "Exact", 200, 200 }, ResolutionCase { "BelowRange", 0.2, 1 },
        ResolutionCase { "AboveRange", 5000, 1200 }, ResolutionCase { "BetweenSteps", 150.6, 151 },
        ResolutionCase { "HalfStepDown", 99.4, 99 }),
    testenv::rowsNamedBy(&ResolutionCase::name));

TEST_F(SaneSourceTest, PageCarriesTheResolutionItWasScannedAt)
{
    ASSERT_TRUE(source.setCapability(cap::XResolution, 72));
    ASSERT_TRUE(source.setCapability(cap::YResolution, 72));
    const imaging::PixHandle page = scanOne();
    ASSERT_TRUE(page);
    EXPECT_EQ(page.xResolution(), 72);
    EXPECT_EQ(page.yResolution(), 72);
    // 30 mm at 72 dpi is about 85 pixels.
    EXPECT_NEAR(page.width(), 30 * 72 / 25.4, 1.5);
}

// --- pixel type: capability 6 ---

struct ModeCase {
    const char* name;
    // Capability value: 0 is line art, 1 is grey and 2 is colour.
    int pixelType;
    int depth;
    // Pixel values expected at the white and black squares of the grid.
    std::uint32_t white;
    std::uint32_t black;
};

class SaneMode : public SaneSourceTest, public ::testing::WithParamInterface<ModeCase> { };

TEST_P(SaneMode, GivesPagesOfItsDepth)
{
    // From a different mode first, so each case really changes something.
    ASSERT_TRUE(source.setCapability(cap::PixelType, GetParam().pixelType == 2 ? 0 : 2));
    ASSERT_TRUE(source.setCapability(cap::PixelType, GetParam().pixelType))
        << source.lastError().toStdString();
    const imaging::PixHandle page = scanOne();
    ASSERT_TRUE(page);
    EXPECT_EQ(page.depth(), GetParam().depth);
    EXPECT_EQ(at(page, 5, 5), GetParam().white);
    EXPECT_EQ(at(page, 15, 5), GetParam().black);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaneMode,
    ::testing::Values(ModeCase { "LineArtIsGreyAtDepthOne", 0, 1, 0u, 1u },
        ModeCase { "Grey", 1, 8, 255u, 0u }, ModeCase { "Colour", 2, 32, 0xFFFFFFu, 0u }),
    testenv::rowsNamedBy(&ModeCase::name));

TEST_F(SaneSourceTest, LineArtRequestLeavesGreyAtDepthOneAndGreyRestoresEightBits)
{
    // A line-art request keeps the mode at Gray and lowers the depth to 1.
    ASSERT_TRUE(source.setCapability(cap::PixelType, 0));
    EXPECT_EQ(source.optionValue(QStringLiteral("mode")), QStringLiteral("Gray"));
    EXPECT_EQ(source.optionValue(QStringLiteral("depth")), QStringLiteral("1"));
    ASSERT_TRUE(source.setCapability(cap::PixelType, 1));
    EXPECT_EQ(source.optionValue(QStringLiteral("depth")), QStringLiteral("8"));
}

// --- every frame format the device can send gives the same picture ---

struct FrameCase {
    const char* name;
    // The mode of both the 8-bit reference scan and the scan under test.
    const char* mode;
    // Options set only between the two scans, to change the layout of the frames the device sends.
    std::vector<std::pair<const char*, const char*>> options;
};

class SaneFrames : public SaneSourceTest, public ::testing::WithParamInterface<FrameCase> { };

TEST_P(SaneFrames, MatchTheEightBitReference)
{
    ASSERT_TRUE(source.setOption(QStringLiteral("mode"), QString::fromLatin1(GetParam().mode)));
    ASSERT_TRUE(source.setOption(QStringLiteral("depth"), QStringLiteral("8")));
    const imaging::PixHandle reference = scanOne();
    ASSERT_TRUE(reference);
    for (const auto& [name, value] : GetParam().options) {
        ASSERT_TRUE(source.setOption(QString::fromLatin1(name), QString::fromLatin1(value)))
            << name << ": " << source.lastError().toStdString();
    }
    const imaging::PixHandle page = scanOne();
    // The backend keeps these values between cases, so they are put back here. Depth needs no
    // reset because SetUp sets it to 8 again.
    for (const auto& [name, value] : GetParam().options) {
        (void)value;
        const QString n = QString::fromLatin1(name);
        if (n == QLatin1String("hand-scanner") || n == QLatin1String("three-pass"))
            source.setOption(n, QStringLiteral("false"));
        if (n == QLatin1String("ppl-loss"))
            source.setOption(n, QStringLiteral("0"));
    }
    // Asserted only after the reset, because a failing ASSERT returns at once and would leave the
    // options set.
    ASSERT_TRUE(page);
    EXPECT_EQ(page.depth(), reference.depth());
    EXPECT_EQ(page.xResolution(), 50);
    ASSERT_GT(page.width(), 0);
    ASSERT_GT(page.height(), 0);
    // Only the overlap of the two pages is compared, so the sizes may differ, but each page must
    // have at least one pixel.
    const int w = std::min(page.width(), reference.width());
    const int h = std::min(page.height(), reference.height());
    int differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            differing += page.pixel(x, y) != reference.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaneFrames,
    ::testing::Values(FrameCase { "Grey16", "Gray", { { "depth", "16" } } },
        FrameCase { "Colour16", "Color", { { "depth", "16" } } },
        FrameCase { "ThreePass", "Color", { { "three-pass", "true" } } },
        FrameCase { "ThreePass16", "Color", { { "three-pass", "true" }, { "depth", "16" } } },
        FrameCase { "UnknownLength", "Gray", { { "hand-scanner", "true" } } },
        FrameCase { "PaddedLines", "Gray", { { "ppl-loss", "7" } } },
        FrameCase { "PaddedColourLines", "Color", { { "ppl-loss", "5" } } }),
    testenv::rowsNamedBy(&FrameCase::name));

TEST_F(SaneSourceTest, OneBitColourBecomesAColourPage)
{
    ASSERT_TRUE(source.setOption(QStringLiteral("mode"), QStringLiteral("Color")));
    ASSERT_TRUE(source.setOption(QStringLiteral("depth"), QStringLiteral("1")));
    const imaging::PixHandle page = scanOne();
    ASSERT_TRUE(page);
    // A 1-bit colour scan becomes a 32-bit page with white at 0xFFFFFF, not a 1-bit page.
    EXPECT_EQ(page.depth(), 32);
    EXPECT_EQ(at(page, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(at(page, 15, 5), 0u);
}

// --- the device's main options, for our own options dialog ---

TEST_F(SaneSourceTest, MainOptionsAreSourceModeAndResolution)
{
    const QList<DeviceOption> options = source.mainOptions();
    // Exactly three options, in the order source, mode, resolution.
    ASSERT_EQ(options.size(), 3);
    EXPECT_EQ(options[0].name, QStringLiteral("source"));
    EXPECT_EQ(options[0].kind, DeviceOption::Kind::Choice);
    EXPECT_EQ(options[0].choices, (QStringList { QStringLiteral("Flatbed"), Feeder }));
    EXPECT_EQ(options[0].value, QStringLiteral("Flatbed"));
    EXPECT_EQ(options[1].name, QStringLiteral("mode"));
    EXPECT_TRUE(options[1].choices.contains(QStringLiteral("Gray")));
    EXPECT_EQ(options[2].name, QStringLiteral("resolution"));
    EXPECT_EQ(options[2].kind, DeviceOption::Kind::Number);
    // The same range and step that the resolution cases clamp to.
    EXPECT_EQ(options[2].minimum, 1);
    EXPECT_EQ(options[2].maximum, 1200);
    EXPECT_EQ(options[2].step, 1);
    EXPECT_EQ(options[2].value, QStringLiteral("50"));
    // setOption refuses a value outside the choices, an unknown option name and a number that does
    // not parse.
    EXPECT_FALSE(source.setOption(QStringLiteral("source"), QStringLiteral("Glass")));
    EXPECT_FALSE(source.setOption(QStringLiteral("no-such-option"), QStringLiteral("1")));
    EXPECT_FALSE(source.setOption(QStringLiteral("resolution"), QStringLiteral("many")));
}

TEST_F(SaneSourceTest, OperatorsChoiceInTheOptionsDialogWinsForThatScan)
{
    int shown = 0;
    // The dialog gets the source as a PageSource, and its result says whether the scan goes on.
    // This one moves back to the flatbed, so only one page comes although the feeder was chosen.
    source.setOptionsDialog([&](scanner::PageSource& s) {
        ++shown;
        return s.setOption(QStringLiteral("source"), QStringLiteral("Flatbed"));
    });
    ASSERT_TRUE(source.setCapability(cap::Duplex, 0));
    source.setShowUI(true);
    EXPECT_EQ(scan().pagesDelivered, 1);
    EXPECT_EQ(shown, 1);

    // As the workspace does, a new scan opens the device afresh: the test
    // device counts its feeder pages from the open.
    source.close();
    ASSERT_TRUE(source.open());
    source.setShowUI(false);
    ASSERT_TRUE(source.setCapability(cap::Duplex, 0));
    // Without the flag the dialog is not called, and the feeder gives its full ten pages.
    EXPECT_EQ(scan().pagesDelivered, 10);
    EXPECT_EQ(shown, 1) << "no dialog without the flag";

    source.setShowUI(true);
    // A dialog that returns false cancels the scan before any page.
    source.setOptionsDialog([](scanner::PageSource&) { return false; });
    const AcquireOutcome out = scan();
    EXPECT_EQ(out.end, AcquireOutcome::End::Cancelled);
    EXPECT_EQ(out.pagesDelivered, 0);
}

// A page callback that throws ends the acquisition, and the device is left
// as after any other end: cancelled, no scan running, ready for the next.
TEST_F(SaneSourceTest, ACallbackThatThrowsLeavesTheDeviceReadyForTheNextScan)
{
    // The callback's exception comes out of acquire.
    EXPECT_THROW(
        source.acquire([](imaging::PixHandle) -> bool { throw std::runtime_error("handler failed"); }),
        std::runtime_error);
    // The source must still take a capability, scan at the new resolution and switch to the second
    // device.
    EXPECT_TRUE(source.setCapability(cap::XResolution, 60)) << source.lastError().toStdString();
    const imaging::PixHandle page = scanOne();
    EXPECT_EQ(page.xResolution(), 60);
    const int other = source.findDevice(QStringLiteral("test:1"));
    ASSERT_GE(other, 0);
    EXPECT_TRUE(source.setCurrentDevice(other)) << source.lastError().toStdString();
}

// The test backend keeps option values from one opening to the next while
// the process runs; restoring puts back the device's settings at its first
// opening (the configured 150 dpi grey), whatever the scans since set.
TEST_F(SaneSourceTest, RestoringPutsBackTheSettingsOfTheFirstOpening)
{
    // Pixel type 2 sets the mode to Color, which the backend still holds after the reopen, as the
    // ASSERT below checks.
    ASSERT_TRUE(source.setCapability(cap::PixelType, 2));
    ASSERT_TRUE(source.setCapability(cap::XResolution, 200));
    source.close();
    ASSERT_TRUE(source.open());
    ASSERT_EQ(source.optionValue(QStringLiteral("mode")), QStringLiteral("Color"));
    EXPECT_TRUE(source.restoreStartSettings()) << source.lastError().toStdString();
    EXPECT_EQ(source.optionValue(QStringLiteral("mode")), QStringLiteral("Gray"));
    // The 150 differs from the 50 that every SetUp sets, so the restored values come from before
    // any case's changes.
    EXPECT_EQ(source.optionValue(QStringLiteral("resolution")), QStringLiteral("150"));
    EXPECT_EQ(source.optionValue(QStringLiteral("source")), QStringLiteral("Flatbed"));
}
