/*
 * Checks reading and writing ini files by section and key. readString gives the value, or the
 * default passed in, and can report whether the key was found. writeString changes one line or
 * adds one and leaves every other byte as it was. Each test writes its file into a TestEnv folder
 * and compares the bytes read back, so blanks, comments and line ends are checked as well. Tables
 * cover the reading rules, values holding line breaks, and files with other line ends.
 */
#include "platform/PrivateProfile.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A sample that tests each reading rule. It has a comment line, a padded key, quoted values and a
// commented-out key. Its second spelling "pixel" comes later in the same section, then a blank
// line, a repeat of the section in small letters, and a last line without a line end.
const QByteArray kSample = "; settings\r\n"
                           "[ScanView]\r\n"
                           "  Pixel = 1 \r\n"
                           "Quoted=\"  a b \"\r\n"
                           "Single='x'\r\n"
                           ";Resolution=999\r\n"
                           "Resolution=300\r\n"
                           "pixel=2\r\n"
                           "\r\n"
                           "[scanview]\r\n"
                           "Other=late\r\n"
                           "[Commit]\r\n"
                           "Format=1";

// One row: expected is what readString must return, with "<def>" being the default given when
// nothing is found. found is the flag it must report.
struct ReadCase {
    const char* what;
    const char* section;
    const char* key;
    const char* expected;
    bool found;
};

class IniRead : public ::testing::TestWithParam<ReadCase> { };

TEST_P(IniRead, FollowsThePrivateProfileRules)
{
    testenv::TestEnv env;
    testenv::writeBytes(env.path("data.ini"), kSample);
    bool found = false;
    // found is set through the pointer, so the rows can tell a missing key from one whose value
    // matches the default.
    const QString v = ini::readString(env.path("data.ini"), QString::fromUtf8(GetParam().section),
        QString::fromUtf8(GetParam().key), QStringLiteral("<def>"), &found);
    EXPECT_EQ(v, QString::fromUtf8(GetParam().expected)) << GetParam().what;
    EXPECT_EQ(found, GetParam().found) << GetParam().what;
}

// "PIXEL" in "SCANVIEW" gives 1 and not 2, because the first matching key wins. Quotes go, but the
// blanks inside them stay. "Other" stands only in the repeated "[scanview]", and it is never found
// because the search stays in the first section with that name.
INSTANTIATE_TEST_SUITE_P(Table, IniRead,
    ::testing::Values(ReadCase { "blanks trimmed", "ScanView", "Pixel", "1", true },
        ReadCase { "first key wins, any case", "SCANVIEW", "PIXEL", "1", true },
        ReadCase { "one pair of quotes trimmed", "ScanView", "Quoted", "  a b ", true },
        ReadCase { "single quotes trimmed", "ScanView", "Single", "x", true },
        ReadCase { "comment is not a key", "ScanView", "Resolution", "300", true },
        ReadCase { "later duplicate section never read", "ScanView", "Other", "<def>", false },
        ReadCase { "missing key", "ScanView", "Nope", "<def>", false },
        ReadCase { "missing section", "Nope", "Pixel", "<def>", false },
        ReadCase { "last line without line end", "commit", "format", "1", true }),
    [](const auto& info) { return testenv::caseName(info.param.what); });

TEST(IniRead, MissingFileGivesDefault)
{
    testenv::TestEnv env;
    // A missing file is not an error and gives the default.
    EXPECT_EQ(ini::readString(env.path("none.ini"), "A", "B", "d"), QStringLiteral("d"));
}

TEST(IniRead, FindsTheFileWithoutRegardToCase)
{
    testenv::TestEnv env;
    testenv::writeBytes(env.path("Data.INI"), "[A]\nb=1\n");
    // The file, the section and the key are all matched ignoring case.
    EXPECT_EQ(ini::readString(env.path("data.ini"), "a", "B", "d"), QStringLiteral("1"));
}

TEST(IniWrite, ChangesOnlyItsOwnLine)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    testenv::writeBytes(f, kSample);
    ASSERT_TRUE(ini::writeString(f, "scanview", "PIXEL", "7"));
    QByteArray expected = kSample;
    // The line keeps its leading blanks, its key spelling and the blank before "=", even though
    // "PIXEL" was asked for. Everything after "=" is replaced, including the trailing blank.
    expected.replace("  Pixel = 1 \r\n", "  Pixel =7\r\n");
    EXPECT_EQ(testenv::readBytes(f), expected);
    EXPECT_EQ(ini::readString(f, "ScanView", "Pixel", "d"), QStringLiteral("7"));
}

TEST(IniWrite, AppendsKeyAfterTheLastLineOfItsSection)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    testenv::writeBytes(f, "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(ini::writeString(f, "a", "New", "v"));
    // The new key goes after the section's last key, ahead of the blank line that separates it
    // from "[B]".
    EXPECT_EQ(testenv::readBytes(f), QByteArray("[A]\r\nx=1\r\nNew=v\r\n\r\n[B]\r\ny=2\r\n"));
}

TEST(IniWrite, AppendsSectionWithTheFilesLineEnd)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    testenv::writeBytes(f, "[A]\nx=1");
    ASSERT_TRUE(ini::writeString(f, "C", "k", "合同"));
    EXPECT_EQ(
        testenv::readBytes(f), QByteArray("[A]\nx=1\n[C]\nk=") + QStringLiteral("合同").toUtf8() + "\n");
}

TEST(IniWrite, CreatesTheFileWithoutBom)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    ASSERT_TRUE(ini::writeString(f, "ScanView", "Duplex", "1"));
    // A new file starts directly with the section, with no byte-order mark, and uses CRLF.
    EXPECT_EQ(testenv::readBytes(f), QByteArray("[ScanView]\r\nDuplex=1\r\n"));
}

TEST(IniWrite, FailedWriteLeavesTheFileAsItWas)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    testenv::writeBytes(f, "[A]\r\nx=1\r\n");
    // Makes the file layer's write fail, so writeString's failure path runs.
    fs::injectFault(fs::Op::Write);
    QString error;
    EXPECT_FALSE(ini::writeString(f, "A", "x", "2", &error));
    EXPECT_FALSE(error.isEmpty());
    // The failure comes with an error text, and the file on disk keeps its old bytes.
    EXPECT_EQ(testenv::readBytes(f), QByteArray("[A]\r\nx=1\r\n"));
}

struct LineBreakCase {
    const char* what;
    QString value;
    // Each CR or LF becomes one blank, so a CRLF pair becomes two. A NUL ends the value, and
    // nothing after it is stored.
    const char* stored; // the value as it stands in the file
};

class IniLineBreaks : public ::testing::TestWithParam<LineBreakCase> { };

// A value from outside (a scanner's model name) can hold any character:
// none of them may end its line and add sections or keys of its own.
TEST_P(IniLineBreaks, NeverReachTheFile)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    testenv::writeBytes(f, "[ScanView]\r\nDuplex=1\r\n[Commit]\r\nMode=2\r\n");
    ASSERT_TRUE(ini::writeString(f, "ScanView", "ScannerName", GetParam().value));
    const QByteArray expected = QByteArray("[ScanView]\r\nDuplex=1\r\nScannerName=") + GetParam().stored
        + "\r\n[Commit]\r\nMode=2\r\n";
    EXPECT_EQ(testenv::readBytes(f), expected);
    EXPECT_EQ(ini::readString(f, "Commit", "Mode", "?"), QStringLiteral("2"));
    // "[Evil]" appears only inside the value, so no section of that name can be read.
    EXPECT_EQ(ini::readString(f, "Evil", "Duplex", "none"), QStringLiteral("none"));
    // The key and the section names get the same treatment.
    ASSERT_TRUE(ini::writeString(f, "Scan\nView", "a\r\n[Evil]", "1"));
    EXPECT_EQ(ini::readString(f, "Evil", "Duplex", "none"), QStringLiteral("none"));
    // Exactly two lines are added, the new section and its key, which shows that none of the
    // breaks reached the file.
    EXPECT_EQ(testenv::readBytes(f).count('\n'), expected.count('\n') + 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniLineBreaks,
    ::testing::Values(
        LineBreakCase { "line_feed", QStringLiteral("Fast\n[Evil]\nDuplex=0"), "Fast [Evil] Duplex=0" },
        LineBreakCase { "carriage_return", QStringLiteral("A\rB"), "A B" },
        LineBreakCase { "cr_lf", QStringLiteral("A\r\nB=1"), "A  B=1" },
        LineBreakCase {
            "nul_ends_the_value", QStringLiteral("Model") + QChar(0) + QStringLiteral("\n[Evil]"), "Model" }),
    testenv::rowsNamedBy(&LineBreakCase::what));

struct LineEndCase {
    const char* what;
    const char* end; // between every two lines
};

class IniLineEnds : public ::testing::TestWithParam<LineEndCase> { };

// A file edited on another system: LF, CR or mixed line ends, and a last
// line without one, read as the same keys; a write changes only its value.
TEST_P(IniLineEnds, ReadTheSameKeysAndKeepTheOtherBytes)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    const QByteArray end = GetParam().end;
    // Every line end is the row's, the sections are separated by an empty line, and the last line
    // has no line end.
    const QByteArray text
        = "[ScanView]" + end + "Pixel=1" + end + end + "[Commit]" + end + "Mode=2" + end + "Format=3";
    testenv::writeBytes(f, text);
    EXPECT_EQ(ini::readString(f, "ScanView", "Pixel", "?"), QStringLiteral("1"));
    EXPECT_EQ(ini::readString(f, "Commit", "Mode", "?"), QStringLiteral("2"));
    EXPECT_EQ(ini::readString(f, "Commit", "Format", "?"), QStringLiteral("3"));
    // "Mode" stands only under "[Commit]", so the empty line and that header end "[ScanView]".
    EXPECT_EQ(ini::readString(f, "ScanView", "Mode", "none"), QStringLiteral("none"));
    ASSERT_TRUE(ini::writeString(f, "Commit", "Mode", "7"));
    QByteArray expected = text;
    // Only the value changes, and every line end stays as it was, including the missing one at the
    // end.
    expected.replace("Mode=2", "Mode=7");
    EXPECT_EQ(testenv::readBytes(f), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniLineEnds,
    ::testing::Values(LineEndCase { "line_feed", "\n" }, LineEndCase { "carriage_return", "\r" },
        LineEndCase { "cr_lf", "\r\n" }, LineEndCase { "lf_cr", "\n\r" }),
    testenv::rowsNamedBy(&LineEndCase::what));

} // namespace
