/*
 * Runs the whole export through frmCommitDocumentWizard and checks what a run leaves behind: the
 * files written, the boxes shown, the saved settings, and the progress bar with its label. The
 * failing and clashing runs end without success, while the progress run samples the bar as pages
 * are written.
 */
#include "export/ucCommitDocumentWizard5.h"

#include "WizardFixture.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

#include <gtest/gtest.h>

using exporttest::files;
using platform::Icon;

namespace {

using namespace wizardtest;

// ---- A failure in the middle ------------------------------------------------------

TEST_F(WizardTest, FailedDocumentStopsTheRunWithoutStatistics)
{
    saveGoodSettings();
    threeDocuments();
    // Removing A02's first page makes that document fail after A01 is fully written, so A03 and
    // the statistics file are never reached.
    QFile::remove(mdlGlobal::GetPagePath("A02", "P1"));
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    runWithWatchdog(w);
    EXPECT_FALSE(w.IsCommitSuccess);
    EXPECT_EQ(files(out), QStringList({ "A01_1.tif", "A01_2.tif" }));
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("导出档案包"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("导出档案【A02】失败！"));
    EXPECT_FALSE(child(&w, "pBar")->isVisibleTo(&w)) << "the bar is hidden at the end of the run";
    EXPECT_EQ(exporttest::readCommit("SavePath"), out) << "settings unchanged";
}

TEST_F(WizardTest, SamePathsInAnyCaseAreRefusedBeforeWriting)
{
    saveGoodSettings();
    exporttest::writeCommit({ { "ReNameFormat", "文档名称" }, { "ReNameSp2", "-" } });
    exporttest::makeDocument("A1", 1);
    exporttest::makeDocument("A", 11);
    frmCommitDocumentWizard w;
    w.aryDocs = { "A1", "A" };
    // The clash is found before anything is written, so out stays empty and one box reports it.
    runWithWatchdog(w);
    EXPECT_FALSE(w.IsCommitSuccess);
    EXPECT_TRUE(files(out).isEmpty()) << "A1 page 1 and A page 11 both are A11.tif";
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text,
        QStringLiteral("命名格式出错![系统根据用户定义的命名格式生成文档名时,出现相同文档名。]"));
}

// ---- Progress -------------------------------------------------------------------

// The bar and its label follow the documents and the pages of each as they
// are written, up to the end of the run.
TEST_F(WizardTest, ProgressFollowsThePagesAsTheyAreWritten)
{
    saveGoodSettings();
    exporttest::makeDocument("A01", 2);
    exporttest::makeDocument("A02", 1);
    exporttest::makeDocument("A03", 7);
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    w.show();
    auto* bar = child<QProgressBar>(&w, "pBar");
    auto* label = child<QLabel>(&w, "lblDesc");
    QList<int> values;
    QStringList labels;
    auto* look = new QTimer(&w);
    look->setInterval(0);
    // A zero-interval timer fires whenever the event loop has no pending events while Finish runs;
    // it records the bar only when the label changes, so each label is paired with the value shown
    // beside it.
    QObject::connect(look, &QTimer::timeout, &w, [&]() {
        if (!w.exporting())
            return;
        if (labels.isEmpty() || labels.back() != label->text()) {
            values << bar->value();
            labels << label->text();
        }
    });
    look->start();
    clickOn(&w, "cmdFinish");
    look->stop();
    ASSERT_TRUE(w.IsCommitSuccess);
    ASSERT_FALSE(values.isEmpty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "the bar never goes back";
    EXPECT_EQ(values.back(), 100) << "the last page written fills the bar";
    EXPECT_TRUE(labels.contains(QStringLiteral("导出档案包...（1/3）【A01】第 2/2 页")));
    EXPECT_TRUE(labels.contains(QStringLiteral("导出档案包...（3/3）【A03】第 4/7 页")))
        << labels.join("\n").toStdString();
    // A03's third page is the sixth of ten: A01 gives 2, A02 gives 1, A03 gives 3, so 6/10 of the
    // bar is 60.
    const qsizetype half = labels.indexOf(QStringLiteral("导出档案包...（3/3）【A03】第 3/7 页"));
    ASSERT_GE(half, 0);
    EXPECT_EQ(values[half], 60) << "6 of 10 pages";
}

} // namespace
