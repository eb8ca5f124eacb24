#include "batch/FrmScanMain.h"
#include "imaging/ImageControl.h"
#include "scan/ScanView.h"
#include "store/mdlGlobal.h"
#include "support/LogText.h"
#include "support/OnNextModal.h"
#include "support/TestEnv.h"
#include "support/WindowFocus.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::Answer;
using testenv::onNextModal;

// A batch under the working root, made by hand: each document is a folder
// with its page list and one small page file per entry.
QString makeBatch(const QString& name)
{
    const QString path = mdlGlobal::BatchRootPath + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

// A small 1-bit page: a frame with n bars inside, so pages tell apart.
void writePage(const QString& path, int n)
{
    constexpr int w = 160, h = 220;
    imaging::PixHandle pix = imaging::PixHandle::create(w, h, 1);
    std::vector<std::uint8_t> row(w / 8);
    for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0);
        const bool edge = y < 4 || y >= h - 4;
        const bool bar = y >= 30 && (y - 30) % 24 < 8 && (y - 30) / 24 < n;
        for (int x = 0; x < w; ++x) {
            const bool black = edge || x < 4 || x >= w - 4 || (bar && x >= 24 && x < w - 24);
            if (black)
                row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        }
        pix.setRow(y, row.data());
    }
    imaging::ImageControl c;
    c.assignHandle(std::move(pix));
    c.setSaveFileName(path);
    c.setSaveFileType(imaging::FileType::TiffBitonal);
    c.setSaveCompression(imaging::Compression::Group4);
    c.save();
    ASSERT_EQ(c.lastError(), 0) << path.toStdString();
}

void makeDocument(const QString& batch, const QString& name, int pages)
{
    const QString folder = batch + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    QByteArray list;
    for (int i = 1; i <= pages; ++i) {
        const QByteArray page = "P12150101000" + QByteArray::number(i);
        list += page + "$";
        writePage(folder + QLatin1Char('/') + QString::fromLatin1(page) + QStringLiteral(".tif"), i);
    }
    testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), list);
}

class FrmScanMainTest : public ::testing::Test {
protected:
    FrmScanMainTest() { mdlGlobal::InitGlobalVariable(env.appFolder()); }

    // A window opened on a batch, as the start window opens one.
    std::unique_ptr<FrmScanMain> open(const QString& batchPath)
    {
        mdlGlobal::CurrentBatchPath = batchPath;
        auto w = std::make_unique<FrmScanMain>();
        w->OpenBatch();
        return w;
    }
    static QAction* button(FrmScanMain& w, const char* key)
    {
        return w.findChild<QToolBar*>(QStringLiteral("tlMain"))->findChild<QAction*>(QLatin1String(key));
    }
    static QString panel(FrmScanMain& w, int n)
    {
        return w.findChild<QLabel*>(QStringLiteral("Panel(%1)").arg(n))->text();
    }
    static QTreeWidget* list(FrmScanMain& w) { return w.findChild<QTreeWidget*>(QStringLiteral("lstView")); }
    static QStringList rows(FrmScanMain& w)
    {
        QStringList r;
        for (int i = 0; i < list(w)->topLevelItemCount(); ++i)
            r << list(w)->topLevelItem(i)->text(0);
        return r;
    }
    static ScanView* workspace(FrmScanMain& w) { return w.findChild<ScanView*>(QStringLiteral("ScanView1")); }
    static void key(QWidget* target, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, mods);
        QApplication::sendEvent(target, &press);
    }
    QString ini() { return QString::fromUtf8(testenv::readBytes(mdlGlobal::IniFilePath)); }

    testenv::TestEnv env;
};

TEST_F(FrmScanMainTest, ListsTheDocumentsByNameAndShowsTheFirst)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("b2"), 1);
    makeDocument(batch, QStringLiteral("A1"), 3);
    makeDocument(batch, QStringLiteral("a3"), 2);
    makeDocument(batch, QStringLiteral("C"), 4);
    QDir().mkpath(batch + QStringLiteral("/NoList")); // a folder without "Doc.dat" is no document
    makeDocument(batch, QStringLiteral(".hidden"), 1);
    testenv::writeBytes(batch + QStringLiteral("/Doc.dat"), "X$"); // a file, not a folder

    auto w = open(batch);
    EXPECT_EQ(rows(*w), (QStringList { "A1", "a3", "b2", "C" }));
    EXPECT_EQ(list(*w)->headerItem()->text(0), QStringLiteral("档案（件）列表"));
    for (int i = 0; i < list(*w)->topLevelItemCount(); ++i)
        EXPECT_FALSE(list(*w)->topLevelItem(i)->flags() & Qt::ItemIsEditable);
    ASSERT_EQ(list(*w)->selectedItems().size(), 1);
    EXPECT_EQ(list(*w)->selectedItems().first()->text(0), QStringLiteral("A1"));

    EXPECT_EQ(w->windowTitle(), QStringLiteral("加工处理【b1】-Tessaroll"));
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), 1);
    const std::map<int, QString> expected = { { 1, "档案包" }, { 2, "b1" }, { 3, "档案总数" }, { 4, "4" },
        { 5, "总页数" }, { 6, "10" }, { 7, "当前选定档案:" }, { 8, "A1" }, { 9, "页:" }, { 10, "1/3" },
        { 11, "页图像属性" }, { 12, "操作状态：" }, { 13, "" } };
    for (const auto& [n, text] : expected)
        EXPECT_EQ(panel(*w, n), text) << "panel " << n;
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Panel(1)"))->toolTip(), QStringLiteral("档案包"));
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(workspace(*w)->ShowScanProfile());
    EXPECT_TRUE(workspace(*w)->IsAppendAllPage());
    EXPECT_TRUE(workspace(*w)->IsInsertAllPage());
}

TEST_F(FrmScanMainTest, AVanishedBatchFolderIsCreatedAnewInLowerCase)
{
    QDir().mkpath(mdlGlobal::BatchRootPath);
    auto w = open(mdlGlobal::BatchRootPath + QStringLiteral("/Gone"));
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, mdlGlobal::BatchRootPath + QStringLiteral("/gone"));
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath).exists());
    EXPECT_TRUE(rows(*w).isEmpty());
    EXPECT_EQ(panel(*w, 4), QStringLiteral("0"));
    EXPECT_EQ(panel(*w, 8), QString());
    EXPECT_EQ(panel(*w, 10), QString());
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), -1);
}

TEST_F(FrmScanMainTest, APageListThatDoesNotLoadIsListedWithNoPageShown)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    testenv::writeBytes(batch + QStringLiteral("/Broken/Doc.dat"), "   ");
    makeDocument(batch, QStringLiteral("Good"), 2);
    auto w = open(batch);
    EXPECT_EQ(rows(*w), (QStringList { "Broken", "Good" }));
    EXPECT_EQ(panel(*w, 8), QStringLiteral("Broken"));
    EXPECT_EQ(panel(*w, 10), QStringLiteral("-1/0"));
    EXPECT_EQ(panel(*w, 6), QStringLiteral("2"));
    // The page buttons keep the state they had: nothing was shown yet.
    for (const char* k : { "AppendPageFromFile", "InsertPageFromFile", "MovePage", "DeletePage" })
        EXPECT_FALSE(button(*w, k)->isEnabled()) << k;
    EXPECT_TRUE(button(*w, "DeleteDocument")->isEnabled());

    // Picking the good row shows it; the toolbar is not refreshed by a row.
    list(*w)->setCurrentItem(list(*w)->topLevelItem(1));
    EXPECT_EQ(panel(*w, 8), QStringLiteral("Good"));
    EXPECT_EQ(panel(*w, 10), QStringLiteral("1/2"));
    EXPECT_FALSE(button(*w, "MovePage")->isEnabled());
}

// Only what stands inside the batch is listed: a document folder or a page
// list that is a link leading elsewhere is no document, a page file that is
// such a link is not counted, a list named in another case is found, and a
// folder whose name is not valid UTF-8 stays out (logged).
TEST_F(FrmScanMainTest, ListsOnlyTheDocumentsThatStandInsideTheBatch)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    const auto link = [](const QString& target, const QString& at) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0)
            << at.toStdString();
    };
    makeDocument(batch, QStringLiteral("Inside"), 2);
    link(QStringLiteral("Inside"), batch + QStringLiteral("/LinkIn"));
    QDir().mkpath(batch + QStringLiteral("/Lower"));
    writePage(batch + QStringLiteral("/Lower/P1.tif"), 1);
    testenv::writeBytes(batch + QStringLiteral("/Lower/doc.DAT"), "P1$");
    makeDocument(env.path("elsewhere"), QStringLiteral("Out"), 1);
    link(env.path("elsewhere/Out"), batch + QStringLiteral("/Outside"));
    QDir().mkpath(batch + QStringLiteral("/DatOut"));
    link(env.path("elsewhere/Out/Doc.dat"), batch + QStringLiteral("/DatOut/Doc.dat"));
    QDir().mkpath(batch + QStringLiteral("/PageOut"));
    writePage(batch + QStringLiteral("/PageOut/P1.tif"), 1);
    link(env.path("elsewhere/Out/P121501010001.tif"), batch + QStringLiteral("/PageOut/P2.tif"));
    testenv::writeBytes(batch + QStringLiteral("/PageOut/Doc.dat"), "P1$P2$");
    QDir().mkpath(batch + QStringLiteral("/DatFolder/Doc.dat"));
    const QByteArray raw = QFile::encodeName(batch) + "/D\xe9";
    ASSERT_EQ(::mkdir(raw.constData(), 0755), 0);
    std::FILE* list = std::fopen((raw + "/Doc.dat").constData(), "wb");
    ASSERT_NE(list, nullptr);
    std::fputs("P1$", list);
    std::fclose(list);

    auto w = open(batch);
    EXPECT_EQ(rows(*w), (QStringList { "Inside", "LinkIn", "Lower", "PageOut" }));
    EXPECT_EQ(panel(*w, 4), QStringLiteral("4"));
    EXPECT_EQ(panel(*w, 6), QStringLiteral("6"));
    EXPECT_EQ(panel(*w, 8), QStringLiteral("Inside"));
    EXPECT_EQ(panel(*w, 10), QStringLiteral("1/2"));
    EXPECT_TRUE(testenv::logText(env).contains(QStringLiteral("不列出：") + batch + QStringLiteral("/D")));
    EXPECT_TRUE(env.prompts().calls().empty());

    // Refreshing the list finds the same.
    w->findChild<QAction*>(QStringLiteral("mnuReflash"))->trigger();
    EXPECT_EQ(rows(*w), (QStringList { "Inside", "LinkIn", "Lower", "PageOut" }));
    EXPECT_EQ(panel(*w, 6), QStringLiteral("6"));
    // The temporary folder cannot remove what it cannot name.
    ::unlink((raw + "/Doc.dat").constData());
    ::rmdir(raw.constData());
}

struct ToolbarCase {
    const char* description;
    bool batchOpen;
    int documents;
    bool releaseScanButton;
    std::vector<const char*> enabled;
};

void PrintTo(const ToolbarCase& c, std::ostream* os)
{
    *os << c.description;
}

class FrmScanMainToolbarTest : public FrmScanMainTest, public ::testing::WithParamInterface<ToolbarCase> { };

TEST_P(FrmScanMainToolbarTest, EnablesTheButtonsForTheBatch)
{
    const ToolbarCase& c = GetParam();
    QString path;
    if (c.batchOpen) {
        path = makeBatch(QStringLiteral("b1"));
        for (int i = 0; i < c.documents; ++i)
            makeDocument(path, QStringLiteral("D%1").arg(i), 2);
    }
    auto w = open(path);
    if (c.releaseScanButton)
        button(*w, "ScanDocument")->trigger();
    for (const char* k :
        { "ScanDocument", "ImageProcess", "CommitBatch", "DeleteBatch", "ImportDocument", "DeleteDocument",
            "AppendPageFromFile", "InsertPageFromFile", "MovePage", "DeletePage", "Exit" }) {
        const bool want = std::find_if(c.enabled.begin(), c.enabled.end(), [&](const char* e) {
            return qstrcmp(e, k) == 0;
        }) != c.enabled.end();
        EXPECT_EQ(button(*w, k)->isEnabled(), want) << c.description << ": " << k;
    }
    EXPECT_EQ(button(*w, "ScanDocument")->isChecked(), !c.releaseScanButton);
    EXPECT_EQ(workspace(*w)->ShowScanProfile(), !c.releaseScanButton);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrmScanMainToolbarTest,
    ::testing::Values(ToolbarCase { "no batch", false, 0, false, { "Exit" } },
        ToolbarCase { "empty batch", true, 0, false, { "ScanDocument", "ImportDocument", "Exit" } },
        ToolbarCase { "empty batch, panel hidden", true, 0, true,
            { "ScanDocument", "ImportDocument", "DeleteBatch", "Exit" } },
        ToolbarCase { "documents", true, 2, false,
            { "ScanDocument", "ImageProcess", "CommitBatch", "ImportDocument", "DeleteDocument",
                "AppendPageFromFile", "InsertPageFromFile", "MovePage", "DeletePage", "Exit" } },
        ToolbarCase { "documents, panel hidden", true, 2, true,
            { "ScanDocument", "ImageProcess", "CommitBatch", "DeleteBatch", "ImportDocument",
                "DeleteDocument", "AppendPageFromFile", "InsertPageFromFile", "MovePage", "DeletePage",
                "Exit" } }),
    [](const auto& info) {
        QString n = QString::fromUtf8(info.param.description);
        n.remove(QLatin1Char(' ')).remove(QLatin1Char(','));
        return n.toStdString();
    });

TEST_F(FrmScanMainTest, PageKeysPageWhateverHasTheFocusAndOtherKeysGoToTheWorkspace)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D1"), 3);
    auto w = open(batch);
    QWidget* focus = testenv::focusOn(w.get(), list(*w));
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->window(), w.get());

    key(focus, Qt::Key_PageDown);
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), 2);
    EXPECT_EQ(panel(*w, 10), QStringLiteral("2/3"));
    // The list did not move its row: the window took the key.
    EXPECT_EQ(list(*w)->currentItem()->text(0), QStringLiteral("D1"));
    key(focus, Qt::Key_PageDown);
    key(focus, Qt::Key_PageDown);
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), 3);
    key(focus, Qt::Key_PageUp);
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), 2);
    // "," and "." are the viewer's: they reach it through the workspace.
    key(focus, Qt::Key_Period);
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), 3);
    key(focus, Qt::Key_Comma);
    key(focus, Qt::Key_Comma);
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), 1);
    // Esc does not close the window.
    key(focus, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    w->close();
}

// Q turns the page on screen, Space saves it and goes on, W and H turn and
// undo, M moves the page: the keyboard alone, with the focus in the list.
TEST_F(FrmScanMainTest, TheOperatorCorrectsADocumentWithTheKeyboardAlone)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D1"), 3);
    auto w = open(batch);
    QWidget* focus = testenv::focusOn(w.get(), list(*w));
    ASSERT_NE(focus, nullptr);
    ScanView* ws = workspace(*w);
    const auto width = [ws] { return ws->imageView()->ImageWidth().value_or(0); };
    ASSERT_EQ(width(), 160);

    key(focus, Qt::Key_Q);
    EXPECT_EQ(width(), 220);
    key(focus, Qt::Key_Space);
    EXPECT_EQ(ws->SelectedPageNum(), 2);
    imaging::ImageControl saved;
    saved.load(batch + QStringLiteral("/D1/P121501010001.tif"));
    ASSERT_EQ(saved.lastError(), 0);
    EXPECT_EQ(saved.width(), 220);

    key(focus, Qt::Key_W);
    EXPECT_EQ(width(), 220);
    key(focus, Qt::Key_H);
    EXPECT_EQ(width(), 160);

    onNextModal<QDialog>([](QDialog* d) {
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtInput")), QStringLiteral("1"));
        QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("txtInput")), Qt::Key_Return);
    });
    key(focus, Qt::Key_M);
    EXPECT_EQ(testenv::readBytes(batch + QStringLiteral("/D1/Doc.dat")),
        QByteArray("P121501010002$P121501010001$P121501010003$"));
    EXPECT_EQ(ws->SelectedPageNum(), 1);
    EXPECT_TRUE(env.prompts().messages().empty()) << testenv::describeCalls(env.prompts());
    // The list kept its row: the workspace took the letters.
    EXPECT_EQ(list(*w)->currentItem()->text(0), QStringLiteral("D1"));
    w->close();
}

TEST_F(FrmScanMainTest, ClosingClearsTheBatchSavesTheSettingsAndEmptiesTheWorkspace)
{
    testenv::writeBytes(
        mdlGlobal::IniFilePath, "[ScanView]\r\nScannerName=Test scanner\r\nDuplex=0\r\nAutoDeskew=0\r\n");
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D1"), 2);
    auto w = open(batch);
    EXPECT_EQ(ScanView::ScanDuplex, 0);
    w->findChild<QCheckBox*>(QStringLiteral("chkAutoDeskew"))->setChecked(true);
    w->show();
    ASSERT_EQ(workspace(*w)->SelectedPageNum(), 1);
    workspace(*w)->ImgCrop().assignHandle(imaging::PixHandle::create(4, 4, 1));

    button(*w, "Exit")->trigger();
    EXPECT_FALSE(workspace(*w)->ImgCrop().hasImage()) << "the workspace was terminated";
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, QString());
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), -1);
    const QString text = ini();
    for (const char* line : { "ScannerName=Test scanner", "ShowScanner=1", "DelBlankPage=0", "BackClear=0",
             "AutoDeskew=1", "Duplex=0" })
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    // A closed window stays closed: the toolbar click did nothing more.
    EXPECT_FALSE(w->findChild<QToolBar*>(QStringLiteral("tlMain"))->isEnabled());
    EXPECT_FALSE(w->findChild<QTimer*>(QStringLiteral("tmrCaption"))->isActive());
    // Closing again does not save again.
    testenv::writeBytes(mdlGlobal::IniFilePath, "");
    w->close();
    EXPECT_EQ(ini(), QString());
}

TEST_F(FrmScanMainTest, TheSettingsAreReadWhenTheWindowLoadsAndDefaultsWrittenBack)
{
    auto w = open(makeBatch(QStringLiteral("b1")));
    const QString text = ini();
    for (const char* line : { "[ScanView]", "ScannerName=", "Pixel=200", "Resolution=1", "Duplex=1",
             "ShowScanner=1", "DelBlankPage=0", "BackClear=0", "AutoDeskew=0" })
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("chkShowScanDlg"))->isChecked());
}

TEST_F(FrmScanMainTest, ABadNumberInTheSettingsStillOpensTheWindow)
{
    testenv::writeBytes(mdlGlobal::IniFilePath, "[ScanView]\r\nResolution=high\r\nBackClear=1\r\n");
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D1"), 1);
    auto w = open(batch);
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("chkBackClear"))->isChecked());
    EXPECT_EQ(rows(*w), QStringList { "D1" });
}

TEST_F(FrmScanMainTest, TheCaptionFollowsTheBatchOnlyWhenTheTimerFires)
{
    auto w = open(makeBatch(QStringLiteral("b1")));
    auto* timer = w->findChild<QTimer*>(QStringLiteral("tmrCaption"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 15000);
    EXPECT_TRUE(timer->isActive());

    mdlGlobal::CurrentBatchPath = makeBatch(QStringLiteral("next"));
    w->NewBatch();
    EXPECT_EQ(panel(*w, 2), QStringLiteral("next"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("加工处理【b1】-Tessaroll"));
    timer->setInterval(0);
    QElapsedTimer guard;
    guard.start();
    while (w->windowTitle().contains(QLatin1String("b1")) && guard.elapsed() < 5000)
        QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("加工处理【next】-Tessaroll"));
}

TEST_F(FrmScanMainTest, FinishingTheBatchAsksFirst)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D1"), 1);
    auto w = open(batch);
    env.prompts().answer(Answer::No);
    button(*w, "CommitBatch")->trigger();
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("确认完成档案包【b1】？"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("提交"));
    EXPECT_EQ(boxes[0].icon, platform::Icon::None);
    EXPECT_EQ(boxes[0].buttons, platform::Buttons::YesNo);
    EXPECT_FALSE(env.prompts().hadUnexpected());
    EXPECT_TRUE(w->findChild<QToolBar*>(QStringLiteral("tlMain"))->isEnabled());
    EXPECT_EQ(panel(*w, 13), QString());
}

TEST_F(FrmScanMainTest, RefreshRebuildsTheListFromDisk)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D2"), 1);
    auto w = open(batch);
    makeDocument(batch, QStringLiteral("D1"), 2);
    list(*w)->setCurrentItem(nullptr);
    w->findChild<QAction*>(QStringLiteral("mnuReflash"))->trigger();
    EXPECT_EQ(rows(*w), (QStringList { "D1", "D2" }));
    EXPECT_EQ(panel(*w, 8), QStringLiteral("D1"));
    EXPECT_EQ(panel(*w, 10), QStringLiteral("1/2"));
    EXPECT_EQ(panel(*w, 6), QStringLiteral("3"));
}

TEST_F(FrmScanMainTest, Screenshot)
{
    testenv::writeBytes(mdlGlobal::IniFilePath, "[ScanView]\r\nScannerName=Test scanner\r\n");
    const QString batch = makeBatch(QStringLiteral("批次2026"));
    makeDocument(batch, QStringLiteral("A001"), 3);
    makeDocument(batch, QStringLiteral("A002"), 1);
    auto w = open(batch);
    w->show();
    w->setWindowState(Qt::WindowNoState);
    w->resize(1366, 768);
    QApplication::processEvents();
    const QString file = testenv::testOutputFolder() + QStringLiteral("/FrmScanMain.png");
    EXPECT_TRUE(w->grab().save(file));
    w->close();
}

} // namespace

#include "batch/Main.h"
#include "batch/frmMain.h"

#include <QPushButton>

namespace {

TEST_F(FrmScanMainTest, TheStartWindowOpensTheChosenBatchInAWorkWindow)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D1"), 2);
    std::unique_ptr<frmMain> start = Main();
    auto* batches = start->findChild<QTreeWidget*>(QStringLiteral("lstBatchView"));
    ASSERT_EQ(batches->topLevelItemCount(), 1);
    batches->setCurrentItem(batches->topLevelItem(0));

    QString title;
    QStringList shown;
    bool modal = false;
    onNextModal<FrmScanMain>([&](FrmScanMain* w) {
        modal = w->isModal() || w->windowModality() != Qt::NonModal;
        title = w->windowTitle();
        shown = rows(*w);
        button(*w, "Exit")->trigger();
    });
    start->findChild<QPushButton*>(QStringLiteral("cmdOpenBatch"))->click();
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, QStringLiteral("加工处理【b1】-Tessaroll"));
    EXPECT_EQ(shown, QStringList { "D1" });
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, QString());
    EXPECT_FALSE(env.prompts().hadUnexpected());
}

} // namespace

#include <QLineEdit>

namespace {

TEST_F(FrmScanMainTest, ANewBatchOpensEmptyInAWorkWindow)
{
    std::unique_ptr<frmMain> start = Main();
    env.prompts().answer(Answer::Yes); // the name is confirmed
    QString title;
    int documents = -1;
    bool scanPanel = false;
    onNextModal([&](QWidget* modal) {
        onNextModal<FrmScanMain>([&](FrmScanMain* w) {
            title = w->windowTitle();
            documents = list(*w)->topLevelItemCount();
            scanPanel = workspace(*w)->ShowScanProfile();
            w->close();
        });
        auto* name = modal->findChild<QLineEdit*>(QStringLiteral("txtNewBatchName"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("Batch7"));
        modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    start->findChild<QPushButton*>(QStringLiteral("cmdScanBatch"))->click();
    EXPECT_EQ(title, QStringLiteral("加工处理【batch7】-Tessaroll"));
    EXPECT_EQ(documents, 0);
    EXPECT_TRUE(scanPanel);
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, QString());
    EXPECT_FALSE(env.prompts().hadUnexpected());
}

} // namespace
