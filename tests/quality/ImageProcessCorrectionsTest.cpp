/*
 * Tests the page corrections of the quality-check window by driving it through the
 * QualityWindowTest fixture. In single-page mode a click changes only the view, and F,
 * save-and-next or undo moves the view to or from the page file. In batch mode the page-area
 * dialog picks pages whose files are rewritten at once. Most tests compare fileState() with the
 * fixture's `before` snapshot to prove which files changed. A dialog handler must be registered
 * with onNextModal before the click that opens the modal dialog, because the click does not return
 * until the handler closes it.
 */
#include "QualityTestSupport.h"

#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "viewer/PageCorrections.h"

using platform::Answer;
using platform::Icon;
using qualitytest::QualityWindowTest;

namespace {

// Adds two helpers to the window fixture: one that runs a command over chosen pages in batch mode,
// and one that reads the size of a saved page file.
class CorrectionsTest : public QualityWindowTest {
protected:
    // Batch mode, then a click that asks for pages: ticks exactly `pages`.
    void chooseInBatch(const char* button, QList<int> pages)
    {
        // Batch mode must be chosen first, because only then does the button open the page-area
        // dialog instead of correcting the view.
        click("opIPType(1)");
        // The handler is queued before the click below; it expects the page-area dialog by object
        // name.
        testenv::onNextModal([pages](QWidget* w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("frmPageArea"));
            // Clearing every tick first means only the listed pages end up ticked; an empty list
            // leaves nothing ticked.
            testenv::clickOn(w, QStringLiteral("btnNoSelect"));
            // Rows are zero-based, so page 2 toggles row 1.
            for (int p : pages)
                testenv::toggleRow(w, QStringLiteral("lstPageCount"), p - 1);
            testenv::clickOn(w, QStringLiteral("btnOK"));
        });
        click(button);
    }
    // Reads the file on disk, not the view, so it sees only what a save wrote.
    QSize fileSize(const QString& page) const { return fileImage(pageFile(page)).size(); }
};

struct SingleCase {
    const char* name;
    const char* button;
    // Bit depth the pages are opened at: 1, 8 or 24.
    int depth;
    QSize after; // the view's size afterwards
    bool changes; // the drawn page surely changes
};

class SinglePage : public CorrectionsTest, public ::testing::WithParamInterface<SingleCase> { };

TEST_P(SinglePage, ChangesTheViewOnly)
{
    // Opens two pages at the case's depth; the view starts on page 1.
    open(2, GetParam().depth);
    const QImage was = viewImage();
    click(GetParam().button);
    // The test page is 120 wide and 160 high, so a quarter turn gives 160 x 120, while a half turn
    // and the one-degree turns keep 120 x 160.
    EXPECT_EQ(img().width(), GetParam().after.width());
    EXPECT_EQ(img().height(), GetParam().after.height());
    // Rows with `changes` false check only size and files, since the drawn page need not differ.
    if (GetParam().changes) {
        EXPECT_NE(viewImage(), was);
    }
    // A single-page correction touches no file until it is saved.
    EXPECT_EQ(fileState(), before);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
}

// rowsNamedBy turns each row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Buttons, SinglePage,
    ::testing::Values(SingleCase { "Left90", "btnLeft90", 1, QSize(160, 120), true },
        SingleCase { "Right90", "btnRight90", 1, QSize(160, 120), true },
        SingleCase { "Rotate180", "btnRotate180", 1, QSize(120, 160), true },
        SingleCase { "LeftOneDegree", "btn1Rotate", 1, QSize(120, 160), true },
        SingleCase { "RightOneDegree", "btnRotate1", 8, QSize(120, 160), true },
        SingleCase { "BrighterGrey", "btnAddBrightness", 8, QSize(120, 160), true },
        SingleCase { "DarkerGrey", "btnSubBrightness", 8, QSize(120, 160), true },
        SingleCase { "MoreContrast", "btnAddContrast", 8, QSize(120, 160), true },
        SingleCase { "LessContrast", "btnSubContrast", 24, QSize(120, 160), true },
        SingleCase { "TextDarkerOneBit", "btnAddBlack", 1, QSize(120, 160), true },
        SingleCase { "BorderOneBit", "btnBackClear", 1, QSize(120, 160), false },
        SingleCase { "BorderGrey", "btnBackClear", 8, QSize(120, 160), false },
        SingleCase { "DespeckleOneBit", "btnDespeckle", 1, QSize(120, 160), false },
        SingleCase { "DespeckleColour", "btnDespeckle", 24, QSize(120, 160), false },
        SingleCase { "DeskewOneBit", "btnAutoDeskew", 1, QSize(120, 160), false },
        SingleCase { "DeskewGrey", "btnAutoDeskew", 8, QSize(120, 160), false },
        SingleCase { "LinesOneBit", "btnLineRemoval", 1, QSize(120, 160), false }),
    testenv::rowsNamedBy(&SingleCase::name));

// Q, W and F are the keys for left turn, right turn and save-and-next; Shift+W still runs the
// right turn.
TEST_F(CorrectionsTest, KeysRunTheTurnsAndTheTurnIsSavedByF)
{
    open(3);
    key(Qt::Key_Q, QStringLiteral("q"));
    // Q turns the 120-wide page to 160 wide, Shift+W turns it back to 120, and w turns it to 160
    // again.
    EXPECT_EQ(img().width(), 160);
    key(Qt::Key_W, QStringLiteral("W"), Qt::ShiftModifier);
    EXPECT_EQ(img().width(), 120);
    key(Qt::Key_W, QStringLiteral("w"));
    const QImage turned = viewImage();
    // Three turns in the view still leave every file as it was.
    EXPECT_EQ(fileState(), before);
    key(Qt::Key_F, QStringLiteral("f"));
    // F writes exactly the turned view over P1.
    EXPECT_EQ(fileImage(pageFile(QStringLiteral("P1"))), turned);
}

// ---- Depth -------------------------------------------------------------------

// Every correction but the black-and-white ones keeps the page's depth, in
// the view and in the file it is saved to: a 1-bit page stays a 1-bit page.
struct DepthCase {
    // Also the test's name, for example "btnLeft90_8_bit".
    std::string name;
    const char* button;
    int depth;
    // True runs the command over chosen pages in batch mode instead of on the view.
    bool batch;
};

// Gives 9 buttons x 3 depths = 27 rows, plus 3 black-and-white rows and 4 batch rows, 34 in all.
std::vector<DepthCase> depthCases()
{
    std::vector<DepthCase> rows;
    const char* everyDepth[] = { "btnLeft90", "btn1Rotate", "btnBackClear", "btnDespeckle", "btnAutoDeskew",
        "btnAddBrightness", "btnSubBrightness", "btnAddContrast", "btnSubContrast" };
    for (const char* b : everyDepth)
        for (int depth : { 1, 8, 24 })
            rows.push_back({ std::string(b) + "_" + std::to_string(depth) + "_bit", b, depth, false });
    // These commands get only a 1-bit row.
    for (const char* b : { "btnLineRemoval", "btnAddBlack", "btnSubBlack" })
        rows.push_back({ std::string(b) + "_1_bit", b, 1, false });
    // Batch rows correct pages 1 and 2 straight in their files.
    for (const char* b : { "btnAddBrightness", "btnSubBrightness", "btnAddContrast", "btnSubContrast" })
        rows.push_back({ std::string(b) + "_1_bit_over_chosen_pages", b, 1, true });
    return rows;
}

class KeepsDepth : public CorrectionsTest, public ::testing::WithParamInterface<DepthCase> { };

TEST_P(KeepsDepth, InTheViewAndTheSavedFile)
{
    const DepthCase& c = GetParam();
    open(2, c.depth);
    // Loads the saved page into a fresh ImageControl, so the depth read is the file's and not the
    // view's.
    const auto fileDepth = [this](const char* page) {
        imaging::ImageControl f;
        f.load(pageFile(QString::fromLatin1(page)));
        return f.bitsPerPixel();
    };
    // A batch rewrites both chosen files, so P2 is checked here and P1 below; a single-page run
    // checks the view and then saves P1 with F.
    if (c.batch) {
        chooseInBatch(c.button, { 1, 2 });
        EXPECT_EQ(fileDepth("P2"), c.depth);
    } else {
        click(c.button);
        EXPECT_EQ(img().bitsPerPixel(), c.depth);
        key(Qt::Key_F, QStringLiteral("f"));
    }
    EXPECT_EQ(fileDepth("P1"), c.depth);
    EXPECT_TRUE(messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, KeepsDepth, ::testing::ValuesIn(depthCases()), testenv::rowsNamedBy(&DepthCase::name));

// The first pages chosen are saved corrected; N follows the last chosen.
TEST_F(CorrectionsTest, BatchRewritesExactlyTheChosenPages)
{
    // Five pages are opened and pages 2 and 4 are turned, so those two files become 160 x 120.
    open(5);
    chooseInBatch("btnLeft90", { 2, 4 });
    EXPECT_EQ(fileSize(QStringLiteral("P2")), QSize(160, 120));
    EXPECT_EQ(fileSize(QStringLiteral("P4")), QSize(160, 120));
    // take() removes each rewritten entry while comparing it, so what is left must equal `before`
    // without those two: no other file was written.
    auto after = fileState();
    for (const char* f : { "P2.tif", "P4.tif" }) {
        EXPECT_NE(after.take(QString::fromLatin1(f)), before.value(QString::fromLatin1(f)));
    }
    auto old = before;
    old.remove(QStringLiteral("P2.tif"));
    old.remove(QStringLiteral("P4.tif"));
    EXPECT_EQ(after, old);
    // The view follows the last page chosen.
    EXPECT_EQ(shownFile(), QStringLiteral("P4.tif"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("4"));
    EXPECT_TRUE(messages().empty());
    // F then saves page 4 again and shows page 5.
    key(Qt::Key_F, QStringLiteral("f"));
    EXPECT_EQ(shownFile(), QStringLiteral("P5.tif"));
    EXPECT_EQ(fileSize(QStringLiteral("P4")), QSize(160, 120));
}

TEST_F(CorrectionsTest, BatchWithNoPageTickedOrCancelledChangesNothing)
{
    open(3);
    // OK with nothing ticked runs nothing, and the view stays on page 1.
    chooseInBatch("btnDespeckle", {});
    EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
    // The second batch is cancelled in the page dialog; btnCancle is spelled as the dialog names
    // it.
    testenv::onNextModal([](QWidget* w) { testenv::clickOn(w, QStringLiteral("btnCancle")); });
    click("btnBackClear");
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(env.prompts().waitDepth(), 0);
    EXPECT_TRUE(messages().empty());
}

// A page that fails to save keeps its file; the batch goes on and tells.
TEST_F(CorrectionsTest, BatchTellsThePagesThatDidNotSave)
{
    open(3);
    // The write fault is set so that page 1's save fails while page 3's goes through, as the
    // checks below expect; clearing it right after keeps later file reads unaffected.
    platform::fs::injectFault(platform::fs::Op::Write, 1);
    chooseInBatch("btnRotate180", { 1, 3 });
    platform::fs::clearFaults();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, QStringLiteral("修图"));
    EXPECT_EQ(messages()[0].icon, Icon::Critical);
    // The text is built by failedSavesText from the failed page list {1}, so the test follows its
    // wording.
    EXPECT_EQ(messages()[0].text, viewer::PageCorrections::failedSavesText({ 1 }));
    EXPECT_EQ(fileState().value(QStringLiteral("P1.tif")), before.value(QStringLiteral("P1.tif")));
    EXPECT_NE(fileState().value(QStringLiteral("P3.tif")), before.value(QStringLiteral("P3.tif")));
}

// A page of the batch whose file is missing is told and never written.
TEST_F(CorrectionsTest, BatchSkipsAPageThatDoesNotLoad)
{
    open(3);
    // Taking a new snapshot after the removal keeps the missing P2 from counting as a change.
    QFile::remove(pageFile(QStringLiteral("P2")));
    before = fileState();
    chooseInBatch("btnLeft90", { 2, 3 });
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("显示图像时出错 [错误-")));
    // The page that failed to load is not written, not even recreated, while page 3 is still
    // turned and shown.
    EXPECT_FALSE(QFileInfo::exists(pageFile(QStringLiteral("P2"))));
    EXPECT_EQ(fileSize(QStringLiteral("P3")), QSize(160, 120));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("3"));
}

struct QuestionCase {
    const char* name;
    // Queued as the reply to the black-and-white yes/no question.
    Answer answer;
    // Whether the page becomes 1-bit and the blob-removal dialog opens.
    bool changed;
};

class BlackAndWhiteQuestion : public CorrectionsTest, public ::testing::WithParamInterface<QuestionCase> { };

TEST_P(BlackAndWhiteQuestion, OnAGreyPage)
{
    open(2, 8);
    const QImage was = viewImage();
    env.prompts().answer(GetParam().answer);
    bool dialog = false;
    // Only Yes opens the blob-removal dialog; its handler records the dialog's name, picks
    // optLocation(1) and presses OK. After No, `dialog` stays false.
    if (GetParam().answer == Answer::Yes)
        testenv::onNextModal([&dialog](QWidget* w) {
            dialog = w->objectName() == QStringLiteral("frmBlobRemoval");
            testenv::clickOn(w, QStringLiteral("optLocation(1)"));
            testenv::clickOn(w, QStringLiteral("btnOK"));
        });
    click("btnBlobRemoval");
    // Asserting at least one message first makes messages()[0] valid; the count of exactly one is
    // checked afterwards.
    ASSERT_GE(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("该功能只支持黑白图像！是否继续操作？"));
    EXPECT_EQ(messages()[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(messages()[0].icon, Icon::None);
    EXPECT_EQ(messages()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(dialog, GetParam().changed);
    // Yes turns the view into 1 bit before the removal; No leaves it at 8 bits and unchanged.
    EXPECT_EQ(img().bitsPerPixel(), GetParam().changed ? 1 : 8);
    EXPECT_EQ(viewImage() != was, GetParam().changed);
    EXPECT_EQ(fileState(), before);
}

INSTANTIATE_TEST_SUITE_P(Answers, BlackAndWhiteQuestion,
    ::testing::Values(QuestionCase { "Yes", Answer::Yes, true }, QuestionCase { "No", Answer::No, false }),
    testenv::rowsNamedBy(&QuestionCase::name));

TEST_F(CorrectionsTest, OneBitPageIsNotAsked)
{
    open(2);
    // No question is asked on this page, so the one modal dialog that opens is the blob dialog,
    // which is cancelled.
    testenv::onNextModal([](QWidget* w) { testenv::clickOn(w, QStringLiteral("btnCancle")); });
    click("btnBlobRemoval");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(fileState(), before);
}

// Presses start again from the page as loaded: three darker presses give the
// step (200, 205) on the original, and undo starts the count afresh.
TEST_F(CorrectionsTest, TextStepsWorkFromTheUntouchedPage)
{
    open(2, 8);
    // Builds the expected view from the untouched file, so each step is measured against the page
    // as loaded and not against the last result.
    const auto expected
        = [this](int low, int high) { return withTextDarkness(pageFile(QStringLiteral("P1")), low, high); };
    for (int i = 0; i < 3; ++i) {
        // On this 8-bit page every text step asks the black-and-white question, so a Yes is queued
        // before each press, including the one after undo.
        env.prompts().answer(Answer::Yes);
        click("btnAddBlack");
    }
    EXPECT_EQ(viewImage(), expected(200, 205));
    env.prompts().answer(Answer::Yes);
    click("btnSubBlack");
    // One lighter press after three darker ones gives (190, 195).
    EXPECT_EQ(viewImage(), expected(190, 195));
    // Undo reloads the page; one lighter press then gives (160, 165).
    click("btnCancle");
    env.prompts().answer(Answer::Yes);
    click("btnSubBlack");
    EXPECT_EQ(viewImage(), expected(160, 165));
    EXPECT_EQ(fileState(), before);
}

TEST_F(CorrectionsTest, LighterStepsStopAtTheirLimits)
{
    open(1);
    imaging::ImageControl c;
    c.load(pageFile(QStringLiteral("P1")));
    // Expected images come from a copy of the page held in `c`, loaded before any press.
    const auto expected = [&c](int low, int high) { return withTextDarkness(c.handle(), low, high); };
    for (int i = 0; i < 11; ++i)
        click("btnSubBlack"); // 160 .. 60
    // After 11 presses the step reaches (60, 120).
    EXPECT_EQ(viewImage(), expected(60, 120));
    click("btnSubBlack");
    // A 12th press gives (100, 120) rather than going lower.
    EXPECT_EQ(viewImage(), expected(100, 120));
    EXPECT_TRUE(messages().empty());
}

// A failed correction on an empty view is told with the command's text.
TEST_F(CorrectionsTest, FailureIsToldWithTheCommandsText)
{
    viewertest::openBatch(env);
    // An empty Doc.dat leaves D1's window with no page in view, so every correction fails.
    testenv::writeBytes(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/Doc.dat"), QByteArray());
    openWindow(QStringLiteral("D1"));
    // Drops the messages from opening, so only the commands' messages are counted.
    env.prompts().clear();
    click("btnDespeckle");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("去噪点出错,错误：")));
    EXPECT_EQ(messages()[0].title, QStringLiteral("错误"));
    EXPECT_EQ(messages()[0].icon, Icon::Critical);
    // A failed turn uses its own text and no icon.
    click("btnLeft90");
    EXPECT_TRUE(messages().back().text.startsWith(QStringLiteral("旋转图像时失败 [错误-")));
    EXPECT_EQ(messages().back().icon, Icon::None);
}

TEST_F(QualityWindowTest, SaveAndNextWritesTheViewOverItsFileAndMovesOn)
{
    open(3);
    // Band-dragging cuts the view only.
    band(QPoint(5, 5), QPoint(60, 60)); // a cut: only the view changes
    EXPECT_EQ(fileState(), before);
    const QImage cut = viewImage();
    // Save-and-next writes the cut view over P1, then shows P2 and enables the previous-page
    // button.
    click("btnSaveGotoNextPage");
    EXPECT_EQ(fileImage(pageFile(QStringLiteral("P1"))), cut);
    EXPECT_EQ(shownFile(), QStringLiteral("P2.tif"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("2"));
    EXPECT_TRUE(enabled("btnPrePage"));
    // Only P1's file differs from the snapshot.
    auto after = fileState();
    after.remove(QStringLiteral("P1.tif"));
    auto old = before;
    old.remove(QStringLiteral("P1.tif"));
    EXPECT_EQ(after, old);
}

TEST_F(QualityWindowTest, SaveAndNextOnTheLastPageSavesAndStays)
{
    open(2);
    typeIntoPageBox(QStringLiteral("2"), true);
    band(QPoint(5, 5), QPoint(60, 60));
    const QImage cut = viewImage();
    // On the last page the view is saved, then an information message says there is no next page,
    // and the view stays.
    click("btnSaveGotoNextPage");
    EXPECT_EQ(lastText(), QStringLiteral("已经是最后一页!"));
    EXPECT_EQ(messages().back().icon, Icon::Information);
    EXPECT_EQ(fileImage(pageFile(QStringLiteral("P2"))), cut);
    EXPECT_EQ(viewImage(), cut);
}

TEST_F(QualityWindowTest, FailedSaveKeepsThePageAndItsChanges)
{
    open(3);
    band(QPoint(5, 5), QPoint(60, 60));
    const QImage cut = viewImage();
    // Every write fails, so the page, the cut view and all files stay as they were.
    platform::fs::failAlways(platform::fs::Op::Write);
    click("btnSaveGotoNextPage");
    platform::fs::clearFaults();
    EXPECT_EQ(lastText(), QStringLiteral("保存失败，请重试!"));
    EXPECT_EQ(messages().back().title, QStringLiteral("提醒"));
    EXPECT_EQ(messages().back().icon, Icon::Critical);
    EXPECT_EQ(viewImage(), cut);
    EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(fileState(), before);
}

TEST_F(QualityWindowTest, UndoReloadsThePageFile)
{
    open(3);
    band(QPoint(5, 5), QPoint(60, 60));
    // H runs undo, which reloads the view from P1's file.
    key(Qt::Key_H, QStringLiteral("h"));
    EXPECT_EQ(viewImage(), fileImage(pageFile(QStringLiteral("P1"))));
    EXPECT_EQ(fileState(), before);
}

} // namespace
