// Each page of the export wizard, reached with "下一步 >" as the operator does,
// fills the wizard's width and shows every caption, box and help line whole;
// the wizard fits a maximised window on a 1366 × 768 screen.
#include "export/ExportBatch.h"
#include "export/frmCommitDocumentWizard.h"
#include "support/DialogDriver.h"
#include "support/ReadableControls.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class WizardLayoutTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        exporttest::openBatch(env);
        const QString out = env.path("out/");
        QDir().mkpath(out);
        exporttest::writeCommit({ { "ReNameType", "0" }, { "ReNameFormat", "文档名称 + 页码" },
            { "ReNameSp1", "-" }, { "ReNameSp2", "_" }, { "SavePath", out } });
        exporttest::makeDocument("A01", 1);
        // A page that is missing ends the export on page 5, which then stays.
        QFile::remove(mdlGlobal::GetPagePath("A01", "P1"));
    }
    void TearDown() override { mdlGlobal::CurrentBatchPath.clear(); }

    testenv::TestEnv env;
};

TEST_P(WizardLayoutTest, PageFillsTheWizardAndReadsWhole)
{
    const int step = GetParam();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01" };
    testenv::showAt(&w, QSize());
    for (int s = 1; s < step; ++s)
        testenv::clickOn(&w, "cmdNext");
    ASSERT_EQ(w.CurrentStep(), step);
    QApplication::processEvents();

    EXPECT_LE(w.frameGeometry().width(), 1366);
    EXPECT_LE(w.frameGeometry().height(), 740);
    QWidget* page = w.findChild<QWidget*>(QStringLiteral("ucCommitDocumentWizard%1").arg(step * 10 + 1));
    ASSERT_NE(page, nullptr);
    auto* line = w.findChild<QWidget*>(QStringLiteral("Line1"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(page->width(), line->width()) << "the page takes the wizard's whole width";
    const QStringList shown = testenv::shownControlNames(page);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(testenv::unreadableControls(page, shown), std::vector<std::string>());
    EXPECT_EQ(testenv::unreadableControls(&w, { "cmdPre", "cmdNext", "cmdFinish", "cmdCancle" }),
        std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Steps, WizardLayoutTest, ::testing::Values(1, 2, 3, 4, 5),
    [](const ::testing::TestParamInfo<int>& info) { return "Page" + std::to_string(info.param); });

} // namespace
