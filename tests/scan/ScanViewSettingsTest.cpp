// The [ScanView] settings as the workspace loads them into its scanner box
// and saves them back.
#include "ScanViewFixture.h"

#include "platform/IniValues.h"
#include "scan/ScanView.h"
#include "scan/ScanViewSettings.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using scantest::kScanButtons;
using scantest::ScanViewTest;

namespace {

// Loading the fixture's untouched settings file writes every [ScanView] key back with its default,
// so afterwards the file holds all eight keys the list names.
TEST_F(ScanViewTest, FreshSettingsFileGainsEveryKeyWithItsDefault)
{
    view.LoadSetting();
    const QString text = ini();
    EXPECT_TRUE(text.contains(QStringLiteral("[ScanView]")));
    for (const char* line : { "ScannerName=", "Pixel=200", "Resolution=1", "Duplex=1", "ShowScanner=1",
             "DelBlankPage=0", "BackClear=0", "AutoDeskew=0" })
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    // The index comparison checks order as well as presence: ScannerName is written before
    // AutoDeskew, and ModifyPageExe is never among the keys written.
    EXPECT_LT(text.indexOf(QLatin1String("ScannerName=")), text.indexOf(QLatin1String("AutoDeskew=")));
    EXPECT_FALSE(text.contains(QLatin1String("ModifyPageExe")));
    // The Duplex=1 default reaches the shared static flag, and ShowScanner=1 ticks the driver
    // dialog box.
    EXPECT_EQ(ScanView::ScanDuplex, 1);
    EXPECT_TRUE(child<QCheckBox>("chkShowScanDlg")->isChecked());

    // No scanner known: the label says so in red and no scan button works.
    view.setShowScanProfile(true);
    auto* label = child<QLabel>("lblCurrentScannerName");
    EXPECT_EQ(label->text(), QStringLiteral("默认选择的扫描仪不可用!"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    for (const char* b : kScanButtons)
        EXPECT_FALSE(enabled(b)) << b;
}

// One row of the tick-box table: the same value is written to all four box keys, and ticked says
// whether every box must end up checked.
struct CheckCase {
    const char* what;
    const char* value;
    bool ticked;
};

// Makes gtest print a failing row by its raw value instead of the struct's bytes.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.value;
}

class ScanViewCheckBoxTest : public ScanViewTest, public ::testing::WithParamInterface<CheckCase> { };

// Only "1" and "1" in double quotes tick a box; "2", "11", "yes" and "0" all leave it clear, so
// any non-zero number is not enough.
TEST_P(ScanViewCheckBoxTest, OnlyExactlyOneTicksABox)
{
    const QByteArray v = GetParam().value;
    // The bytes are written raw so the quotes in the quoted row reach LoadSetting unchanged.
    testenv::writeBytes(mdlGlobal::IniFilePath,
        "[ScanView]\r\nShowScanner=" + v + "\r\nDelBlankPage=" + v + "\r\nBackClear=" + v
            + "\r\nAutoDeskew=" + v + "\r\n");
    view.LoadSetting();
    for (const char* box : { "chkShowScanDlg", "chkDeleteBlankPage", "chkBackClear", "chkAutoDeskew" })
        EXPECT_EQ(child<QCheckBox>(box)->isChecked(), GetParam().ticked) << box;
}

INSTANTIATE_TEST_SUITE_P(Values, ScanViewCheckBoxTest,
    ::testing::Values(CheckCase { "one", "1", true }, CheckCase { "nought", "0", false },
        CheckCase { "two", "2", false }, CheckCase { "yes", "yes", false },
        CheckCase { "eleven", "11", false }, CheckCase { "one in quotes", "\"1\"", true }),
    testenv::rowsNamedBy(&CheckCase::what));

// value is nullopt for each text that wholeNumber must reject.
struct NumberCase {
    const char* what;
    const char* text;
    std::optional<int> value;
};

// Quotes the text so the empty and blank-padded rows stay visible in failure output.
void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ScanViewNumberTest : public ::testing::TestWithParam<NumberCase> { };

// wholeNumber trims blanks, takes one leading sign, rounds halves to the even neighbour and
// rejects anything that ends outside -32768..32767.
TEST_P(ScanViewNumberTest, WholeNumbersAreSixteenBitRoundedHalfToEven)
{
    EXPECT_EQ(platform::ini::wholeNumber(QString::fromUtf8(GetParam().text)), GetParam().value)
        << GetParam().text;
}

// Worked rows: "2.5" rounds to 2 and "3.5" to 4; "32767.5" rounds to the even 32768, one past the
// largest, so it yields nullopt rather than 32767. Exponents, trailing letters and a blank after
// the sign are rejected outright.
INSTANTIATE_TEST_SUITE_P(Texts, ScanViewNumberTest,
    ::testing::Values(NumberCase { "plain", "200", 200 }, NumberCase { "blanks round it", " 12 ", 12 },
        NumberCase { "negative", "-5", -5 }, NumberCase { "plus sign", "+7", 7 },
        NumberCase { "half rounds down to even", "2.5", 2 },
        NumberCase { "half rounds up to even", "3.5", 4 },
        NumberCase { "half without a leading digit", ".5", 0 }, NumberCase { "largest", "32767", 32767 },
        NumberCase { "smallest", "-32768", -32768 },
        NumberCase { "one past the largest", "32768", std::nullopt },
        NumberCase { "rounds past the largest", "32767.5", std::nullopt },
        NumberCase { "letters", "abc", std::nullopt },
        NumberCase { "digits then letters", "12abc", std::nullopt }, NumberCase { "empty", "", std::nullopt },
        NumberCase { "exponent", "1e3", std::nullopt },
        NumberCase { "blank after the sign", "- 1", std::nullopt }),
    testenv::rowsNamedBy(&NumberCase::what));

// Two bad numbers, Pixel=x and Duplex=abc, are each logged under their key and replaced by the
// default, while the valid keys after them still load.
TEST_F(ScanViewTest, ABadNumberFallsBackIsLoggedAndTheRestStillLoads)
{
    testenv::writeBytes(mdlGlobal::IniFilePath,
        "[ScanView]\r\nScannerName=Fujitsu fi-7160\r\nPixel=x\r\n"
        "Resolution=1\r\nDuplex=abc\r\nShowScanner=0\r\n"
        "DelBlankPage=1\r\nBackClear=1\r\nAutoDeskew=1\r\n");
    // Starting the flag at 0 makes the later expectation of 1 prove that Duplex fell back to its
    // default instead of keeping the old value.
    ScanView::ScanDuplex = 0;
    view.LoadSetting();
    EXPECT_EQ(ScanView::ScanDuplex, 1);
    EXPECT_EQ(child<QLabel>("lblCurrentScannerName")->text(), QStringLiteral("Fujitsu fi-7160"));
    EXPECT_FALSE(child<QCheckBox>("chkShowScanDlg")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkDeleteBlankPage")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkBackClear")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkAutoDeskew")->isChecked());
    const QString l = log();
    EXPECT_TRUE(l.contains(QStringLiteral("LoadSetting-Duplex的值无效"))) << l.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("LoadSetting-Pixel的值无效")));
    // Resolution=1 parses, so no log line names it; the section name also appears in the logged
    // text.
    EXPECT_FALSE(l.contains(QStringLiteral("LoadSetting-Resolution")));
    EXPECT_TRUE(l.contains(QStringLiteral("[ScanView]")));
    // The bad values stay in the file as the operator wrote them.
    EXPECT_TRUE(ini().contains(QStringLiteral("Duplex=abc")));
}

// Only the scanner name and the four boxes are rewritten; Pixel=300, which the save does not
// touch, must survive in the file.
TEST_F(ScanViewTest, SaveWritesTheScannerNameAndTheFourBoxesOnly)
{
    testenv::writeBytes(mdlGlobal::IniFilePath, "[ScanView]\r\nScannerName=GT-9800\r\nPixel=300\r\n");
    view.LoadSetting();
    showPanel();
    ASSERT_TRUE(child<QCheckBox>("chkShowScanDlg")->isChecked());
    ASSERT_FALSE(child<QCheckBox>("chkAutoDeskew")->isChecked());
    // Each click flips a box from its loaded state, ShowScanner from 1 to 0 and AutoDeskew from 0
    // to 1, the two values the save must then show.
    click("chkShowScanDlg");
    click("chkAutoDeskew");
    view.SaveSetting();
    const QString text = ini();
    for (const char* line : { "ScannerName=GT-9800", "ShowScanner=0", "DelBlankPage=0", "BackClear=0",
             "AutoDeskew=1", "Pixel=300" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
}

} // namespace
