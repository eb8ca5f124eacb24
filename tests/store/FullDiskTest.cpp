// The store's writes on a full disk: each fails, says why, and leaves what
// was on disk as it was — never an emptied file reported as a success.
#include "support/FullDisk.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "platform/ScriptedPrompts.h"
#include "store/Document.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

namespace {

using testenv::FullDisk;

// Bytes that do not fit under the file-size limit.
QByteArray bigBytes(char fill)
{
    return QByteArray(3 * testenv::kFileSizeLimit, fill);
}

// A page list of the given size in bytes, about.
QByteArray bigList()
{
    QByteArray list;
    for (int i = 0; list.size() < 3 * testenv::kFileSizeLimit; ++i)
        list += "P0305140709" + QByteArray::number(1000 + i) + '$';
    return list;
}

struct Paths {
    QString batch; // the open batch b1, on the full disk
    QString doc; // its document d1
    QString page; // d1's page P1.tif
    QString data; // d1's Doc.dat
    QString csv; // a statistics file beside the batch
};

// One operation on the full disk: the fixture it needs beyond the batch, and
// what it must (and must not) leave behind.
struct DiskCase {
    const char* what;
    std::function<QStringList(const Paths&, FullDisk how)> act;
};

using testenv::logText;

// Hidden leftovers of a write (temporary files, half-built copies).
QStringList leftovers(const QString& folder)
{
    QStringList found;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString name = QFileInfo(p).fileName();
        if (name.startsWith('.') && name != ".filler")
            found << p;
    }
    return found;
}

void check(QStringList& failures, bool ok, const QString& what)
{
    if (!ok)
        failures << what;
}

// The one box of a failed copy names the cause.
void checkBox(QStringList& failures, const QString& title, const QString& cause)
{
    const auto& calls = static_cast<platform::ScriptedPrompts&>(platform::prompts()).calls();
    check(failures, calls.size() == 1, QStringLiteral("one box, got %1").arg(calls.size()));
    if (!calls.empty()) {
        check(failures, calls[0].title == title, "box title " + calls[0].title);
        check(failures, calls[0].text.contains(cause), "box names the cause: " + calls[0].text);
    }
}

const DiskCase kCases[] = {
    { "DialogFileCopy_fails_and_leaves_no_copy",
        [](const Paths& p, FullDisk how) {
            const QString cause = testenv::fullDiskCause(how);
            QStringList f;
            QString target = p.doc + "/P2.tif";
            check(f, !mdlFolderAndFile::DialogFileCopy(p.page, target), "the copy reported success");
            check(f, !QFileInfo::exists(target),
                "a copy was left: " + QString::number(QFileInfo(target).size()));
            checkBox(f, "DialogFileCopy", cause);
            return f;
        } },
    { "FileMove_of_the_page_list_keeps_it",
        [](const Paths& p, FullDisk how) {
            const QString cause = testenv::fullDiskCause(how);
            QStringList f;
            QString target = p.data + "bak";
            check(f, !mdlFolderAndFile::FileMove(p.data, target, true), "the move reported success");
            check(f, testenv::readBytes(p.data) == bigList(), "Doc.dat changed");
            check(f, !QFileInfo::exists(p.data + "bak"), "a backup was left");
            checkBox(f, "DialogFileCopy", cause);
            return f;
        } },
    { "SaveDocument_keeps_the_old_list_and_logs_why",
        [](const Paths& p, FullDisk how) {
            const QString cause = testenv::fullDiskCause(how);
            QStringList f;
            Document d;
            check(f, d.LoadDocument("d1"), "the document did not load");
            d.AddPage("P9", -1);
            check(f, !d.SaveDocument(), "the save reported success");
            check(f, testenv::readBytes(p.data) == bigList(), "Doc.dat changed");
            Document again;
            check(f, again.LoadDocument("d1") && again.PageCount() == d.PageCount() - 1,
                "the document no longer loads as before");
            check(f, logText(platform::appFolder()).contains("SaveDocument-" + cause),
                "the log does not name the cause");
            return f;
        } },
    { "FolderCopy_fails_and_leaves_no_target",
        [](const Paths& p, FullDisk how) {
            const QString cause = testenv::fullDiskCause(how);
            QStringList f;
            const QString target = QFileInfo(p.batch).absolutePath() + "/b2";
            check(f, !mdlFolderAndFile::FolderCopy(p.batch, target), "the copy reported success");
            check(f, !QFileInfo::exists(target), "a target was left");
            checkBox(f, "FolderCopy", cause);
            return f;
        } },
    { "statistics_row_is_not_lost_silently",
        [](const Paths& p, FullDisk how) {
            const QString cause = testenv::fullDiskCause(how);
            QStringList f;
            const QByteArray before = testenv::readBytes(p.csv);
            mdlLog::WriteScanStatistics(p.csv, "b1", 12);
            check(f, testenv::readBytes(p.csv) == before, "the statistics file changed");
            // A new file whose first row does not fit is not left empty (a
            // file-size limit leaves room for a short one).
            if (how != FullDisk::FileSizeLimit) {
                const QString fresh = QFileInfo(p.csv).absolutePath() + "/new.csv";
                mdlLog::WriteScanStatistics(fresh, "b1", 12);
                check(f, !QFileInfo::exists(fresh), "an empty statistics file was left");
            }
            check(f, logText(platform::appFolder()).contains("WriteScanStatistics-Err:" + cause),
                "the log does not name the cause");
            return f;
        } },
};

class FullDiskTest : public ::testing::TestWithParam<std::tuple<FullDisk, DiskCase>> {
protected:
    void SetUp() override
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        QDir().mkpath(mdlGlobal::BatchRootPath);
    }
    testenv::TestEnv env;
};

TEST_P(FullDiskTest, FailsSaysWhyAndKeepsWhatWasThere)
{
    // Named references, not a structured binding: the lambdas below capture
    // them, which clang 14 does not allow for bindings.
    const auto& how = std::get<0>(GetParam());
    const auto& c = std::get<1>(GetParam());
    const QString root = mdlGlobal::BatchRootPath;
    Paths p;
    p.batch = root + "/b1";
    p.doc = p.batch + "/d1";
    p.page = p.doc + "/P1.tif";
    p.data = p.doc + "/Doc.dat";
    p.csv = root + "/扫描工作量统计.csv";
    const auto prepare = [&]() {
        testenv::writeBytes(p.page, bigBytes('p'));
        testenv::writeBytes(p.data, bigList());
        // Just below the limit, so that one more row does not fit.
        testenv::writeBytes(p.csv, QByteArray(testenv::kFileSizeLimit - 8, 'x'));
        mdlGlobal::CurrentBatchPath = p.batch;
    };
    const auto run = testenv::runOnFullDisk(how, root, prepare, [&]() {
        QStringList failures = c.act(p, how);
        const QStringList left = leftovers(root);
        if (!left.isEmpty())
            failures << "left behind: " + left.join(", ");
        return failures;
    });
    if (run.skipped)
        GTEST_SKIP() << run.skipReason.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDiskTest,
    ::testing::Combine(::testing::Values(FullDisk::FaultSeam, FullDisk::FileSizeLimit, FullDisk::SmallTmpfs),
        ::testing::ValuesIn(kCases)),
    [](const auto& info) {
        return std::string(testenv::fullDiskName(std::get<0>(info.param))) + "_"
            + std::get<1>(info.param).what;
    });

} // namespace
