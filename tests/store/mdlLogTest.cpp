/*
 * Tests for the application log and the scan statistics file. WriteLog appends each entry to a
 * file named after the clock's day under the Log folder, or to a file the caller names, and can
 * also show a box once the entry is written. WriteScanStatistics appends CSV rows and writes the
 * header only when the file is new or empty. Each test starts from the same fixed clock, and the
 * file-system fault seam makes writes fail; no failure may reach the caller.
 */
#include "store/mdlLog.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The clock every test starts from; the expected timestamps and the day file name all derive from
// it.
const QDateTime kTime(QDate(2024, 3, 5), QTime(14, 7, 9));

class LogTest : public ::testing::Test {
protected:
    // Fixing the clock makes timestamps exact; advance counts milliseconds, so advance(1000) turns
    // 14:07:09 into 14:07:10.
    void SetUp() override { platform::clock::setFixed(kTime); }
    testenv::TestEnv env;
};

TEST_F(LogTest, FirstEntryCreatesTheDayFileAndLaterOnesGoBelow)
{
    // The Log folder does not exist yet, so the first WriteLog has to create it as well as the day
    // file.
    ASSERT_FALSE(QFileInfo::exists(env.path("Log")));
    mdlLog::WriteLog(QStringLiteral("第一"), QStringLiteral("Document"));
    platform::clock::advance(1000);
    mdlLog::WriteLog(QStringLiteral("second"), QStringLiteral("ImageView"));
    // Each entry is the timestamp to the second, the fixed tag, the source, a colon, the message
    // and two CRLFs, all in UTF-8.
    const QByteArray expected
        = QStringLiteral("2024-03-05 14:07:09 【Pindrel】Tessaroll - Document:第一\r\n\r\n"
                         "2024-03-05 14:07:10 【Pindrel】Tessaroll - ImageView:second\r\n\r\n")
              .toUtf8();
    EXPECT_EQ(testenv::readBytes(env.path("Log/20240305.log")), expected);
    // Without the third argument no box is shown.
    EXPECT_TRUE(env.prompts().calls().empty());
}

TEST_F(LogTest, NextDayGoesToANewFile)
{
    mdlLog::WriteLog("a", "s");
    // The file name comes from the clock's date, so moving the clock one day on starts a second
    // file instead of appending.
    platform::clock::setFixed(kTime.addDays(1));
    mdlLog::WriteLog("b", "s");
    EXPECT_EQ(QDir(env.path("Log")).entryList(QDir::Files), QStringList({ "20240305.log", "20240306.log" }));
}

TEST_F(LogTest, BoxComesAfterTheEntryIsWritten)
{
    // With true, a Critical box is shown whose title is the source and whose text is the message,
    // and the entry still reaches the file.
    mdlLog::WriteLog(QStringLiteral("选择页失败"), QStringLiteral("ImageView"), true);
    ASSERT_EQ(env.prompts().calls().size(), 1u);
    const auto& b = env.prompts().calls()[0];
    EXPECT_EQ(b.icon, platform::Icon::Critical);
    EXPECT_EQ(b.title, QStringLiteral("ImageView"));
    EXPECT_EQ(b.text, QStringLiteral("选择页失败"));
    EXPECT_TRUE(
        QString::fromUtf8(testenv::readBytes(env.path("Log/20240305.log"))).contains("ImageView:选择页失败"));
}

TEST_F(LogTest, GivenLogFileIsUsedAndFailuresNeverReachTheCaller)
{
    // A given file takes the entry instead of the day file, yet the Log folder is still created.
    mdlLog::WriteLog("x", "s", false, env.path("mine.log"));
    EXPECT_EQ(testenv::readBytes(env.path("mine.log")),
        QStringLiteral("2024-03-05 14:07:09 【Pindrel】Tessaroll - s:x\r\n\r\n").toUtf8());
    EXPECT_TRUE(QFileInfo(env.path("Log")).isDir());
    // With writes and folder creation failing, both calls must return normally and leave no
    // statistics file behind.
    platform::fs::failAlways(platform::fs::Op::Write);
    platform::fs::failAlways(platform::fs::Op::MakeDir);
    mdlLog::WriteLog("lost", "s");
    mdlLog::WriteScanStatistics(env.path("s.csv"), "b", 1);
    EXPECT_FALSE(QFileInfo::exists(env.path("s.csv")));
}

TEST_F(LogTest, StatisticsHeaderOnlyOnANewFile)
{
    const QString f = env.path("扫描工作量统计.csv");
    mdlLog::WriteScanStatistics(f, QStringLiteral("批次1"), 120);
    platform::clock::advance(60000);
    // The second call appends a row with no header, and large counts such as 70000 are written
    // plainly.
    mdlLog::WriteScanStatistics(f, QStringLiteral("b2"), 70000);
    EXPECT_EQ(testenv::readBytes(f),
        QStringLiteral("扫描日期,档案包,总页数\r\n"
                       "2024-03-05 14:07:09,批次1,120\r\n"
                       "2024-03-05 14:08:09,b2,70000\r\n")
            .toUtf8());
}

struct QuoteCase {
    const char* what;
    const char* batch;
    const char* field;
};

class StatisticsQuoting : public LogTest, public ::testing::WithParamInterface<QuoteCase> { };

TEST_P(StatisticsQuoting, QuotesOnlyFieldsThatNeedIt)
{
    const QString f = env.path("s.csv");
    mdlLog::WriteScanStatistics(f, QString::fromUtf8(GetParam().batch), 3);
    // Only the last row is compared, so the header does not matter here.
    const QByteArray row = QByteArray("2024-03-05 14:07:09,") + GetParam().field + ",3\r\n";
    EXPECT_TRUE(testenv::readBytes(f).endsWith(row)) << GetParam().what;
}

// Fields holding a comma, quote, LF or CR are wrapped in quotes with inner quotes doubled, so a"b
// becomes "a""b"; spaces alone leave a field bare.
INSTANTIATE_TEST_SUITE_P(Cases, StatisticsQuoting,
    ::testing::Values(QuoteCase { "plain", "b1", "b1" }, QuoteCase { "blank_kept", " b 1 ", " b 1 " },
        QuoteCase { "comma", "a,b", "\"a,b\"" }, QuoteCase { "quote", "a\"b", "\"a\"\"b\"" },
        QuoteCase { "line_feed", "a\nb", "\"a\nb\"" }, QuoteCase { "carriage_return", "a\rb", "\"a\rb\"" }),
    testenv::rowsNamedBy(&QuoteCase::what));

TEST_F(LogTest, FailedStatisticsWriteIsLogged)
{
    // The message of the injected write fault has to show up in the day log.
    platform::fs::injectFault(platform::fs::Op::Write, 1, "disk full");
    mdlLog::WriteScanStatistics(env.path("s.csv"), "b", 1);
    EXPECT_TRUE(QString::fromUtf8(testenv::readBytes(env.path("Log/20240305.log"))).contains("disk full"));
}

// Every later row would lack its header after an append that a crash or a
// full disk cut short, so an empty file gets the header again.
TEST_F(LogTest, AnEmptyStatisticsFileGetsItsHeader)
{
    const QString f = env.path("s.csv");
    testenv::writeBytes(f, QByteArray());
    mdlLog::WriteScanStatistics(f, "b", 3);
    EXPECT_EQ(testenv::readBytes(f),
        QStringLiteral("扫描日期,档案包,总页数\r\n2024-03-05 14:07:09,b,3\r\n").toUtf8());
}

// However every write fails, what the program logs about it still arrives.
TEST_F(LogTest, FailingWritesDoNotSilenceTheLog)
{
    // Write, flush and close all fail, yet the error line must still be found in the day log.
    for (const auto op : { platform::fs::Op::Write, platform::fs::Op::Flush, platform::fs::Op::Close })
        platform::fs::failAlways(op, "disk full");
    mdlLog::WriteScanStatistics(env.path("s.csv"), "b", 1);
    EXPECT_FALSE(QFileInfo::exists(env.path("s.csv")));
    EXPECT_TRUE(QString::fromUtf8(testenv::readBytes(env.path("Log/20240305.log")))
                    .contains("WriteScanStatistics-Err:disk full"));
}

} // namespace
