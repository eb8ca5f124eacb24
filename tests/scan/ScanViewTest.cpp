#include "support/DialogDriver.h"

#include "platform/IniValues.h"
#include "scan/ScanView.h"
#include "scan/ScanViewLayout.h"
#include "scan/ScanViewSettings.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/ForeignFailure.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

const char* const kScanButtons[] = { "btnScanNewDoc", "btnScanAppendPage", "btnScanInsertPage",
    "btnDoubleScanNewDoc", "btnDoubleScanAppendPage", "btnDoubleScanInsertPage" };
const char* const kAppendInsert[]
    = { "btnScanAppendPage", "btnScanInsertPage", "btnDoubleScanAppendPage", "btnDoubleScanInsertPage" };

class ScanViewTest : public ::testing::Test {
protected:
    ScanViewTest() { mdlGlobal::InitGlobalVariable(env.appFolder()); }

    template <class T = QWidget> T* child(const char* name)
    {
        auto* w = view.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    bool enabled(const char* name) { return child<QPushButton>(name)->isEnabled(); }
    QString ini() { return QString::fromUtf8(testenv::readBytes(mdlGlobal::IniFilePath)); }
    QString log() { return testenv::logText(env); }
    // A batch "b1" with one document "D1" of the given number of pages, open.
    void openBatchWithDocument(int pages)
    {
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        const QString folder = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1");
        QDir().mkpath(folder);
        QByteArray list;
        for (int i = 1; i <= pages; ++i) {
            list += "P" + QByteArray::number(i) + "$";
            imaging::ImageControl page;
            page.assignHandle(imaging::PixHandle::create(40 + 10 * i, 60, 1));
            page.setSaveFileName(folder + QStringLiteral("/P%1.tif").arg(i));
            page.setSaveFileType(imaging::FileType::TiffBitonal);
            page.setSaveCompression(imaging::Compression::Group4);
            page.save();
            ASSERT_EQ(page.lastError(), 0);
        }
        testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), list);
    }

    testenv::TestEnv env;
    ScanView view;
};

TEST_F(ScanViewTest, CreationSetsTheViewerUpForErasingBands)
{
    ScanView::Viewer* v = view.imageView();
    EXPECT_EQ(v->objectName(), QStringLiteral("ImageView1"));
    EXPECT_TRUE(v->CanUseDeleteKey);
    EXPECT_TRUE(v->AllowDrawing());
    EXPECT_EQ(v->MouseOpType(), 4);
    EXPECT_TRUE(child<QRadioButton>("optMouseSelect(3)")->isChecked());
    EXPECT_TRUE(enabled("btnChangeColor"));
    EXPECT_FALSE(view.ShowScanProfile());
    EXPECT_FALSE(child("FrameScanner")->isVisibleTo(&view));
    EXPECT_FALSE(child("scanImgView")->isVisibleTo(&view));
    EXPECT_EQ(view.DocumentID(), QString());
    EXPECT_EQ(view.SelectedPageNum(), -1);
    for (const char* b : kAppendInsert)
        EXPECT_FALSE(enabled(b)) << b;
}

TEST_F(ScanViewTest, BandOptionsSetTheActionAndTheChangeButton)
{
    const struct {
        int option;
        long op;
        bool change;
    } cases[] = { { 0, 1, false }, { 1, 2, false }, { 2, 3, false }, { 3, 4, true }, { 4, 5, true } };
    for (const auto& c : cases) {
        child<QRadioButton>(qPrintable(QStringLiteral("optMouseSelect(%1)").arg(c.option)))->click();
        EXPECT_EQ(view.imageView()->MouseOpType(), c.op) << c.option;
        EXPECT_EQ(enabled("btnChangeColor"), c.change) << c.option;
    }
}

TEST_F(ScanViewTest, TabsBringTheirPanelIntoViewAndDisableTheOthers)
{
    auto* bar = child<QTabBar>("tabIOBar");
    ASSERT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("单页修图"));
    EXPECT_EQ(bar->tabToolTip(0), QStringLiteral("对当前页进行图像处理"));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("批量修图"));
    EXPECT_EQ(bar->tabText(2), QStringLiteral("文件处理"));
    EXPECT_EQ(bar->tabToolTip(1), QStringLiteral("页文件处理"));
    EXPECT_EQ(bar->tabToolTip(2), QStringLiteral("页文件处理"));
    for (int chosen : { 0, 2, 1 }) {
        bar->setCurrentIndex(chosen);
        for (int i = 0; i < 3; ++i) {
            QWidget* f = child(qPrintable(QStringLiteral("FrameIO(%1)").arg(i)));
            EXPECT_EQ(f->isEnabled(), i == chosen);
            EXPECT_EQ(f->x() == 0, i == chosen);
        }
    }
    // Every tool button is there under its name.
    for (const char* name : { "btnLeft90", "btnConverToBW", "btnSaveGotoNextPage", "btnCancle", "btnB_Left90",
             "btnB_SubBlack", "btnSplitPage", "btnMergePage", "btnModifyPage", "btnSelectEXE" })
        child<QPushButton>(name);
}

TEST_F(ScanViewTest, FreshSettingsFileGainsEveryKeyWithItsDefault)
{
    view.LoadSetting();
    const QString text = ini();
    EXPECT_TRUE(text.contains(QStringLiteral("[ScanView]")));
    for (const char* line : { "ScannerName=", "Pixel=200", "Resolution=1", "Duplex=1", "ShowScanner=1",
             "DelBlankPage=0", "BackClear=0", "AutoDeskew=0" })
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    EXPECT_LT(text.indexOf(QLatin1String("ScannerName=")), text.indexOf(QLatin1String("AutoDeskew=")));
    EXPECT_FALSE(text.contains(QLatin1String("ModifyPageExe")));
    EXPECT_EQ(ScanView::ScanDuplex, 1);
    EXPECT_TRUE(child<QCheckBox>("chkShowScanDlg")->isChecked());

    // No scanner known: the label says so in red and no scan button works.
    view.setShowScanProfile(true);
    auto* label = child<QLabel>("lblCurrentScannerName");
    EXPECT_EQ(label->text(), QStringLiteral("默认选择的扫描仪不可用!"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    for (const char* b : kScanButtons)
        EXPECT_FALSE(enabled(b)) << b;
}

struct CheckCase {
    const char* what;
    const char* value;
    bool ticked;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.value;
}

class ScanViewCheckBoxTest : public ScanViewTest, public ::testing::WithParamInterface<CheckCase> { };

TEST_P(ScanViewCheckBoxTest, OnlyExactlyOneTicksABox)
{
    const QByteArray v = GetParam().value;
    testenv::writeBytes(mdlGlobal::IniFilePath,
        "[ScanView]\r\nShowScanner=" + v + "\r\nDelBlankPage=" + v + "\r\nBackClear=" + v
            + "\r\nAutoDeskew=" + v + "\r\n");
    view.LoadSetting();
    for (const char* box : { "chkShowScanDlg", "chkDeleteBlankPage", "chkBackClear", "chkAutoDeskew" })
        EXPECT_EQ(child<QCheckBox>(box)->isChecked(), GetParam().ticked) << box;
}

INSTANTIATE_TEST_SUITE_P(Values, ScanViewCheckBoxTest,
    ::testing::Values(CheckCase { "one", "1", true }, CheckCase { "nought", "0", false },
        CheckCase { "two", "2", false }, CheckCase { "yes", "yes", false },
        CheckCase { "eleven", "11", false }, CheckCase { "one in quotes", "\"1\"", true }),
    testenv::rowsNamedBy(&CheckCase::what));

struct NumberCase {
    const char* what;
    const char* text;
    std::optional<int> value;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ScanViewNumberTest : public ::testing::TestWithParam<NumberCase> { };

TEST_P(ScanViewNumberTest, WholeNumbersAreSixteenBitRoundedHalfToEven)
{
    EXPECT_EQ(platform::ini::wholeNumber(QString::fromUtf8(GetParam().text)), GetParam().value)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, ScanViewNumberTest,
    ::testing::Values(NumberCase { "plain", "200", 200 }, NumberCase { "blanks round it", " 12 ", 12 },
        NumberCase { "negative", "-5", -5 }, NumberCase { "plus sign", "+7", 7 },
        NumberCase { "half rounds down to even", "2.5", 2 },
        NumberCase { "half rounds up to even", "3.5", 4 },
        NumberCase { "half without a leading digit", ".5", 0 }, NumberCase { "largest", "32767", 32767 },
        NumberCase { "smallest", "-32768", -32768 },
        NumberCase { "one past the largest", "32768", std::nullopt },
        NumberCase { "rounds past the largest", "32767.5", std::nullopt },
        NumberCase { "letters", "abc", std::nullopt },
        NumberCase { "digits then letters", "12abc", std::nullopt }, NumberCase { "empty", "", std::nullopt },
        NumberCase { "exponent", "1e3", std::nullopt },
        NumberCase { "blank after the sign", "- 1", std::nullopt }),
    testenv::rowsNamedBy(&NumberCase::what));

TEST_F(ScanViewTest, ABadNumberFallsBackIsLoggedAndTheRestStillLoads)
{
    testenv::writeBytes(mdlGlobal::IniFilePath,
        "[ScanView]\r\nScannerName=Fujitsu fi-7160\r\nPixel=x\r\n"
        "Resolution=1\r\nDuplex=abc\r\nShowScanner=0\r\n"
        "DelBlankPage=1\r\nBackClear=1\r\nAutoDeskew=1\r\n");
    ScanView::ScanDuplex = 0;
    view.LoadSetting();
    EXPECT_EQ(ScanView::ScanDuplex, 1);
    EXPECT_EQ(child<QLabel>("lblCurrentScannerName")->text(), QStringLiteral("Fujitsu fi-7160"));
    EXPECT_FALSE(child<QCheckBox>("chkShowScanDlg")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkDeleteBlankPage")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkBackClear")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkAutoDeskew")->isChecked());
    const QString l = log();
    EXPECT_TRUE(l.contains(QStringLiteral("LoadSetting-Duplex的值无效"))) << l.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("LoadSetting-Pixel的值无效")));
    EXPECT_FALSE(l.contains(QStringLiteral("LoadSetting-Resolution")));
    EXPECT_TRUE(l.contains(QStringLiteral("[ScanView]")));
    // The bad values stay in the file as the operator wrote them.
    EXPECT_TRUE(ini().contains(QStringLiteral("Duplex=abc")));
}

TEST_F(ScanViewTest, SaveWritesTheScannerNameAndTheFourBoxesOnly)
{
    testenv::writeBytes(mdlGlobal::IniFilePath, "[ScanView]\r\nScannerName=GT-9800\r\nPixel=300\r\n");
    view.LoadSetting();
    child<QCheckBox>("chkShowScanDlg")->setChecked(false);
    child<QCheckBox>("chkAutoDeskew")->setChecked(true);
    view.SaveSetting();
    const QString text = ini();
    for (const char* line : { "ScannerName=GT-9800", "ShowScanner=0", "DelBlankPage=0", "BackClear=0",
             "AutoDeskew=1", "Pixel=300" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
}

// The label's "no scanner" messages are status texts, never a scanner's
// name: one stored by an earlier version counts as no scanner, and none is
// written back.
TEST_F(ScanViewTest, AStoredStatusMessageIsNoScannerName)
{
    testenv::writeBytes(mdlGlobal::IniFilePath, "[ScanView]\r\nScannerName=选择的扫描仪不可用!\r\n");
    view.LoadSetting();
    view.setShowScanProfile(true);
    auto* label = child<QLabel>("lblCurrentScannerName");
    EXPECT_EQ(label->text(), QStringLiteral("默认选择的扫描仪不可用!"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(child<QPushButton>("btnScanNewDoc")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btnDoubleScanNewDoc")->isEnabled());
    view.SaveSetting();
    EXPECT_TRUE(ini().contains(QStringLiteral("ScannerName=\r\n"))) << ini().toStdString();
}

TEST_F(ScanViewTest, AppendAndInsertNeedAShownDocumentOfTheOpenBatch)
{
    testenv::writeBytes(mdlGlobal::IniFilePath, "[ScanView]\r\nScannerName=Test scanner\r\n");
    view.LoadSetting();
    openBatchWithDocument(3);
    view.setShowScanProfile(true);
    for (const char* b : kAppendInsert)
        EXPECT_FALSE(enabled(b)) << "nothing shown yet: " << b;

    view.LoadImage(QStringLiteral("D1"), 2);
    EXPECT_EQ(view.SelectedPageNum(), 2);
    for (const char* b : kAppendInsert)
        EXPECT_TRUE(enabled(b)) << b;

    // After ClearAll the viewer still holds the document but shows no page.
    view.ClearAll();
    EXPECT_EQ(view.SelectedPageNum(), -1);
    EXPECT_EQ(view.PageCount(), 3);
    for (const char* b : kAppendInsert)
        EXPECT_FALSE(enabled(b)) << b;

    // Hiding the panel leaves the buttons; showing it again re-evaluates them.
    view.LoadImage(QStringLiteral("D1"));
    view.setShowScanProfile(false);
    EXPECT_TRUE(enabled("btnScanAppendPage"));
    mdlGlobal::CurrentBatchPath.clear();
    view.setShowScanProfile(true);
    for (const char* b : kAppendInsert)
        EXPECT_FALSE(enabled(b)) << "no batch open: " << b;
}

TEST_F(ScanViewTest, PagingAndEventsGoThroughTheViewer)
{
    openBatchWithDocument(3);
    int events = 0;
    QObject::connect(&view, &ScanView::SelectedPageNumEvent, &view, [&] { ++events; });
    view.LoadImage(QStringLiteral("D1"));
    EXPECT_EQ(view.SelectedPageNum(), 1);
    EXPECT_EQ(events, 1);
    view.PrePage();
    EXPECT_EQ(view.SelectedPageNum(), 1);
    view.NextPage();
    view.NextPage();
    view.NextPage();
    EXPECT_EQ(view.SelectedPageNum(), 3);
    view.GotoPage(2);
    EXPECT_EQ(view.SelectedPageNum(), 2);
    view.FristPage();
    EXPECT_EQ(view.SelectedPageNum(), 1);
    view.LastPage();
    EXPECT_EQ(view.SelectedPageNum(), 3);
    EXPECT_EQ(events, 8);

    // Keys the workspace does not take go to the viewer: "," pages back.
    int key = 188;
    int shift = 0;
    view.UserControl_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(view.SelectedPageNum(), 2);
    key = 68; // D: nobody's key
    view.UserControl_KeyDown(key, shift);
    EXPECT_EQ(key, 68);
}

TEST_F(ScanViewTest, ViewPropertiesAreTheViewers)
{
    openBatchWithDocument(5);
    view.ViewDocument(QStringLiteral("D1"));
    viewer::ImageView* viewer = view.imageView();
    EXPECT_EQ(view.SelectedPageNum(), 1);
    EXPECT_EQ(viewer->Document()->DocName(), QStringLiteral("D1"));

    view.setViewMode(4);
    EXPECT_EQ(viewer->ViewMode(), 4);
    EXPECT_EQ(view.ViewMode(), 4);
    view.setZoomFactor(2.0f);
    EXPECT_FLOAT_EQ(viewer->ZoomFactor(), 2.0f);
    EXPECT_FLOAT_EQ(view.ZoomFactor(), 2.0f);

    view.setRotateAndSave(true);
    EXPECT_TRUE(child<QCheckBox>("chkRotateSave")->isChecked());
    child<QCheckBox>("chkRotateSave")->click();
    EXPECT_FALSE(view.RotateAndSave());
    view.setCanUseSpacebarDeletePage(true);
    EXPECT_TRUE(viewer->CanUseSpacebar);
    EXPECT_TRUE(view.CanUseSpacebarDeletePage());
    view.setCanMovePage(true);
    EXPECT_TRUE(viewer->CanMovePage);
    EXPECT_TRUE(view.CanMovePage());
}

TEST_F(ScanViewTest, TurnsAndCorrectionsActOnThePageOnScreen)
{
    openBatchWithDocument(1);
    view.LoadImage(QStringLiteral("D1"));
    const QString file = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P1.tif");
    const auto fileSize = [&file] {
        imaging::ImageControl page;
        page.load(file);
        return QSize(page.width(), page.height());
    };
    ASSERT_EQ(fileSize(), QSize(50, 60));

    // A turn changes the screen only; a correction with bSave writes what
    // the screen shows into the page's file.
    view.Rotate(90);
    EXPECT_EQ(view.imageView()->ImageWidth(), 60);
    view.Despeckle(false);
    EXPECT_EQ(fileSize(), QSize(50, 60));
    view.Deskew(true);
    EXPECT_EQ(fileSize(), QSize(60, 50));
    view.Rotate(-90);
    view.AutoClearBlack(true);
    EXPECT_EQ(fileSize(), QSize(50, 60));
}

TEST_F(ScanViewTest, RootPathIsTheOpenBatch)
{
    view.setRootPath(QStringLiteral("/x/b2"));
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, QStringLiteral("/x/b2"));
    mdlGlobal::CurrentBatchPath = QStringLiteral("/x/b3");
    EXPECT_EQ(view.RootPath(), QStringLiteral("/x/b3"));
    view.setIsAppendAllPage(true);
    EXPECT_TRUE(view.IsAppendAllPage());
    EXPECT_FALSE(view.IsInsertAllPage());
}

TEST_F(ScanViewTest, ThePanelTakesItsPlaceBesideTheViewer)
{
    view.resize(900, 700);
    view.setShowScanProfile(true);
    QWidget* panel = child("FrameScanner");
    QWidget* viewer = child("ImageView1");
    EXPECT_TRUE(panel->isVisibleTo(&view));
    EXPECT_EQ(panel->x(), 0);
    EXPECT_EQ(panel->width(), 3225 / 15);
    EXPECT_EQ(viewer->x(), (3225 + 80) / 15);
    EXPECT_EQ(viewer->x() + viewer->width(), 900);
    EXPECT_EQ(child("scanImgView")->geometry(), viewer->geometry());
    view.setShowScanProfile(false);
    EXPECT_FALSE(panel->isVisibleTo(&view));
    EXPECT_EQ(viewer->x(), 0);
    EXPECT_EQ(viewer->width(), 900);
}

struct LayoutCase {
    const char* what;
    int width, height;
    bool show;
    QRect viewer, panel;
    int tab, frame;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height << (c.show ? " shown" : " hidden");
}

class ScanViewLayoutTest : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(ScanViewLayoutTest, FollowsTheControlSize)
{
    const LayoutCase& c = GetParam();
    const ScanViewLayout l(c.width, c.height, c.show);
    EXPECT_EQ(l.viewer(), c.viewer);
    EXPECT_EQ(l.preview(), c.viewer);
    EXPECT_EQ(l.panel(), c.panel);
    EXPECT_EQ(l.tabHeight(), c.tab);
    EXPECT_EQ(l.frameHeight(), c.frame);
    EXPECT_EQ(l.panelVisible(), c.show);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScanViewLayoutTest,
    ::testing::Values(LayoutCase { "full size with the panel shown", 14205, 11700, true,
                          QRect(3305, 5, 10900, 11700), QRect(0, 5, 3225, 11700), 8600, 8281 },
        LayoutCase { "full size with the panel hidden", 14205, 11700, false, QRect(0, 5, 14205, 11700),
            QRect(0, 5, 3225, 11700), 8600, 8281 },
        // Too small for the tabs: the heights stop at 0.
        LayoutCase { "too small for the tabs", 2000, 1000, true, QRect(3305, 5, 0, 1000),
            QRect(0, 5, 3225, 1000), 0, 0 }),
    testenv::rowsNamedBy(&LayoutCase::what));

} // namespace

namespace {

TEST_F(ScanViewTest, TheEditorButtonStoresTheChosenProgramAtOnce)
{
    child<QTabBar>("tabIOBar")->setCurrentIndex(2);
    auto* exe = child<QPushButton>("btnSelectEXE");
    env.prompts().answerFiles({});
    exe->click();
    EXPECT_FALSE(ini().contains(QLatin1String("ModifyPageExe")));
    ASSERT_EQ(env.prompts().calls().size(), 1u);
    EXPECT_EQ(env.prompts().calls()[0].title, QStringLiteral("图像编辑程序"));

    env.prompts().answerFiles({ QStringLiteral("/usr/bin/gimp") });
    exe->click();
    EXPECT_TRUE(ini().contains(QLatin1String("[ScanView]")));
    EXPECT_TRUE(ini().contains(QLatin1String("ModifyPageExe=/usr/bin/gimp"))) << ini().toStdString();
    EXPECT_FALSE(env.prompts().hadUnexpected());
}

// A failure of any kind while the program is chosen is told in the setting's
// own box; nothing is stored.
TEST_F(ScanViewTest, AForeignFailureWhileChoosingTheEditorIsToldInItsOwnBox)
{
    child<QTabBar>("tabIOBar")->setCurrentIndex(2);
    {
        testenv::ForeignFailureAt fail(
            env.prompts(), testenv::ForeignFailureAt::Call::Picker, QStringLiteral("图像编辑程序"));
        child<QPushButton>("btnSelectEXE")->click();
        EXPECT_TRUE(fail.thrown());
    }
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(boxes[0].icon, platform::Icon::Critical);
    EXPECT_EQ(boxes[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("设置图像编辑程序时出错 Err:未知错误"));
    EXPECT_FALSE(ini().contains(QLatin1String("ModifyPageExe")));
}

TEST_F(ScanViewTest, TerminateEmptiesTheWorkImages)
{
    view.ImgCrop().assignHandle(imaging::PixHandle::create(8, 8, 1));
    view.ImgMerge().assignHandle(imaging::PixHandle::create(8, 8, 8));
    ASSERT_TRUE(view.ImgCrop().hasImage());
    view.Terminate();
    EXPECT_FALSE(view.ImgCrop().hasImage());
    EXPECT_FALSE(view.ImgMerge().hasImage());
}

} // namespace

#include "viewer/PageView.h"

namespace {

TEST_F(ScanViewTest, TheSwatchShowsTheStoredEraseColour)
{
    EXPECT_FALSE(view.ImgReplace()->control().hasImage());
    imaging::ImageControl sample;
    sample.assignHandle(imaging::PixHandle::create(6, 4, 8));
    sample.setSaveFileName(env.path(QStringLiteral("ReplaceColor.tif")));
    sample.save();
    ASSERT_EQ(sample.lastError(), 0);

    // A new sample picked in the viewer shows in the swatch.
    emit view.imageView()->SelecttedColorNumEvent();
    EXPECT_TRUE(view.ImgReplace()->control().hasImage());

    // A workspace made later starts with the stored sample.
    ScanView later;
    EXPECT_TRUE(later.ImgReplace()->control().hasImage());
    EXPECT_EQ(later.ImgReplace()->control().width(), 6);
}

// A workspace in a program that installed no page source has no scanner:
// it says so on the label, in the log, and scans nothing.
TEST_F(ScanViewTest, WithoutAnInstalledSourceThereIsNoScannerAndTheLogSaysWhy)
{
    testenv::onNextModal<QDialog>([](QDialog* d) {
        EXPECT_EQ(d->findChild<QListWidget*>(QStringLiteral("lstSources"))->count(), 0);
        testenv::clickOn(d, QStringLiteral("cmdCancel"));
    });
    child<QPushButton>("btnSelectScanner")->click();
    EXPECT_EQ(child<QLabel>("lblCurrentScannerName")->text(), QStringLiteral("选择的扫描仪不可用!"));
    for (const char* b : kScanButtons)
        EXPECT_FALSE(enabled(b)) << b;
    EXPECT_TRUE(log().contains(QStringLiteral("PageSource-Err:no page source installed")))
        << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("ScannerName-Err:no page source installed")))
        << log().toStdString();
}

} // namespace
