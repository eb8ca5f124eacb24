#include "export/frmCommitDocumentWizard.h"

#include "export/ExportBatch.h"
#include "export/ucCommitDocumentWizard3.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/ForeignFailure.h"
#include "support/OnNextModal.h"
#include "support/StoreSnapshot.h"
#include "support/WindowFocus.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

using exporttest::files;
using platform::Icon;

namespace {

template <typename T = QWidget> T* child(QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// A left click in the middle of the widget, as the mouse gives it.
void mouseClick(QWidget* b)
{
    const QPointF at(b->width() / 2.0, b->height() / 2.0);
    const QPointF global = b->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &release);
}

void click(QWidget* w, const QString& name)
{
    QWidget* b = child(w, name);
    ASSERT_TRUE(b);
    mouseClick(b);
}

void keyClick(QWidget* target, Qt::Key key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

QString pageName(int step)
{
    return QStringLiteral("ucCommitDocumentWizard%1").arg(step * 10 + 1);
}

int visiblePage(QWidget* w)
{
    int shown = 0;
    for (int s = 1; s <= 5; ++s) {
        if (!child(w, pageName(s))->isHidden())
            shown = shown == 0 ? s : -1;
    }
    return shown;
}

// RunCommitBatch, closing a wizard that waits for the operator instead of
// ending by itself (a failure of the test, not a hang).
void runWithWatchdog(frmCommitDocumentWizard& w)
{
    bool waited = false;
    QTimer::singleShot(15000, &w, [&]() {
        waited = true;
        w.close();
    });
    w.RunCommitBatch();
    EXPECT_FALSE(waited) << "the wizard did not close by itself";
}

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        exporttest::openBatch(env);
        out = env.path("out/");
        QDir().mkpath(out);
    }
    void TearDown() override
    {
        platform::fs::clearFaults();
        mdlGlobal::CurrentBatchPath.clear();
    }
    // Settings that export: TIF page files, named "文档名称 + 页码", into out.
    void saveGoodSettings()
    {
        exporttest::writeCommit({ { "SaveFileType", "0" }, { "SaveType", "0" }, { "CompressionType", "0" },
            { "CompressionRatios", "0" }, { "ReNameType", "0" }, { "ReNameFormat", "文档名称 + 页码" },
            { "ReNameSp1", "-" }, { "ReNameSp2", "_" }, { "SubFolderType", "0" }, { "SavePath", out },
            { "IsCreateBatchName", "False" } });
    }
    QStringList threeDocuments()
    {
        exporttest::makeDocument("A01", 2);
        exporttest::makeDocument("A02", 1);
        exporttest::makeDocument("A03", 3);
        return { "A01", "A02", "A03" };
    }
    QString csv() const { return QString::fromUtf8(testenv::readBytes(out + "扫描工作量统计.csv")); }

    testenv::TestEnv env;
    QString out;
};

// ---- Stepping ---------------------------------------------------------------------

struct StepRow {
    int step;
    bool pre, next, cancel;
    const char* nextCaption;
};

TEST_F(WizardTest, StepsThroughThePagesWithTheButtonsOfEachStep)
{
    saveGoodSettings();
    exporttest::writeCommit({ { "SavePath", "" } });
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("导出档案包"));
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
        if (r.step < 4)
            click(&w, "cmdNext");
    }
    // No folder chosen: page 4 refuses in red and stays.
    click(&w, "cmdNext");
    EXPECT_EQ(w.CurrentStep(), 4);
    QWidget* page4 = child(&w, pageName(4));
    EXPECT_EQ(child<QLabel>(page4, "lblError")->text(), QStringLiteral("请选择导出档案包的存放文件夹!"));
    ASSERT_FALSE(env.prompts().calls().empty());
    EXPECT_EQ(env.prompts().calls().back().kind, platform::PromptCall::Kind::Beep);

    // Back and forth: "< 上一步  " returns to PreviousStep, which then goes down.
    EXPECT_EQ(child<QPushButton>(&w, "cmdPre")->text(), QStringLiteral("< 上一步  "));
    click(&w, "cmdPre");
    EXPECT_EQ(w.CurrentStep(), 3);
    EXPECT_EQ(w.PreviousStep(), 2);
    click(&w, "cmdPre");
    EXPECT_EQ(w.CurrentStep(), 2);
    EXPECT_EQ(w.PreviousStep(), 1);

    // Choosing the folder lets step 4 go on: the export runs on page 5.
    click(&w, "cmdNext");
    click(&w, "cmdNext");
    env.prompts().answerFolder(env.path("out"));
    click(page4, "cmdSelectPath");
    EXPECT_EQ(child<QLineEdit>(page4, "txtSavePath")->text(), out);
    click(&w, "cmdNext");
    EXPECT_TRUE(w.IsCommitSuccess);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible()) << "a successful export by 下一步 closes the wizard";
    EXPECT_EQ(files(out),
        QStringList({ "A01_1.tif", "A01_2.tif", "A02_1.tif", "A03_1.tif", "A03_2.tif", "A03_3.tif",
            "扫描工作量统计.csv" }));
    EXPECT_EQ(exporttest::readCommit("SavePath"), out) << "the settings of the export are saved";
}

TEST_F(WizardTest, NamingRefusalStaysOnPageThreeInRed)
{
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    w.show();
    click(&w, "cmdNext");
    click(&w, "cmdNext");
    click(&w, "cmdNext");
    EXPECT_EQ(w.CurrentStep(), 3);
    QWidget* page3 = child(&w, pageName(3));
    EXPECT_EQ(child<QLabel>(page3, "lblError")->text(), QStringLiteral("请选择一种[系统常规命名]类型!"));
    // A type chosen from the list by key passes.
    auto* cbo = child<QComboBox>(page3, "cboRenameType");
    EXPECT_EQ(cbo->count(), 4);
    cbo->setFocus();
    keyClick(cbo, Qt::Key_Down);
    EXPECT_EQ(cbo->currentText(), QStringLiteral("文档名称"));
    click(&w, "cmdNext");
    EXPECT_EQ(w.CurrentStep(), 4);
    EXPECT_EQ(child<ucCommitDocumentWizard3>(&w, pageName(3))->NewDocumentNames(),
        QStringList({ "A01", "A02", "A03" }));
}

// A tab or a line break pasted into the naming page's boxes stays in the
// text; the check refuses it with its own text.
struct PastedText {
    const char* what;
    const char* box;
    QString text;
};

class NamingPagePaste : public WizardTest, public ::testing::WithParamInterface<PastedText> { };

TEST_P(NamingPagePaste, WithAControlCharacterIsRefused)
{
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    testenv::focusOn(&w);
    click(&w, "cmdNext");
    click(&w, "cmdNext");
    QWidget* page3 = child(&w, pageName(3));
    auto* cbo = child<QComboBox>(page3, "cboRenameType");
    cbo->setFocus();
    keyClick(cbo, Qt::Key_Down);
    keyClick(cbo, Qt::Key_Down); // "文档名称 + 页码"
    ASSERT_EQ(cbo->currentText(), QStringLiteral("文档名称 + 页码"));
    if (QString::fromUtf8(GetParam().box) == "txtReNameFormat")
        click(page3, "optReNameType(1)");
    auto* box = child<QLineEdit>(page3, GetParam().box);
    box->setFocus();
    box->selectAll();
    QGuiApplication::clipboard()->setText(GetParam().text);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, box);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(focus, &paste);
    ASSERT_EQ(box->text(), GetParam().text) << "the paste keeps the character";
    click(&w, "cmdNext");
    EXPECT_EQ(w.CurrentStep(), 3);
    EXPECT_EQ(child<QLabel>(page3, "lblError")->text(),
        QStringLiteral("命名格式出错![生成的文档名不是合法的文件名。]"));
    w.close();
}

INSTANTIATE_TEST_SUITE_P(Boxes, NamingPagePaste,
    ::testing::Values(PastedText { "page separator ending in a tab", "txtSp2", QStringLiteral("-\t") },
        PastedText { "page separator ending in a line feed", "txtSp2", QStringLiteral("-\n") },
        PastedText { "format with a line feed piece", "txtReNameFormat", QStringLiteral("[X][#][\n]") }),
    testenv::rowsNamedBy(&PastedText::what));

// ---- "直接导出" from every step -----------------------------------------------------

class DirectExport : public WizardTest, public ::testing::WithParamInterface<int> { };

TEST_P(DirectExport, ExportsWithTheSettingsShownAndCloses)
{
    saveGoodSettings();
    const QStringList docs = threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = docs;
    w.show();
    for (int s = 1; s < GetParam(); ++s)
        click(&w, "cmdNext");
    ASSERT_EQ(w.CurrentStep(), GetParam());
    click(&w, "cmdFinish");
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
    runWithWatchdog(w);
    EXPECT_FALSE(w.IsCommitSuccess);
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, Icon::Critical);
    EXPECT_EQ(boxes[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("参数设置有误，因此不能导出 :请选择一种[系统常规命名]类型!"));
    EXPECT_EQ(testenv::readBytes(mdlGlobal::IniFilePath), before);
    EXPECT_TRUE(files(out).isEmpty());
}

TEST_F(WizardTest, RunCommitBatchExportsSavesTheSettingsAndCloses)
{
    saveGoodSettings();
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
    EXPECT_EQ(exporttest::readCommit("IsCreateBatchName"), "True");
    EXPECT_EQ(exporttest::readCommit("SavePath"), out);
    EXPECT_EQ(exporttest::readCommit("ReNameFormat"), QStringLiteral("档案包名称 + 文档名称"));

    // The next wizard reads them back.
    frmCommitDocumentWizard again;
    QWidget* page4 = child(&again, pageName(4));
    EXPECT_TRUE(child<QCheckBox>(page4, "chkCreateBatchName")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(page4, "optSubFolderType(1)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(child(&again, pageName(1)), "optSaveFileType(2)")->isChecked());
}

TEST_F(WizardTest, SavedJpegIntoOneFileExportsPageFiles)
{
    saveGoodSettings();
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
    EXPECT_THROW(frmCommitDocumentWizard w, std::runtime_error);
}

// ---- A failure in the middle ------------------------------------------------------

TEST_F(WizardTest, FailedDocumentStopsTheRunWithoutStatistics)
{
    saveGoodSettings();
    threeDocuments();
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
    runWithWatchdog(w);
    EXPECT_FALSE(w.IsCommitSuccess);
    EXPECT_TRUE(files(out).isEmpty()) << "A1 page 1 and A page 11 both are A11.tif";
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text,
        QStringLiteral("命名格式出错![系统根据用户定义的命名格式生成文档名时,出现相同文档名。]"));
}

// ---- Folders the export must not write into ---------------------------------------

struct RefusedFolder {
    const char* what;
    const char* folder; // %B the open batch, %C the backup root, %A the application folder
    bool batchFolder; // "以档案包名作为父目录"
};

class FolderPageRefuses : public WizardTest, public ::testing::WithParamInterface<RefusedFolder> { };

// The folder page says why it refuses a folder inside the batch roots, and
// the wizard stays on it; nothing of the batch changes.
TEST_P(FolderPageRefuses, AFolderInsideTheBatchRoots)
{
    saveGoodSettings();
    exporttest::writeCommit({ { "SavePath", "" } });
    threeDocuments();
    testenv::writeBytes(mdlGlobal::CommittedBatchRootPath + "/b0/A01/Doc.dat", "1$");
    ASSERT_TRUE(QFile::link(mdlGlobal::BatchRootPath, env.path("linked")));
    QDir().mkpath(env.path("out2"));
    ASSERT_TRUE(QFile::link(mdlGlobal::CurrentBatchPath, env.path("out2/b1")));
    const QString folder = QString::fromUtf8(GetParam().folder)
                               .replace("%B", mdlGlobal::CurrentBatchPath)
                               .replace("%C", mdlGlobal::CommittedBatchRootPath)
                               .replace("%A", env.appFolder());
    const auto before = testenv::storeSnapshot();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    w.show();
    for (int s = 1; s < 4; ++s)
        click(&w, "cmdNext");
    ASSERT_EQ(w.CurrentStep(), 4);
    QWidget* page4 = child(&w, pageName(4));
    env.prompts().answerFolder(folder);
    click(page4, "cmdSelectPath");
    if (GetParam().batchFolder) {
        auto* chk = child<QCheckBox>(page4, "chkCreateBatchName");
        chk->setFocus();
        keyClick(chk, Qt::Key_Space, " ");
        ASSERT_TRUE(chk->isChecked());
    }
    click(&w, "cmdNext");
    EXPECT_EQ(w.CurrentStep(), 4);
    EXPECT_EQ(child<QLabel>(page4, "lblError")->text(),
        QStringLiteral("导出文件夹不能在档案包或备份档案包的文件夹之内，请选择其他文件夹!"));
    EXPECT_EQ(env.prompts().calls().back().kind, platform::PromptCall::Kind::Beep);
    EXPECT_EQ(testenv::storeSnapshot(), before);
    w.close();
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderPageRefuses,
    ::testing::Values(RefusedFolder { "the open batch", "%B", false },
        RefusedFolder { "a document of the open batch", "%B/A01", false },
        RefusedFolder { "the batch root", "%A/Batchs", false },
        RefusedFolder { "the backup root", "%C", false },
        RefusedFolder { "a backed-up batch", "%C/b0", false },
        RefusedFolder { "a folder linked to the batch root", "%A/linked", false },
        RefusedFolder { "a batch-name folder linked to the batch", "%A/out2", true }),
    testenv::rowsNamedBy(&RefusedFolder::what));

// Saved settings that point into the backups: the direct export refuses
// with the folder page's box, and writes nothing.
TEST_F(WizardTest, DirectExportIntoTheBackupsIsRefused)
{
    saveGoodSettings();
    exporttest::writeCommit({ { "SavePath", mdlGlobal::CommittedBatchRootPath + "/" } });
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    w.show();
    click(&w, "cmdFinish");
    EXPECT_FALSE(w.IsCommitSuccess);
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("‘导出档案包的目录保存方式’的参数设置有误，因此不能导出！"));
    EXPECT_TRUE(files(mdlGlobal::CommittedBatchRootPath).isEmpty());
    w.close();
}

// A hand-edited folder, relative or holding "/../", is shown and used as
// the export reads it: from the application folder, cleaned.
TEST_F(WizardTest, HandEditedFoldersAreHeldCleaned)
{
    saveGoodSettings();
    exporttest::writeCommit({ { "SavePath", "out/stray/../" }, { "SubFolderType", "1" } });
    exporttest::makeDocument("A01", 1);
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01" };
    EXPECT_EQ(child<QLineEdit>(child(&w, pageName(4)), "txtSavePath")->text(), out);
    runWithWatchdog(w);
    EXPECT_TRUE(w.IsCommitSuccess);
    EXPECT_EQ(files(out), QStringList({ "a01_/1.tif", "扫描工作量统计.csv" }));
    EXPECT_FALSE(QFileInfo::exists(out + "stray"));
    EXPECT_EQ(exporttest::readCommit("SavePath"), out);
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
    QObject::connect(look, &QTimer::timeout, &w, [&]() {
        if (!w.exporting())
            return;
        if (labels.isEmpty() || labels.back() != label->text()) {
            values << bar->value();
            labels << label->text();
        }
    });
    look->start();
    click(&w, "cmdFinish");
    look->stop();
    ASSERT_TRUE(w.IsCommitSuccess);
    ASSERT_FALSE(values.isEmpty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "the bar never goes back";
    EXPECT_EQ(values.back(), 100) << "the last page written fills the bar";
    EXPECT_TRUE(labels.contains(QStringLiteral("导出档案包...（1/3）【A01】第 2/2 页")));
    EXPECT_TRUE(labels.contains(QStringLiteral("导出档案包...（3/3）【A03】第 4/7 页")))
        << labels.join("\n").toStdString();
    const qsizetype half = labels.indexOf(QStringLiteral("导出档案包...（3/3）【A03】第 3/7 页"));
    ASSERT_GE(half, 0);
    EXPECT_EQ(values[half], 60) << "6 of 10 pages";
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
    click(&w, "cmdFinish");
    poke->stop();
    EXPECT_TRUE(sawRun);
    EXPECT_TRUE(w.IsCommitSuccess);
    EXPECT_EQ(files(out).size(), 7) << "the run was not cut short";
}

// ---- Failures inside a button ---------------------------------------------------

struct ForeignAt {
    const char* what;
    testenv::ForeignFailureAt::Call call;
    const char* starting; // the box text or picker title that fails
    int nextClicksFirst; // "下一步 >" clicks before the button
    const char* button;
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
        click(&w, "cmdNext");
    {
        testenv::ForeignFailureAt fail(env.prompts(), c.call, QString::fromUtf8(c.starting));
        click(&w, QLatin1String(c.button));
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

INSTANTIATE_TEST_SUITE_P(Wizard, ButtonFailure,
    ::testing::Values(ForeignAt { "NextAtTheNamingRefusal", Call::Beep, "", 2, "cmdNext", 3,
                          "RefreshWizardControl Error-未知错误" },
        ForeignAt { "FinishAtTheSettingsRefusal", Call::Box, "参数设置有误", 0, "cmdFinish", 5,
            "执行导出时出错！ Error-未知错误" }),
    testenv::rowsNamedBy(&ForeignAt::what));

} // namespace
