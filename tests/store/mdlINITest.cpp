/*
 * Tests the settings-file reader and writer. ReadINI returns the stored value and matches section
 * and key without regard to case. When the key is missing or its value is empty, it writes the
 * default back in place with CRLF line endings and returns it. Values are cut to 1023 bytes, but
 * never inside a UTF-8 character. A file that cannot be read gives an empty string and causes no
 * write.
 */
#include "store/mdlINI.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadINI, MissingKeyWritesTheDefaultBack)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    EXPECT_EQ(mdlINI::ReadINI(f, "ScanView", "Pixel", "1"), QStringLiteral("1"));
    // The file did not exist, so ReadINI creates it holding only the section and the default.
    EXPECT_EQ(testenv::readBytes(f), QByteArray("[ScanView]\r\nPixel=1\r\n"));
}

TEST(ReadINI, EmptyDefaultIsWrittenAsEmptyValue)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    EXPECT_EQ(mdlINI::ReadINI(f, "Commit", "Path", ""), QString());
    EXPECT_EQ(testenv::readBytes(f), QByteArray("[Commit]\r\nPath=\r\n"));
}

TEST(ReadINI, EmptyValueBehavesLikeMissingKey)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    testenv::writeBytes(f, "[ScanView]\r\nPixel=\r\nX=1\r\n");
    EXPECT_EQ(mdlINI::ReadINI(f, "ScanView", "Pixel", "2"), QStringLiteral("2"));
    // The empty value is replaced where it stands, and the other key and the line order are kept.
    EXPECT_EQ(testenv::readBytes(f), QByteArray("[ScanView]\r\nPixel=2\r\nX=1\r\n"));
}

TEST(ReadINI, PresentValueIsReturnedAndNothingWritten)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    testenv::writeBytes(f, "[ScanView]\r\nPixel=5\r\n");
    // The lower-case section and key find the stored ones, and the file keeps its own spelling.
    EXPECT_EQ(mdlINI::ReadINI(f, "scanview", "pixel", "2"), QStringLiteral("5"));
    EXPECT_EQ(testenv::readBytes(f), QByteArray("[ScanView]\r\nPixel=5\r\n"));
}

TEST(ReadINI, CutsAt1023BytesWithoutSplittingACharacter)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    testenv::writeBytes(f, "[A]\r\nascii=" + QByteArray(2000, 'x') + "\r\n");
    EXPECT_EQ(mdlINI::ReadINI(f, "A", "ascii", "d"), QString(1023, QLatin1Char('x')));
    // 1022 ASCII bytes, then a three-byte character that would straddle the cut.
    const QString wide = QString(1022, QLatin1Char('y')) + QStringLiteral("档案");
    testenv::writeBytes(f, "[A]\r\nwide=" + wide.toUtf8() + "\r\n");
    // The value is 1022 bytes plus two three-byte characters, 1028 bytes in all. A cut at 1023
    // would fall one byte into the first character, so that character is dropped whole and 1022
    // bytes remain.
    EXPECT_EQ(mdlINI::ReadINI(f, "A", "wide", "d"), QString(1022, QLatin1Char('y')));
}

TEST(ReadINI, UnreadableFileGivesEmptyAndWritesNothing)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    // Writing a file inside data.ini makes data.ini a folder, so it cannot be opened as a file.
    testenv::writeBytes(f + "/inside", "x"); // data.ini is a folder
    EXPECT_EQ(mdlINI::ReadINI(f, "A", "b", "d"), QString());
    // The default is not written back, and the file inside keeps its single byte.
    EXPECT_EQ(testenv::readBytes(f + "/inside"), QByteArray("x"));
}

TEST(WriteINI, WritesAndReadsBack)
{
    testenv::TestEnv env;
    const QString f = env.path("data.ini");
    mdlINI::WriteINI(f, "BlobRemoval", "Size", "3");
    // The second write replaces the value instead of adding a second key.
    mdlINI::WriteINI(f, "BlobRemoval", "Size", "4");
    EXPECT_EQ(mdlINI::ReadINI(f, "BlobRemoval", "Size", "0"), QStringLiteral("4"));
    EXPECT_EQ(testenv::readBytes(f), QByteArray("[BlobRemoval]\r\nSize=4\r\n"));
}

} // namespace
