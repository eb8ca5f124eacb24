/*
 * Tests that exporting document A1 of batch b1 into an output folder writes only its numbered page
 * files and document image, leaves alone the hidden files the operator put there, and removes the
 * export's working record afterwards. The fixture saves three page images and a document data file
 * listing them before each test. The second test forks a child that may be killed at file step n,
 * for n = 1, 2, 3 and so on. After each run the parent calls ExportWorkingRecord::cleanUp and
 * checks what remains.
 */
#include "store/ExportWorkingRecord.h"

#include "imaging/ImageControl.h"
#include "imaging/TestPages.h"
#include "platform/FileSystem.h"
#include "store/SaveAsDocument.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using mdlDocumentHelper::ExportWorkingRecord;

// Every file under folder, hidden ones too, relative, sorted.
QStringList filesUnder(const QString& folder)
{
    QStringList out;
    // Hidden and System are needed so dot-files like ".notes.pdf.part" are listed; mid strips the
    // folder and its slash, giving e.g. "a1/1.tif".
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(folder.size() + 1);
    out.sort();
    return out;
}

// An export into the folder of the batch's name with a folder per document
// (two levels below the saved output folder), beside hidden files of the
// operator's own that merely look like working files.
class ExportWorkingFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + "/b1";
        QDir().mkpath(mdlGlobal::CurrentBatchPath + "/A1");
        QString list;
        // Each page gets a box shifted by 10*k so the three images differ; the list becomes
        // "P1$P2$P3$".
        for (int k = 1; k <= 3; ++k) {
            testpages::Canvas c(120, 80, false);
            c.box(10 * k, 10, 20, 30);
            imaging::ImageControl img;
            img.assignHandle(c.toPix(1, 100));
            const QString name = QStringLiteral("P%1").arg(k);
            ASSERT_TRUE(mdlImageProcess::SaveImageEx(img, mdlGlobal::GetPagePath("A1", name), true, false));
            list += name + '$';
        }
        testenv::writeBytes(mdlGlobal::GetDocumentDataFile("A1"), list.toUtf8());
        // These names look like working files (hidden, ".part" or ".export" endings), so a
        // clean-up that matched on the pattern alone would remove them.
        for (const QString& f : operatorsFiles)
            testenv::writeBytes(out + f, "mine");
    }
    void TearDown() override { mdlGlobal::CurrentBatchPath.clear(); }
    bool exportA1(bool pageFiles)
    {
        imaging::ImageControl work;
        return mdlDocumentHelper::SaveAsDocument(work, "A1", 0, pageFiles, 0, 0, out, "1", "A1");
    }

    testenv::TestEnv env;
    // The trailing slash lets out + f join directly with the operator's relative names.
    const QString out = env.path("Out/b1/");
    const QStringList operatorsFiles = { ".0123456789abcdef.export", ".notes.pdf.part",
        "photos/.holiday.JPG.part", "a1/.0123456789abcdef.part", "a1/.my-scan.part" };
};

TEST_F(ExportWorkingFiles, AnExportLeavesTheOperatorsFilesAlone)
{
    ASSERT_TRUE(exportA1(false)) << testenv::logText(env).toStdString();
    ASSERT_TRUE(exportA1(true));
    // Both exports together must leave exactly these four files beside the operator's own.
    QStringList expected = operatorsFiles + QStringList { "a1/1.tif", "a1/2.tif", "a1/3.tif", "a1/A1.tif" };
    expected.sort();
    EXPECT_EQ(filesUnder(env.path("Out/b1")), expected);
    EXPECT_FALSE(QFileInfo::exists(ExportWorkingRecord::path())) << "the record goes with the export";
}

// The export killed before each of its file steps in turn: the start-up's
// clean-up removes every working file it had made, wherever it was writing,
// and nothing else.
TEST_F(ExportWorkingFiles, TheCleanUpRemovesWhatACutExportMadeAndNothingElse)
{
    for (const bool pageFiles : { false, true }) {
        int cuts = 0;
        // n is the step at which the child is cut; the loop ends once a run finishes without a
        // signal, and 400 bounds it.
        for (int n = 1;; ++n) {
            ASSERT_LT(n, 400) << "the export never ends";
            // Each round starts with no a1 folder and the operator's files rewritten, so one
            // round's leftovers cannot hide another's.
            QDir(env.path("Out/b1/a1")).removeRecursively();
            for (const QString& f : operatorsFiles)
                testenv::writeBytes(out + f, "mine");
            // Forking confines the kill to the child; _exit skips the child's destructors and test
            // teardown.
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                platform::fs::killAtStep(n);
                ::_exit(exportA1(pageFiles) ? 0 : 1);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            // Runs after the uncut run too, where there is nothing to recover but it must still
            // succeed.
            EXPECT_TRUE(ExportWorkingRecord::cleanUp()) << "cut at step " << n;
            QStringList left = filesUnder(env.path("Out/b1"));
            for (const QString& f : operatorsFiles)
                EXPECT_TRUE(left.removeOne(f))
                    << "cut at step " << n << ": the operator's " << f.toStdString();
            // Whatever remains besides the operator's files must be finished, non-hidden output.
            for (const QString& f : left)
                EXPECT_FALSE(QFileInfo(f).fileName().startsWith('.'))
                    << "cut at step " << n << ": left " << f.toStdString();
            EXPECT_FALSE(QFileInfo::exists(ExportWorkingRecord::path()));
            // An exit without a signal means n lay past the export's last step, so the export must
            // have succeeded.
            if (!WIFSIGNALED(status)) {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                break;
            }
            ++cuts;
        }
        // More than two cuts shows the kill landed inside the export in both modes.
        EXPECT_GT(cuts, 2);
    }
}

} // namespace
