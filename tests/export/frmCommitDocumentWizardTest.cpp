/*
 * Tests of the whole export wizard, driven as the operator drives it. A wizard is built from the
 * saved export settings, given aryDocs, shown, and stepped with cmdNext, cmdPre, cmdFinish and
 * cmdCancle through four setting pages and the export on page 5. The WizardTest fixture supplies
 * the documents, the output folder out, the statistics csv and the prompts record, and
 * saveGoodSettings writes settings that let a direct export pass. The tests check each step's
 * buttons, refusals shown in a page's lblError or in a box, the files written, the settings saved
 * back, that closing is ignored during an export, and that a failure thrown inside a button ends
 * in one Critical box.
 */
#include "export/frmCommitDocumentWizard.h"

#include "WizardFixture.h"
#include "export/ExportBatch.h"
#include "export/ucCommitDocumentWizard3.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/ForeignFailure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using exporttest::files;
using platform::Icon;

namespace {

using namespace wizardtest;

// ---- Stepping ---------------------------------------------------------------------

struct StepRow {
    // Expected state of one step: the step number, which of the three buttons are enabled, and the
    // caption of cmdNext.
    int step;
    bool pre, next, cancel;
    const char* nextCaption;
};

TEST_F(WizardTest, StepsThroughThePagesWithTheButtonsOfEachStep)
{
    saveGoodSettings();
    // A blank SavePath leaves page 4 without a folder, so the later Next on page 4 must refuse.
    exporttest::writeCommit({ { "SavePath", "" } });
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("导出档案包"));
    // On pages 1 to 4 only cmdPre changes, disabled on step 1 alone. cmdFinish stays enabled and
    // Next keeps the same caption.
    const StepRow rows[] = { { 1, false, true, true, "下一步 >" }, { 2, true, true, true, "下一步 >" },
        { 3, true, true, true, "下一步 >" }, { 4, true, true, true, "下一步 >" } };
    for (const StepRow& r : rows) {
        SCOPED_TRACE(r.step);
        EXPECT_EQ(w.CurrentStep(), r.step);
        EXPECT_EQ(visiblePage(&w), r.step);
        EXPECT_EQ(child(&w, "cmdPre")->isEnabled(), r.pre);
        EXPECT_EQ(child(&w, "cmdNext")->isEnabled(), r.next);
        EXPECT_EQ(child(&w, "cmdCancle")->isEnabled(), r.cancel);
        EXPECT_TRUE(child(&w, "cmdFinish")->isEnabled());
        EXPECT_EQ(child<QPushButton>(&w, "cmdNext")->text(), QString::fromUtf8(r.nextCaption));
        // The loop clicks only through step 3, so its last row checks page 4 without leaving it.
        if (r.step < 4)
            clickOn(&w, "cmdNext");
    }
    // No folder chosen: page 4 refuses in red and stays.
    clickOn(&w, "cmdNext");
    // The refusal keeps step 4, shows in red in lblError and is signalled by a beep, not a box.
    EXPECT_EQ(w.CurrentStep(), 4);
    QWidget* page4 = child(&w, pageName(4));
    EXPECT_EQ(child<QLabel>(page4, "lblError")->text(), QStringLiteral("请选择导出档案包的存放文件夹!"));
    ASSERT_FALSE(env.prompts().calls().empty());
    EXPECT_EQ(env.prompts().calls().back().kind, platform::PromptCall::Kind::Beep);

    // Back and forth: "< 上一步  " returns to PreviousStep, which then goes down.
    EXPECT_EQ(child<QPushButton>(&w, "cmdPre")->text(), QStringLiteral("< 上一步  "));
    // PreviousStep stays one below CurrentStep: from 4 back to 3 it reads 2, from 3 back to 2 it
    // reads 1.
    clickOn(&w, "cmdPre");
    EXPECT_EQ(w.CurrentStep(), 3);
    EXPECT_EQ(w.PreviousStep(), 2);
    clickOn(&w, "cmdPre");
    EXPECT_EQ(w.CurrentStep(), 2);
    EXPECT_EQ(w.PreviousStep(), 1);

    // Choosing the folder lets step 4 go on: the export runs on page 5.
    clickOn(&w, "cmdNext");
    // Two Nexts from step 2 reach page 4 again before the folder is picked.
    clickOn(&w, "cmdNext");
    env.prompts().answerFolder(env.path("out"));
    clickOn(page4, "cmdSelectPath");
    EXPECT_EQ(child<QLineEdit>(page4, "txtSavePath")->text(), out);
    // With a folder chosen, Next on page 4 runs the export. Documents of 2, 1 and 3 pages give six
    // page files named document_page, plus the statistics csv.
    clickOn(&w, "cmdNext");
    EXPECT_TRUE(w.IsCommitSuccess);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible()) << "a successful export by 下一步 closes the wizard";
    EXPECT_EQ(files(out),
        QStringList({ "A01_1.tif", "A01_2.tif", "A02_1.tif", "A03_1.tif", "A03_2.tif", "A03_3.tif",
            "扫描工作量统计.csv" }));
    EXPECT_EQ(exporttest::readCommit("SavePath"), out) << "the settings of the export are saved";
}

// Without saveGoodSettings no naming type is chosen, so the third Next, from page 3, is refused
// there.
TEST_F(WizardTest, NamingRefusalStaysOnPageThreeInRed)
{
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    w.show();
    clickOn(&w, "cmdNext");
    clickOn(&w, "cmdNext");
    clickOn(&w, "cmdNext");
    EXPECT_EQ(w.CurrentStep(), 3);
    QWidget* page3 = child(&w, pageName(3));
    EXPECT_EQ(child<QLabel>(page3, "lblError")->text(), QStringLiteral("请选择一种[系统常规命名]类型!"));
    // A type chosen from the list by key passes.
    auto* cbo = child<QComboBox>(page3, "cboRenameType");
    EXPECT_EQ(cbo->count(), 4);
    // Focus is reached by tabbing, and one Down key picks the list's first type.
    ASSERT_TRUE(tabTo(cbo));
    keyClick(cbo, Qt::Key_Down);
    EXPECT_EQ(cbo->currentText(), QStringLiteral("文档名称"));
    clickOn(&w, "cmdNext");
    EXPECT_EQ(w.CurrentStep(), 4);
    // "文档名称" keeps each document's own name.
    EXPECT_EQ(child<ucCommitDocumentWizard3>(&w, pageName(3))->NewDocumentNames(),
        QStringList({ "A01", "A02", "A03" }));
}

// ---- "直接导出" from every step -----------------------------------------------------

class DirectExport : public WizardTest, public ::testing::WithParamInterface<int> { };

// Whatever the step, Finish exports with the settings shown and closes. The csv holds batch b1
// with 6, matching the six page files, and no box is raised.
TEST_P(DirectExport, ExportsWithTheSettingsShownAndCloses)
{
    saveGoodSettings();
    const QStringList docs = threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = docs;
    w.show();
    for (int s = 1; s < GetParam(); ++s)
        clickOn(&w, "cmdNext");
    ASSERT_EQ(w.CurrentStep(), GetParam());
    clickOn(&w, "cmdFinish");
    EXPECT_TRUE(w.IsCommitSuccess);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(files(out).size(), 7);
    EXPECT_TRUE(csv().contains(QStringLiteral(",b1,6"))) << csv().toStdString();
    EXPECT_TRUE(env.prompts().messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, DirectExport, ::testing::Values(1, 2, 3, 4),
    [](const auto& info) { return "Step" + std::to_string(info.param); });

// ---- Settings ---------------------------------------------------------------------

TEST_F(WizardTest, WithoutSettingsTheDirectExportRefusesAndSavesNothing)
{
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    // The loading wrote every key with its default.
    EXPECT_EQ(exporttest::readCommit("SaveFileType"), "0");
    EXPECT_EQ(exporttest::readCommit("IsCreateBatchName"), "False");
    EXPECT_EQ(exporttest::readCommit("ReNameSp2"), "-");
    // Taken before the run so the test can prove that a refused export leaves the settings file
    // byte for byte unchanged.
    const QByteArray before = testenv::readBytes(mdlGlobal::IniFilePath);
    // Once the refusal has been told, the wizard waits on page 5.
    auto* look = new QTimer(&w);
    look->setInterval(20);
    QObject::connect(look, &QTimer::timeout, &w, [&]() {
        if (env.prompts().messages().empty())
            return;
        look->stop();
        EXPECT_EQ(w.CurrentStep(), 5) << "a refused direct export waits on page 5";
        EXPECT_FALSE(child(&w, "cmdNext")->isEnabled());
        EXPECT_FALSE(child(&w, "cmdCancle")->isEnabled());
        EXPECT_TRUE(child(&w, "cmdFinish")->isEnabled());
        w.close();
    });
    look->start();
    // Here the export starts without any click, and only the timer's close ends the run.
    runWithWatchdog(w);
    EXPECT_FALSE(w.IsCommitSuccess);
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, Icon::Critical);
    EXPECT_EQ(boxes[0].title, QStringLiteral("提醒"));
    // The page-3 naming refusal is passed on after a fixed prefix in a Critical box titled "提醒".
    EXPECT_EQ(boxes[0].text, QStringLiteral("参数设置有误，因此不能导出 :请选择一种[系统常规命名]类型!"));
    EXPECT_EQ(testenv::readBytes(mdlGlobal::IniFilePath), before);
    EXPECT_TRUE(files(out).isEmpty());
}

TEST_F(WizardTest, RunCommitBatchExportsSavesTheSettingsAndCloses)
{
    saveGoodSettings();
    // A batch folder, sub-folder type 1, format 2, save type 1 and the batch+document naming
    // together give one pdf per document inside b1/<b1-document>/, with the csv left at the root.
    exporttest::writeCommit({ { "IsCreateBatchName", "true" }, { "SubFolderType", "1" },
        { "SaveFileType", "2" }, { "SaveType", "1" }, { "ReNameFormat", "档案包名称 + 文档名称" } });
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    runWithWatchdog(w);
    EXPECT_TRUE(w.IsCommitSuccess);
    EXPECT_EQ(files(out),
        QStringList(
            { "b1/b1-a01/b1-A01.pdf", "b1/b1-a02/b1-A02.pdf", "b1/b1-a03/b1-A03.pdf", "扫描工作量统计.csv" }))
        << "the statistics stay in the output folder";
    // The saved "true" is written back as "True".
    EXPECT_EQ(exporttest::readCommit("IsCreateBatchName"), "True");
    EXPECT_EQ(exporttest::readCommit("SavePath"), out);
    EXPECT_EQ(exporttest::readCommit("ReNameFormat"), QStringLiteral("档案包名称 + 文档名称"));

    // The next wizard reads them back.
    frmCommitDocumentWizard again;
    // A fresh wizard reads the saved settings back into page 4's check box and option and into
    // page 1's format.
    QWidget* page4 = child(&again, pageName(4));
    EXPECT_TRUE(child<QCheckBox>(page4, "chkCreateBatchName")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(page4, "optSubFolderType(1)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(child(&again, pageName(1)), "optSaveFileType(2)")->isChecked());
}

TEST_F(WizardTest, SavedJpegIntoOneFileExportsPageFiles)
{
    saveGoodSettings();
    // Format 1 with save type 1 still writes one file per page, named by the document name
    // followed directly by the page number. The saved SaveType comes back as 0.
    exporttest::writeCommit({ { "SaveFileType", "1" }, { "SaveType", "1" }, { "ReNameFormat", "文档名称" } });
    exporttest::makeDocument("A01", 2);
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01" };
    runWithWatchdog(w);
    EXPECT_TRUE(w.IsCommitSuccess);
    EXPECT_EQ(files(out), QStringList({ "A011.jpg", "A012.jpg", "扫描工作量统计.csv" }));
    EXPECT_EQ(exporttest::readCommit("SaveType"), "0");
}

TEST_F(WizardTest, ANumberThatIsNoNumberFailsTheLoading)
{
    exporttest::writeCommit({ { "SaveType", "abc" } });
    // A non-numeric SaveType makes the wizard's constructor throw std::runtime_error.
    EXPECT_THROW(frmCommitDocumentWizard w, std::runtime_error);
}

// Saved settings that point into the backups: the direct export refuses
// with the folder page's box, and writes nothing.
TEST_F(WizardTest, DirectExportIntoTheBackupsIsRefused)
{
    saveGoodSettings();
    // The saved SavePath points inside CommittedBatchRootPath. Finish is refused with the
    // folder-page box, and nothing is written there.
    exporttest::writeCommit({ { "SavePath", mdlGlobal::CommittedBatchRootPath + "/" } });
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    w.show();
    clickOn(&w, "cmdFinish");
    EXPECT_FALSE(w.IsCommitSuccess);
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("‘导出档案包的目录保存方式’的参数设置有误，因此不能导出！"));
    EXPECT_TRUE(files(mdlGlobal::CommittedBatchRootPath).isEmpty());
    w.close();
}

// ---- One export at a time ---------------------------------------------------------

TEST_F(WizardTest, CloseAndEscAreIgnoredWhileTheExportRuns)
{
    saveGoodSettings();
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    w.show();
    bool sawRun = false;
    // An interval-0 timer fires while the export processes events. While exporting() is true,
    // Finish is disabled, and close, reject and Esc all leave the run to finish its 7 files.
    auto* poke = new QTimer(&w);
    poke->setInterval(0);
    QObject::connect(poke, &QTimer::timeout, &w, [&]() {
        if (!w.exporting())
            return;
        sawRun = true;
        EXPECT_FALSE(child(&w, "cmdFinish")->isEnabled());
        w.close();
        w.reject();
        keyClick(&w, Qt::Key_Escape);
    });
    poke->start();
    clickOn(&w, "cmdFinish");
    poke->stop();
    // sawRun proves that the timer fired during the run, so the checks inside it really ran.
    EXPECT_TRUE(sawRun);
    EXPECT_TRUE(w.IsCommitSuccess);
    EXPECT_EQ(files(out).size(), 7) << "the run was not cut short";
}

// ---- Failures inside a button ---------------------------------------------------

struct ForeignAt {
    // Row name, printed by PrintTo and used to name the test.
    const char* what;
    testenv::ForeignFailureAt::Call call;
    // Matches the start of the prompt text or title at which the prompt call throws; empty for the
    // beep.
    const char* starting; // the box text or picker title that fails
    // Number of Next clicks made before the failing button is clicked.
    int nextClicksFirst; // "下一步 >" clicks before the button
    const char* button;
    // The step the wizard must show after the failure.
    int stepAfter;
    const char* boxText;
};

void PrintTo(const ForeignAt& row, std::ostream* os)
{
    *os << row.what;
}

class ButtonFailure : public WizardTest, public ::testing::WithParamInterface<ForeignAt> { };

// A failure of any kind inside a button is told under the wizard's title
// with the button's own text; the wizard stays open and exports nothing.
TEST_P(ButtonFailure, IsToldInTheButtonsOwnBoxAndTheWizardStays)
{
    const ForeignAt& c = GetParam();
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    w.show();
    for (int i = 0; i < c.nextClicksFirst; ++i)
        clickOn(&w, "cmdNext");
    {
        // The injected failure holds only inside these braces, so the checks below run on the
        // recorded prompts without it.
        testenv::ForeignFailureAt fail(env.prompts(), c.call, QString::fromUtf8(c.starting));
        clickOn(&w, c.button);
        EXPECT_TRUE(fail.thrown());
    }
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(boxes[0].icon, Icon::Critical);
    EXPECT_EQ(boxes[0].title, QStringLiteral("导出档案包"));
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.boxText));
    EXPECT_EQ(w.CurrentStep(), c.stepAfter);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.exporting());
    EXPECT_FALSE(w.IsCommitSuccess);
    EXPECT_TRUE(files(out).isEmpty());
}

using Call = testenv::ForeignFailureAt::Call;

// A beep failing at page 3's naming refusal after two Nexts leaves step 3. A box failing at the
// settings refusal of a direct export from step 1 leaves step 5. Each is told with its own text
// under the wizard's title.
INSTANTIATE_TEST_SUITE_P(Wizard, ButtonFailure,
    ::testing::Values(ForeignAt { "NextAtTheNamingRefusal", Call::Beep, "", 2, "cmdNext", 3,
                          "RefreshWizardControl Error-未知错误" },
        ForeignAt { "FinishAtTheSettingsRefusal", Call::Box, "参数设置有误", 0, "cmdFinish", 5,
            "执行导出时出错！ Error-未知错误" }),
    testenv::rowsNamedBy(&ForeignAt::what));

} // namespace
