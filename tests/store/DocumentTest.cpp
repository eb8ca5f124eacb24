/*
 * Tests Document, which loads, edits and saves the page-name list of one document folder: the file
 * Doc.dat, where each name is followed by '$'. Every case gets a fresh TestEnv, points mdlGlobal
 * at a batch b1 inside it and creates the folder D1. Load cases are table-driven and cover broken,
 * cut-off, blank and missing files. Save cases use platform::fs fault injection, a read-only file
 * and a forked child killed at each file step, and require Doc.dat to be present after every step
 * with the old or the new list. Failures are expected in the log read through testenv::logText,
 * never as a prompt.
 */
#include "store/Document.h"
#include "platform/FileSystem.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// An open batch "b1" with the document folder "D1".
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs first because the next line builds the batch path from mdlGlobal::BatchRootPath.
        mdlGlobal::InitGlobalVariable(env.appFolder());
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + "/b1";
        QDir().mkpath(docFolder());
    }
    QString docFolder() const { return mdlGlobal::CurrentBatchPath + "/D1"; }
    QString dataFile() const { return docFolder() + "/Doc.dat"; }
    QString logText() const { return testenv::logText(env); }
    QStringList pages(const Document& d) const
    {
        // Pages are numbered from 1 to PageCount inclusive.
        QStringList l;
        for (int i = 1; i <= d.PageCount(); ++i)
            l << d.GetPage(i);
        return l;
    }

    testenv::TestEnv env;
};

struct LoadCase {
    const char* what;
    std::optional<QByteArray> bytes; // nullopt: no data file
    bool ok;
    QStringList pages;
    const char* logged; // "" when nothing is logged
};

class DocumentLoad : public DocumentTest, public ::testing::WithParamInterface<LoadCase> { };

TEST_P(DocumentLoad, ReadsTheDataFile)
{
    const LoadCase& c = GetParam();
    // With no bytes, no file is written, which gives the missing-file case.
    if (c.bytes)
        testenv::writeBytes(dataFile(), *c.bytes);
    Document d;
    EXPECT_EQ(d.LoadDocument("D1"), c.ok) << c.what;
    EXPECT_EQ(pages(d), c.pages) << c.what;
    // The name asked for is kept even when the load fails.
    EXPECT_EQ(d.DocName(), QStringLiteral("D1"));
    if (*c.logged)
        EXPECT_TRUE(logText().contains(QString::fromUtf8(c.logged))) << c.what << "\n"
                                                                     << logText().toStdString();
    else
        EXPECT_TRUE(logText().isEmpty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentLoad,
    ::testing::Values(LoadCase { "two pages", QByteArray("P1$P2$"), true, { "P1", "P2" }, "" },
        LoadCase { "missing final dollar", QByteArray("P1$P2"), true, { "P1" }, "" },
        LoadCase { "cut inside a character", QByteArray("P1$\xE9\xA1", 5), true, { "P1" }, "" },
        LoadCase { "cut inside a character before a dollar", QByteArray("P1$\xE9\xA1$", 6), true, { "P1" },
            "跳过页" },
        LoadCase { "dollars only", QByteArray("$$"), true, {}, "" },
        LoadCase { "blank pieces skipped", QByteArray("  P1$ $P2$  "), true, { "P1", "P2" }, "" },
        LoadCase { "chinese names", QStringLiteral("页一$页二$").toUtf8(), true, { "页一", "页二" }, "" },
        LoadCase {
            "blanks only", QByteArray("   "), false, {}, "Document:InitDocument-文档名【D1】 数据文件为空" },
        LoadCase { "empty file", QByteArray(""), false, {}, "Document:InitDocument-" },
        LoadCase { "missing file", std::nullopt, false, {},
            "Document:InitDocument-文档名【D1】找不到当前文档的数据文件【Doc.dat】" }),
    [](const auto& info) { return testenv::caseName(info.param.what); });

TEST_F(DocumentTest, FailedLoadOfMissingFileKeepsTheList)
{
    testenv::writeBytes(dataFile(), "A$B$");
    Document d;
    ASSERT_TRUE(d.LoadDocument("D1"));
    // There is no folder "Other", and the failed load keeps the list read before it.
    EXPECT_FALSE(d.LoadDocument("Other"));
    EXPECT_EQ(pages(d), QStringList({ "A", "B" }));
}

TEST_F(DocumentTest, LoadFindsFolderAndFileInAnyCase)
{
    // The folder and the file are both in lower case, but loading "D1" must still find them.
    QDir().rename(docFolder(), mdlGlobal::CurrentBatchPath + "/d1");
    testenv::writeBytes(mdlGlobal::CurrentBatchPath + "/d1/doc.dat", "X$");
    Document d;
    ASSERT_TRUE(d.LoadDocument("D1"));
    EXPECT_EQ(pages(d), QStringList({ "X" }));
}

TEST_F(DocumentTest, SaveWritesExactBytesAndLeavesNoBackup)
{
    testenv::writeBytes(dataFile(), "OLD$");
    Document d;
    ASSERT_TRUE(d.LoadDocument("D1"));
    // Removing OLD and adding two pages must give exactly "P1$P2$" and leave no "Doc.datbak".
    ASSERT_TRUE(d.RemovePage(1));
    ASSERT_TRUE(d.AddPage("P1", -1));
    ASSERT_TRUE(d.AddPage("P2", -1));
    EXPECT_TRUE(d.SaveDocument());
    EXPECT_EQ(testenv::readBytes(dataFile()), QByteArray("P1$P2$"));
    EXPECT_FALSE(QFileInfo::exists(dataFile() + "bak"));
    EXPECT_TRUE(env.prompts().calls().empty());
}

TEST_F(DocumentTest, SaveOfNewDocumentCreatesNoBackup)
{
    Document d;
    ASSERT_TRUE(d.CreateDocument("D1"));
    // A position of -1 appends.
    ASSERT_TRUE(d.AddPage("P0305140709000", -1));
    EXPECT_TRUE(d.SaveDocument());
    EXPECT_EQ(testenv::readBytes(dataFile()), QByteArray("P0305140709000$"));
    EXPECT_FALSE(QFileInfo::exists(dataFile() + "bak"));
    // An empty document is an empty file.
    ASSERT_TRUE(d.RemovePage(1));
    // Saving after the only page is removed writes a zero-byte file.
    EXPECT_TRUE(d.SaveDocument());
    EXPECT_EQ(QFileInfo(dataFile()).size(), 0);
}

// The load trims the blanks at the start of the file: a first name that
// begins with a blank (kept when an empty entry stood before it) keeps it
// through a save and the next load.
TEST_F(DocumentTest, AFirstNameWithALeadingBlankKeepsItThroughASave)
{
    // The empty first piece is skipped, and " `" keeps its leading blank because the blank follows
    // a '$'. Only the reload is checked here, not the bytes.
    testenv::writeBytes(dataFile(), "$ `$P2$");
    Document d;
    ASSERT_TRUE(d.LoadDocument("D1"));
    ASSERT_EQ(pages(d), (QStringList { " `", "P2" }));
    EXPECT_TRUE(d.SaveDocument());
    Document again;
    ASSERT_TRUE(again.LoadDocument("D1"));
    EXPECT_EQ(pages(again), pages(d));
    // Ordinary lists keep their exact bytes.
    ASSERT_TRUE(again.RemovePage(1));
    EXPECT_TRUE(again.SaveDocument());
    EXPECT_EQ(testenv::readBytes(dataFile()), QByteArray("P2$"));
}

TEST_F(DocumentTest, FailedWriteRestoresTheOldFileAndSaysSo)
{
    testenv::writeBytes(dataFile(), "A$B$");
    Document d;
    ASSERT_TRUE(d.LoadDocument("D1"));
    ASSERT_TRUE(d.AddPage("C", -1));
    // The move aside is a rename, the new list is written with Write: fail
    // that one.
    platform::fs::injectFault(platform::fs::Op::Write, 1, "disk full");
    EXPECT_FALSE(d.SaveDocument());
    EXPECT_EQ(testenv::readBytes(dataFile()), QByteArray("A$B$"));
    EXPECT_FALSE(QFileInfo::exists(dataFile() + "bak"));
    EXPECT_TRUE(logText().contains("Document:SaveDocument-disk full"));
}

// A read-only list is kept as it is, as a read-only page file is: the save
// fails and says why, and the file keeps its bytes and its mode.
TEST_F(DocumentTest, AReadOnlyListIsNeverReplaced)
{
    testenv::writeBytes(dataFile(), "A$B$");
    Document d;
    ASSERT_TRUE(d.LoadDocument("D1"));
    ASSERT_TRUE(d.AddPage("C", -1));
    // Clears every write bit, so the file is read-only for owner, group and others.
    ASSERT_TRUE(QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_FALSE(d.SaveDocument());
    EXPECT_EQ(testenv::readBytes(dataFile()), QByteArray("A$B$"));
    // QFileInfo also reports bits for the current user, so the comparison masks down to the nine
    // mode bits.
    const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
        | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(dataFile()).permissions() & modeBits,
        QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_FALSE(QFileInfo::exists(dataFile() + "bak"));
    EXPECT_TRUE(logText().contains(QStringLiteral("Document:SaveDocument-文件只读，拒绝写入：") + dataFile()))
        << logText().toStdString();
    EXPECT_TRUE(env.prompts().calls().empty());
}

TEST_F(DocumentTest, AFailedBackupStillSavesSafely)
{
    testenv::writeBytes(dataFile(), "A$");
    Document d;
    ASSERT_TRUE(d.LoadDocument("D1"));
    ASSERT_TRUE(d.AddPage("B", -1));
    // Neither a second name nor a copy of the old list can be made.
    platform::fs::injectFault(platform::fs::Op::Copy, 1, "busy");
    platform::fs::injectFault(platform::fs::Op::Copy, 2, "copy failed");
    EXPECT_TRUE(d.SaveDocument());
    EXPECT_EQ(testenv::readBytes(dataFile()), QByteArray("A$B$"));
    EXPECT_FALSE(QFileInfo::exists(dataFile() + "bak"));
    // The list logs it; no box comes into the caller's command.
    EXPECT_TRUE(env.prompts().calls().empty());
    EXPECT_TRUE(logText().contains(QStringLiteral("SaveDocument-未能保留旧的页列表：copy failed")))
        << logText().toStdString();
}

// The save killed before each of its file steps in turn: "Doc.dat" is on
// disk at every one of them, holding the old list or the new one, with no
// start-up needed to put it back; the old list stays beside it as
// "Doc.datbak" while the save runs.
TEST_F(DocumentTest, DocDatStandsAtEveryStepOfASave)
{
    testenv::writeBytes(dataFile(), "A$");
    int cuts = 0;
    // Step n is cut in each round, until a child runs its save to the end. The bound of 50 stops a
    // save that never finishes.
    for (int n = 1;; ++n) {
        ASSERT_LT(n, 50) << "the save never ends";
        // Every round starts from the same disk state: "A$" and no backup.
        testenv::writeBytes(dataFile(), "A$");
        QFile::remove(dataFile() + "bak");
        // A fork is used so that the kill ends only the child, and the parent then checks what is
        // left on disk.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Document d;
            if (!d.LoadDocument("D1") || !d.AddPage("B", -1))
                ::_exit(2);
            platform::fs::killAtStep(n);
            ::_exit(d.SaveDocument() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const QByteArray list = testenv::readBytes(dataFile());
        EXPECT_TRUE(QFileInfo(dataFile()).isFile()) << "cut at step " << n;
        EXPECT_TRUE(list == "A$" || list == "A$B$") << "cut at step " << n << ": " << list.toStdString();
        if (QFileInfo::exists(dataFile() + "bak")) {
            EXPECT_EQ(testenv::readBytes(dataFile() + "bak"), QByteArray("A$")) << "cut at step " << n;
        }
        // The child ended normally, so n is past the save's last step: the save must have
        // succeeded with the new list.
        if (!WIFSIGNALED(status)) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(list, QByteArray("A$B$"));
            break;
        }
        ++cuts;
    }
    // At least three rounds were cut, so the save has at least three file steps.
    EXPECT_GE(cuts, 3);
}

// A long register: 10,000 pages go out and come back in order, a save over
// an existing list leaves no backup, and a list saved in another case of
// "Doc.dat" (written by another program) is the one replaced.
TEST_F(DocumentTest, TenThousandPagesRoundTrip)
{
    Document d;
    ASSERT_TRUE(d.CreateDocument("D1"));
    QStringList names;
    for (int i = 0; i < 10000; ++i) {
        // Numbers are padded to at least three digits: 5 becomes "005" and 1234 stays "1234".
        names << QStringLiteral("P0305140709%1").arg(i, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(d.AddPage(names.back(), -1));
    }
    ASSERT_TRUE(d.SaveDocument());
    ASSERT_TRUE(d.AddPage(QStringLiteral("Last"), -1));
    names << QStringLiteral("Last");
    ASSERT_TRUE(d.SaveDocument());
    EXPECT_FALSE(QFileInfo::exists(dataFile() + "bak"));
    Document back;
    // The folder is named "D1" but is loaded as "d1".
    ASSERT_TRUE(back.LoadDocument("d1"));
    ASSERT_EQ(back.PageCount(), 10001);
    for (int i = 0; i < names.size(); ++i)
        ASSERT_EQ(back.GetPage(i + 1), names[i]) << "page " << i + 1;
    // The names joined by '$' plus a final '$' are the exact bytes of the file.
    EXPECT_EQ(testenv::readBytes(dataFile()), (names.join('$') + '$').toUtf8());

    // Renaming to "DOC.DAT" makes the save replace that file instead of creating "Doc.dat" beside
    // it.
    ASSERT_TRUE(QFile::rename(dataFile(), docFolder() + "/DOC.DAT"));
    ASSERT_TRUE(back.RemovePage(1));
    ASSERT_TRUE(back.SaveDocument());
    EXPECT_FALSE(QFileInfo::exists(dataFile()));
    EXPECT_FALSE(QFileInfo::exists(docFolder() + "/DOC.DATbak"));
    // With page 1 removed, the list begins with the second name, built from number 1.
    EXPECT_TRUE(testenv::readBytes(docFolder() + "/DOC.DAT").startsWith("P0305140709001$"));
}

TEST_F(DocumentTest, SaveWithoutBindingFails)
{
    Document d;
    // A document never loaded or created fails to save, and the log names an empty document name.
    EXPECT_FALSE(d.SaveDocument());
    EXPECT_TRUE(logText().contains("InitDocument-文档名【】文档路径不存在"));
    bool ok = true;
    // PageCount reports the failure through ok and returns 0.
    EXPECT_EQ(d.PageCount(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(d.GetPage(1), QString());
    EXPECT_FALSE(d.AddPage("X", -1));
    // RemovePageForName answers with the strings "True" and "False", not a bool.
    EXPECT_EQ(d.RemovePageForName("X"), QStringLiteral("False"));
    EXPECT_TRUE(logText().contains("GetPage-"));
    EXPECT_TRUE(logText().contains("AddPage-"));
}

TEST_F(DocumentTest, NoBatchOpenLogsAndFails)
{
    // With no batch open, the load fails. CreateDocument still succeeds, but the save fails.
    mdlGlobal::CurrentBatchPath.clear();
    Document d;
    EXPECT_FALSE(d.LoadDocument("D1"));
    EXPECT_TRUE(logText().contains("mdlGlobal:没有打开的档案包"));
    ASSERT_TRUE(d.CreateDocument("D1"));
    EXPECT_FALSE(d.SaveDocument());
}

TEST_F(DocumentTest, GetPageOutsideTheListLogsNothing)
{
    Document d;
    d.CreateDocument("D1");
    d.AddPage("A", -1);
    // Position 0 and a position past the end both give an empty string, and nothing is logged.
    EXPECT_EQ(d.GetPage(0), QString());
    EXPECT_EQ(d.GetPage(2), QString());
    EXPECT_TRUE(logText().isEmpty());
}

TEST_F(DocumentTest, AddPagePositions)
{
    Document d;
    d.CreateDocument("D1");
    // On an empty list position 1 fails, as does the default position. Positions 1 to the page
    // count insert before that page, a position past the end fails, and any negative position
    // appends.
    EXPECT_FALSE(d.AddPage("A", 1));
    EXPECT_TRUE(logText().contains("Document:AddPage-"));
    EXPECT_FALSE(d.AddPage("A"));
    EXPECT_TRUE(d.AddPage("A", -1));
    EXPECT_TRUE(d.AddPage("C", -5));
    EXPECT_TRUE(d.AddPage("B", 2));
    EXPECT_TRUE(d.AddPage("Z", 1));
    EXPECT_FALSE(d.AddPage("Y", 5));
    EXPECT_EQ(pages(d), QStringList({ "Z", "A", "B", "C" }));
}

TEST_F(DocumentTest, RemovePageAndRemovePageForName)
{
    Document d;
    d.CreateDocument("D1");
    // B is added twice, and RemovePageForName removes both copies.
    for (const char* n : { "A", "B", "C", "B" })
        d.AddPage(n, -1);
    EXPECT_EQ(d.RemovePageForName("B"), QStringLiteral("True"));
    EXPECT_EQ(pages(d), QStringList({ "A", "C" }));
    // Position 3 is past the two remaining pages.
    EXPECT_FALSE(d.RemovePage(3));
    EXPECT_TRUE(logText().contains("Document:RemovePage-"));
    EXPECT_TRUE(d.RemovePage(1));
    EXPECT_EQ(pages(d), QStringList({ "C" }));
}

struct MoveCase {
    // Page positions are counted from 1 in the list A to E.
    int source;
    int before;
    bool ok;
    // The order expected after the call; a failed move must leave ABCDE.
    const char* result;
};

class DocumentMove : public DocumentTest, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(DocumentMove, MovesOnePage)
{
    Document d;
    d.CreateDocument("D1");
    for (const char* n : { "A", "B", "C", "D", "E" })
        d.AddPage(n, -1);
    EXPECT_EQ(d.MovePage(GetParam().source, GetParam().before), GetParam().ok);
    // Joining the names compares the whole order in one string.
    EXPECT_EQ(pages(d).join(""), QString::fromLatin1(GetParam().result));
    if (!GetParam().ok) {
        EXPECT_TRUE(logText().contains("Document:MovePage-"));
    }
}

// gcc 12 warns of an overlapping copy inside libstdc++'s operator+(const char*,
// std::string&&) once it is inlined here (a known false positive of
// -Wrestrict); the row names are built correctly.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// Each row is named from its source and before values, and no two rows share both, so the
// generated test names are unique.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentMove,
    ::testing::Values(MoveCase { 4, 2, true, "ADBCE" }, MoveCase { 2, 3, true, "ACBDE" },
        MoveCase { 2, 5, true, "ACDBE" }, MoveCase { 3, 3, true, "ABCDE" }, MoveCase { 5, 1, true, "EABCD" },
        MoveCase { 1, 5, true, "BCDAE" }, MoveCase { 4, 5, true, "ABCED" }, MoveCase { 5, 6, false, "ABCDE" },
        MoveCase { 0, 2, false, "ABCDE" }, MoveCase { 2, 0, false, "ABCDE" }),
    [](const auto& info) {
        return "s" + std::to_string(info.param.source) + "_b" + std::to_string(info.param.before);
    });
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace
