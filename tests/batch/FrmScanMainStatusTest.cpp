// What the batch work window shows while a batch command runs: the
// operation text in the status bar, and the toolbar off for a toolbar
// command (on for the drop-down's), both sampled at the command's first box
// or window; afterwards the text is cleared and the toolbar is on again.
#include "BatchTestSupport.h"
#include "StatusPanelTexts.h"
#include "WorkWindowDriver.h"
#include "batch/FrmScanMain.h"
#include "export/frmCommitDocumentWizard.h"
#include "quality/frmImageProcess.h"
#include "support/CaseName.h"
#include "support/ReadableControls.h"
#include "viewer/ViewerTestDocument.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

#include <memory>

namespace {

using batchtest::kSmallScreenWindow;
using batchtest::PanelTexts;

// The test's recorder, noting what the window showed when each prompt came.
class SamplingPrompts : public platform::ScriptedPrompts {
public:
    std::function<void()> sample;
    platform::Answer message(
        platform::Icon icon, const QString& title, const QString& text, platform::Buttons buttons) override
    {
        if (sample)
            sample();
        return ScriptedPrompts::message(icon, title, text, buttons);
    }
    QStringList openFiles(
        const QString& title, const QString& filter, const QString& startDir, bool multiSelect) override
    {
        if (sample)
            sample();
        return ScriptedPrompts::openFiles(title, filter, startDir, multiSelect);
    }
};

struct StatusCase {
    const char* name;
    const char* key; // toolbar key, or "CommitSetting" for the drop-down entry
    const char* text; // the operation text while it runs
    bool toolbarOn; // the toolbar while it runs
};

class FrmScanMainStatusTest : public ::testing::TestWithParam<StatusCase> {
protected:
    void SetUp() override
    {
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 2);
        const QString batch = mdlGlobal::CurrentBatchPath;
        window = std::make_unique<FrmScanMain>();
        mdlGlobal::CurrentBatchPath = batch;
        window->OpenBatch();
        window->show();
        platform::setPrompts(&sampling);
        sampling.sample = [this] {
            if (!sampled) {
                sampled = true;
                text = panel13()->text();
                toolbarOn = toolbar()->isEnabled();
            }
        };
    }
    void TearDown() override
    {
        platform::setPrompts(&env.prompts());
        mdlGlobal::CurrentBatchPath.clear();
    }
    // Runs the row's command as the operator starts it, its boxes answered
    // and its window closed.
    void runCommand()
    {
        const StatusCase& c = GetParam();
        const QString key = QLatin1String(c.key);
        if (key == QLatin1String("DeleteBatch"))
            batchtest::clickToolbar(
                window.get(), "ScanDocument"); // the batch delete needs the scan panel hidden
        if (key == QLatin1String("ImportDocument"))
            sampling.answerFiles({});
        if (key == QLatin1String("DeleteDocument") || key == QLatin1String("DeleteBatch"))
            sampling.answer(platform::Answer::No);
        if (key == QLatin1String("ImageProcess"))
            sampleAndClose<frmImageProcess>();
        if (key == QLatin1String("CommitBatch")) {
            // The question comes before the export: its answer starts it.
            sampling.answer(platform::Answer::Yes);
            sampled = true;
            batchtest::onNextModal<frmCommitDocumentWizard>([this](frmCommitDocumentWizard* w) {
                sampled = false;
                sampling.sample();
                w->close();
            });
        }
        if (key == QLatin1String("CommitSetting"))
            sampleAndClose<frmCommitDocumentWizard>();

        if (key == QLatin1String("CommitSetting"))
            batchtest::chooseFromToolbarMenu(window.get(), "CommitBatch", "CommitSetting");
        else
            batchtest::clickToolbar(window.get(), c.key);
    }
    QToolBar* toolbar() const { return window->findChild<QToolBar*>(QStringLiteral("tlMain")); }
    QLabel* panel13() const { return window->findChild<QLabel*>(QStringLiteral("Panel(13)")); }
    QAction* button(const char* key) const { return toolbar()->findChild<QAction*>(QLatin1String(key)); }
    // Samples once the command's window is up, then closes it.
    template <typename T> void sampleAndClose()
    {
        batchtest::onNextModal<T>([this](T* w) {
            sampling.sample();
            w->hide();
            w->done(QDialog::Rejected);
        });
    }

    testenv::TestEnv env;
    SamplingPrompts sampling;
    std::unique_ptr<FrmScanMain> window;
    bool sampled = false;
    QString text;
    bool toolbarOn = false;
};

TEST_P(FrmScanMainStatusTest, ShowsTheOperationWhileItRuns)
{
    runCommand();
    const StatusCase& c = GetParam();

    EXPECT_TRUE(sampled);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    EXPECT_EQ(toolbarOn, c.toolbarOn);
    EXPECT_EQ(panel13()->text(), QString());
    EXPECT_TRUE(toolbar()->isEnabled());
    EXPECT_TRUE(button("ImportDocument")->isEnabled());
    EXPECT_FALSE(sampling.hadUnexpected()) << testenv::describeCalls(sampling);
}

TEST_P(FrmScanMainStatusTest, ShowsTheOperationWholeOnASmallScreen)
{
    testenv::showAt(window.get(), kSmallScreenWindow);
    PanelTexts panel(panel13());
    runCommand();
    EXPECT_TRUE(panel.texts().contains(QString::fromUtf8(GetParam().text)))
        << panel.texts().join('|').toStdString();
    EXPECT_EQ(panel.unreadable(), std::vector<std::string>());
    EXPECT_FALSE(sampling.hadUnexpected()) << testenv::describeCalls(sampling);
}

INSTANTIATE_TEST_SUITE_P(Commands, FrmScanMainStatusTest,
    ::testing::Values(StatusCase { "Import", "ImportDocument", "  导入档案...", false },
        StatusCase { "DeleteDocument", "DeleteDocument", "  删除档案...", false },
        StatusCase { "DeleteBatch", "DeleteBatch", "正在删除目录...", false },
        StatusCase { "QualityCheck", "ImageProcess", "正在对档案进行图像批量处理...", false },
        StatusCase { "Export", "CommitBatch", "正在导出档案包...", false },
        StatusCase { "ExportWithTheWizard", "CommitSetting", "正在导出档案包...", true }),
    testenv::rowsNamedBy(&StatusCase::name));

} // namespace
