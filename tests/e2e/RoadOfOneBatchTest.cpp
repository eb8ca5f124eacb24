// The road of one batch on a fresh machine, driven through the real windows
// as an operator walks it: the start window, a new batch by name, a
// single-sided scan from SANE's test device, a document imported from a
// file, the batch closed and opened again, a double-sided scan (from the
// scripted source: the test device has no duplex), a correction with
// save-and-next, the quality check with a page deleted, the export through
// the wizard (one PDF per document), the backup list and back, the export in
// one click with the saved settings, the backup list again, and the delete.
// The disk is checked after every step.
#include "batch/FrmScanMain.h"
#include "batch/Main.h"
#include "batch/WorkWindowDriver.h"
#include "batch/frmMain.h"
#include "batch/frmNewBatch.h"
#include "export/frmCommitDocumentWizard.h"
#include "imaging/ImageControl.h"
#include "imaging/PixImage.h"
#include "platform/PathCase.h"
#include "quality/frmImageProcess.h"
#include "scan/ScanView.h"
#include "scanner/FakePageSource.h"
#include "scanner/SaneSource.h"
#include "store/mdlGlobal.h"
#include "store/mdlINI.h"
#include "support/DialogDriver.h"
#include "support/OnNextModal.h"
#include "support/PdfPages.h"
#include "support/SaneTestDevice.h"
#include "support/TestEnv.h"
#include "support/ToolbarDriver.h"
#include "viewer/ViewerTestDocument.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using platform::Answer;
using testenv::clickOn;
using testenv::clickOption;
using testenv::onNextModal;

template <typename T = QWidget> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Clicks the work window's toolbar button `key` as an operator does.
void toolbarButton(QWidget* w, const char* key)
{
    QAction* a = child<QToolBar>(w, "tlMain")->findChild<QAction*>(QLatin1String(key));
    ASSERT_NE(a, nullptr) << key;
    ASSERT_TRUE(a->isEnabled()) << key;
    // A button no operator can click fails the test; its window is closed
    // then, so the road ends instead of waiting on it.
    if (!testenv::clickToolButton(a))
        testenv::closeActiveModal();
}

// A key to the control that has the focus (the window when none has).
void key(QWidget* window, int qtKey, const QString& text = QString())
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Walks the focus of target's window with Tab to target, as the operator
// reaches a control from the keyboard.
void tabTo(QWidget* target)
{
    for (int i = 0; i < 100 && target->window()->focusWidget() != target; ++i) {
        QWidget* focus = target->window()->focusWidget();
        QTest::keyClick(focus ? focus : target->window(), Qt::Key_Tab);
    }
    ASSERT_EQ(target->window()->focusWidget(), target)
        << "Tab does not reach " << testenv::nameForFailure(target) << " from "
        << testenv::nameForFailure(target->window()->focusWidget());
}

QStringList rows(QTreeWidget* list)
{
    QStringList r;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        r << list->topLevelItem(i)->text(0);
    return r;
}

bool selectRow(QTreeWidget* list, const QString& name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == name) {
            testenv::clickRow(list->window(), list->objectName(), i);
            return list->currentItem() == list->topLevelItem(i);
        }
    }
    return false;
}

// The folders directly under a folder, found without regard to case.
QStringList folders(const QString& path)
{
    return QDir(platform::resolvePath(path)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList filesIn(const QString& path)
{
    return QDir(platform::resolvePath(path)).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// The page names of a document as "Doc.dat" holds them; each must be a
// page name ("P", the time, a counter) with its page file beside it, and no
// other file may stand in the folder.
QStringList pageList(const QString& batch, const QString& document)
{
    const QString folder = platform::resolvePath(batch + QLatin1Char('/') + document);
    const QByteArray bytes = testenv::readBytes(folder + QStringLiteral("/Doc.dat"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^(P\\d{13,}\\$)+$")).match(QString::fromUtf8(bytes)).hasMatch())
        << document.toStdString() << ": " << bytes.toStdString();
    const QStringList pages = QString::fromUtf8(bytes).split(QLatin1Char('$'), Qt::SkipEmptyParts);
    QStringList expected { QStringLiteral("Doc.dat") };
    for (const QString& p : pages)
        expected << p + QStringLiteral(".tif");
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(filesIn(folder), expected) << document.toStdString();
    return pages;
}

struct Page {
    int width = 0;
    int height = 0;
    int depth = 0;
};

Page readPage(const QString& file)
{
    imaging::ImageControl c;
    c.load(platform::resolvePath(file));
    EXPECT_EQ(c.lastError(), 0) << file.toStdString();
    return { c.width(), c.height(), c.bitsPerPixel() };
}

Page pageOf(const QString& batch, const QString& document, const QString& page)
{
    return readPage(batch + QLatin1Char('/') + document + QLatin1Char('/') + page + QStringLiteral(".tif"));
}

void answerNumber(const QString& number)
{
    onNextModal([number](QWidget* d) {
        testenv::typeInto(d, QStringLiteral("txtInput"), number);
        clickOn(d, "cmdOK");
    });
}

void pickScanner(QWidget* w, const QString& device)
{
    onNextModal([device](QWidget* d) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("lstSources"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().endsWith(QStringLiteral("(") + device + QLatin1Char(')')))
                testenv::clickRow(d, QStringLiteral("lstSources"), i);
        }
        clickOn(d, "cmdOK");
    });
    clickOn(w, "btnSelectScanner");
}

void declineNextBatch()
{
    onNextModal<frmNewBatch>([](frmNewBatch* d) { clickOn(d, "cmdCancel"); });
}

imaging::PixHandle fakePage(int n)
{
    imaging::PixHandle p = imaging::fromQImage(viewertest::drawnPage(n, 8, QSize(400, 560)));
    p.setResolution(150, 150);
    return p;
}

class RoadOfOneBatch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Small grey pages at 150 dpi from the device's flatbed.
        ASSERT_TRUE(testenv::useSaneTestDevice({ { QStringLiteral("br_x"), QStringLiteral("40.0") },
            { QStringLiteral("br_y"), QStringLiteral("60.0") } }));
    }
    // The first window scans through the real SANE code path.
    RoadOfOneBatch() { ScanView::setPageSourceFactory(scanner::makeSaneSource); }
    ~RoadOfOneBatch() override
    {
        ScanView::setPageSourceFactory(nullptr);
        mdlGlobal::CurrentBatchPath.clear();
    }
    QString working() const { return env.path(QStringLiteral("Batchs")); }
    QString backups() const { return env.path(QStringLiteral("CommittedBatchs")); }
    QString batch() const { return working() + QStringLiteral("/road1"); }
    QString commit(const char* key) const
    {
        return mdlINI::ReadINI(env.path(QStringLiteral("data.ini")), QStringLiteral("Commit"),
            QLatin1String(key), QStringLiteral("<none>"));
    }
    QStringList boxes()
    {
        QStringList r;
        for (const auto& m : env.prompts().messages())
            r << m.title + QLatin1Char('|') + m.text;
        EXPECT_FALSE(env.prompts().hadUnexpected()) << testenv::describeCalls(env.prompts());
        env.prompts().clear();
        return r;
    }

    // In the first window: a scan from the device, a file imported.
    void firstWindow(FrmScanMain& w)
    {
        EXPECT_EQ(
            boxes(), QStringList { "提醒|Road1：名称可能有问题，请仔细检查！确认没问题，请按【是】。" });
        EXPECT_EQ(w.windowTitle(), QStringLiteral("加工处理【road1】-Tessaroll"));
        auto* list = child<QTreeWidget>(&w, "lstView");
        EXPECT_TRUE(rows(list).isEmpty());
        EXPECT_EQ(folders(batch()), QStringList());

        // A fresh machine: the operator picks the scanner and scans without
        // the driver's dialog.
        auto* dlg = child<QCheckBox>(&w, "chkShowScanDlg");
        if (dlg->isChecked())
            clickOption(&w, "chkShowScanDlg");
        pickScanner(&w, QStringLiteral("test:0"));
        answerNumber(QStringLiteral("A001"));
        clickOn(&w, "btnScanNewDoc");
        EXPECT_EQ(rows(list), QStringList { "A001" });
        EXPECT_EQ(folders(batch()), QStringList { "a001" });
        const QStringList scanned = pageList(batch(), QStringLiteral("a001"));
        ASSERT_EQ(scanned.size(), 10) << "the device's feeder gives ten sheets";
        const Page p = pageOf(batch(), QStringLiteral("a001"), scanned[0]);
        EXPECT_EQ(p.depth, 8);
        EXPECT_GT(p.width, 100);
        EXPECT_EQ(boxes(), QStringList());

        // A second document from an image file.
        const QString file = env.path(QStringLiteral("in/B002.tif"));
        QDir().mkpath(env.path(QStringLiteral("in")));
        ASSERT_TRUE(viewertest::writePage(file, viewertest::drawnPage(2, 1, QSize(300, 420))));
        env.prompts().answerFiles({ file });
        toolbarButton(&w, "ImportDocument");
        EXPECT_EQ(rows(list), (QStringList { "A001", "B002" }));
        EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("B002"));
        EXPECT_EQ(folders(batch()), (QStringList { "a001", "b002" }));
        const QStringList imported = pageList(batch(), QStringLiteral("b002"));
        ASSERT_EQ(imported.size(), 1);
        EXPECT_EQ(pageOf(batch(), QStringLiteral("b002"), imported[0]).width, 300);
        EXPECT_EQ(boxes(), QStringList());

        toolbarButton(&w, "Exit");
    }

    // In the batch opened again: a double-sided scan, a correction, the
    // quality check and the export through the wizard.
    void secondWindow(FrmScanMain& w)
    {
        auto* list = child<QTreeWidget>(&w, "lstView");
        EXPECT_EQ(rows(list), (QStringList { "a001", "b002" })) << "listed by folder name";
        pickScanner(&w, QStringLiteral("fake:0"));
        answerNumber(QStringLiteral("C003"));
        clickOn(&w, "btnDoubleScanNewDoc");
        EXPECT_EQ(rows(list), (QStringList { "a001", "b002", "C003" }));
        EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("C003"));
        const QStringList scanned = pageList(batch(), QStringLiteral("c003"));
        ASSERT_EQ(scanned.size(), 3);
        EXPECT_EQ(pageOf(batch(), QStringLiteral("c003"), scanned[0]).width, 400);
        EXPECT_EQ(boxes(), QStringList());

        // Turn the first page on screen, then save it and go on.
        auto* scan = child<ScanView>(&w, "ScanView1");
        ASSERT_EQ(scan->SelectedPageNum(), 1);
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(selectRow(list, QStringLiteral("C003")));
        QApplication::processEvents();
        key(&w, Qt::Key_Q, QStringLiteral("q"));
        EXPECT_EQ(pageOf(batch(), QStringLiteral("c003"), scanned[0]).width, 400) << "not saved yet";
        key(&w, Qt::Key_Space, QStringLiteral(" "));
        EXPECT_EQ(scan->SelectedPageNum(), 2);
        const Page turned = pageOf(batch(), QStringLiteral("c003"), scanned[0]);
        EXPECT_EQ(turned.width, 560);
        EXPECT_EQ(turned.height, 400);
        EXPECT_EQ(pageList(batch(), QStringLiteral("c003")), scanned);

        // The quality check: the second page is deleted.
        onNextModal<frmImageProcess>([this](frmImageProcess* q) {
            // The view takes the focus by a click only (Tab passes it by):
            // one near its corner.
            QTest::mouseClick(child(q, "Img"), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            EXPECT_EQ(QApplication::focusWidget(), child(q, "Img"));
            QApplication::processEvents();
            key(q, Qt::Key_Period, QStringLiteral("."));
            env.prompts().answer(Answer::Yes);
            key(q, Qt::Key_Delete);
            env.prompts().answer(Answer::Ok);
            clickOn(q, "btnExit");
        });
        toolbarButton(&w, "ImageProcess");
        EXPECT_EQ(boxes(), (QStringList { "删除页|确认删除当前选定的页?", "提醒|确认退出图像处理界面？" }));
        EXPECT_EQ(pageList(batch(), QStringLiteral("c003")), (QStringList { scanned[0], scanned[2] }));
        EXPECT_EQ(scan->PageCount(), 2) << "the document is read again from disk";

        // The export through the wizard: PDF, one file per document, named
        // after the documents, into the chosen folder.
        onNextModal<frmCommitDocumentWizard>([this](frmCommitDocumentWizard* z) {
            clickOption(z, "optSaveFileType(2)");
            clickOn(z, "cmdNext");
            clickOption(z, "optSaveType(1)");
            clickOn(z, "cmdNext");
            auto* names = child<QComboBox>(z, "cboRenameType");
            tabTo(names);
            QTest::keyClick(names, Qt::Key_Down);
            EXPECT_EQ(names->currentText(), QStringLiteral("文档名称"));
            clickOn(z, "cmdNext");
            QDir().mkpath(env.path(QStringLiteral("out1")));
            env.prompts().answerFolder(env.path(QStringLiteral("out1")));
            clickOn(z, "cmdSelectPath");
            clickOn(z, "cmdNext");
        });
        declineNextBatch();
        batchtest::chooseFromToolbarMenu(&w, "CommitBatch", "CommitSetting");
    }

    testenv::TestEnv env;
};

TEST_F(RoadOfOneBatch, FromANewBatchThroughTheExportToTheBackupAndBack)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    std::unique_ptr<frmMain> start = Main();
    auto* workingList = child<QTreeWidget>(start.get(), "lstBatchView");
    auto* backupList = child<QTreeWidget>(start.get(), "lstCommitBatchView");
    EXPECT_TRUE(rows(workingList).isEmpty());

    // 1-2. A new batch by name; the work window opens on it.
    onNextModal<frmNewBatch>([this](frmNewBatch* d) {
        onNextModal<FrmScanMain>([this](FrmScanMain* w) { firstWindow(*w); });
        testenv::typeInto(d, QStringLiteral("txtNewBatchName"), QStringLiteral("Road1"));
        env.prompts().answer(Answer::Yes); // the name is confirmed
        clickOn(d, "cmdOK");
    });
    clickOn(start.get(), "cmdScanBatch");
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(rows(workingList), QStringList { "road1" });
    EXPECT_EQ(folders(working()), QStringList { "road1" });

    // 3-7. Opened again, with the double-sided scanner.
    ScanView::setPageSourceFactory([]() -> std::unique_ptr<scanner::PageSource> {
        auto f = std::make_unique<scanner::FakePageSource>();
        f->setDuplexSupported(true);
        for (int n = 1; n <= 3; ++n)
            f->addPage(fakePage(n));
        return f;
    });
    ASSERT_TRUE(selectRow(workingList, QStringLiteral("road1")));
    onNextModal<FrmScanMain>([this](FrmScanMain* w) { secondWindow(*w); });
    clickOn(start.get(), "cmdOpenBatch");
    EXPECT_EQ(boxes(), QStringList { "完成|提交档案包【road1】成功！" });

    // 8. Exported: one PDF per document, the statistics row, the settings
    // saved; the batch moved whole from the working root to the backup root.
    const QString out1 = env.path(QStringLiteral("out1"));
    EXPECT_EQ(filesIn(out1), (QStringList { "a001.pdf", "b002.pdf", "C003.pdf", "扫描工作量统计.csv" }));
    EXPECT_EQ(testenv::pdfPageCount(out1 + QStringLiteral("/a001.pdf")), 10);
    EXPECT_EQ(testenv::pdfPageCount(out1 + QStringLiteral("/b002.pdf")), 1);
    EXPECT_EQ(testenv::pdfPageCount(out1 + QStringLiteral("/C003.pdf")), 2);
    const QStringList stats
        = QString::fromUtf8(testenv::readBytes(out1 + QStringLiteral("/扫描工作量统计.csv")))
              .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(stats.size(), 2);
    EXPECT_EQ(stats[0], QStringLiteral("扫描日期,档案包,总页数"));
    EXPECT_TRUE(stats[1].endsWith(QStringLiteral(",road1,13"))) << stats[1].toStdString();
    EXPECT_EQ(commit("SaveFileType"), QStringLiteral("2"));
    EXPECT_EQ(commit("SaveType"), QStringLiteral("1"));
    EXPECT_EQ(commit("SavePath"), out1 + QLatin1Char('/'));
    EXPECT_EQ(folders(working()), QStringList());
    EXPECT_EQ(rows(workingList), QStringList());
    EXPECT_EQ(folders(backups()), QStringList { "road1" });
    const QString backup = backups() + QStringLiteral("/road1");
    EXPECT_EQ(folders(backup), (QStringList { "a001", "b002", "c003" }));
    EXPECT_EQ(pageList(backup, QStringLiteral("c003")).size(), 2);

    // 9. The backup list shows it; moved back for rework.
    clickOn(start.get(), "btnShowList");
    EXPECT_EQ(rows(backupList), QStringList { "road1" });
    ASSERT_TRUE(selectRow(backupList, QStringLiteral("road1")));
    env.prompts().answer(Answer::Yes);
    clickOn(start.get(), "btnMoveCommitBatch");
    EXPECT_EQ(boxes(), QStringList { "提醒|确认移动档案包【road1】？" });
    EXPECT_EQ(rows(backupList), QStringList());
    EXPECT_EQ(rows(workingList), QStringList { "road1" });
    EXPECT_EQ(folders(backups()), QStringList());
    EXPECT_EQ(folders(batch()), (QStringList { "a001", "b002", "c003" }));

    // The export in one click with saved settings: TIFF page files into a
    // second folder. No window saves settings without exporting, so the
    // settings file is changed as an administrator would.
    const QString out2 = env.path(QStringLiteral("out2"));
    QDir().mkpath(out2);
    for (const auto& [k, v] : { std::pair { "SaveFileType", QStringLiteral("0") },
             std::pair { "SaveType", QStringLiteral("0") }, std::pair { "ReNameType", QStringLiteral("0") },
             std::pair { "ReNameFormat", QStringLiteral("文档名称 + 页码") },
             std::pair { "ReNameSp2", QStringLiteral("_") },
             std::pair { "SavePath", out2 + QLatin1Char('/') } })
        mdlINI::WriteINI(env.path(QStringLiteral("data.ini")), QStringLiteral("Commit"), QLatin1String(k), v);
    ASSERT_TRUE(selectRow(workingList, QStringLiteral("road1")));
    onNextModal<FrmScanMain>([this](FrmScanMain* w) {
        EXPECT_EQ(rows(child<QTreeWidget>(w, "lstView")), (QStringList { "a001", "b002", "c003" }));
        env.prompts().answer(Answer::Yes);
        declineNextBatch();
        toolbarButton(w, "CommitBatch");
    });
    clickOn(start.get(), "cmdOpenBatch");
    EXPECT_EQ(boxes(), (QStringList { "提交|确认完成档案包【road1】？", "完成|提交档案包【road1】成功！" }));
    QStringList pageFiles;
    for (int n = 1; n <= 10; ++n)
        pageFiles << QStringLiteral("a001_%1.tif").arg(n);
    pageFiles << QStringLiteral("b002_1.tif") << QStringLiteral("c003_1.tif") << QStringLiteral("c003_2.tif")
              << QStringLiteral("扫描工作量统计.csv");
    pageFiles.sort(Qt::CaseInsensitive);
    EXPECT_EQ(filesIn(out2), pageFiles);
    EXPECT_EQ(readPage(out2 + QStringLiteral("/c003_1.tif")).width, 560) << "the turned page";
    EXPECT_EQ(readPage(out2 + QStringLiteral("/b002_1.tif")).depth, 1);
    EXPECT_TRUE(QString::fromUtf8(testenv::readBytes(out2 + QStringLiteral("/扫描工作量统计.csv")))
                    .contains(QStringLiteral(",road1,13\r\n")));
    EXPECT_EQ(folders(working()), QStringList());
    EXPECT_EQ(folders(backups()), QStringList { "road1" });

    // The backup list again; the batch deleted.
    clickOn(start.get(), "btnShowList");
    EXPECT_EQ(rows(backupList), QStringList { "road1" });
    ASSERT_TRUE(selectRow(backupList, QStringLiteral("road1")));
    env.prompts().answer(Answer::Yes);
    clickOn(start.get(), "btnDeleteCommitBatch");
    EXPECT_EQ(boxes(), QStringList { "提醒|确认删除档案包【road1】？" });
    EXPECT_EQ(rows(backupList), QStringList());
    EXPECT_EQ(folders(backups()), QStringList());
    EXPECT_EQ(folders(working()), QStringList());

    // Nothing failed along the road: the day's log holds no failure.
    const QString log = QString::fromUtf8(
        testenv::readBytes(platform::resolvePath(env.path(QStringLiteral("Log/") + today + ".log"))));
    EXPECT_FALSE(log.contains(QStringLiteral("Err"))) << log.toStdString();
    EXPECT_FALSE(env.prompts().hadUnexpected()) << testenv::describeCalls(env.prompts());
}

} // namespace
