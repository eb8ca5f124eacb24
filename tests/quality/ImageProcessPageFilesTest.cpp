/*
 * Tests the page-file commands of the quality-check window (delete, split and merge) by driving a
 * window opened over the drawn document "D1" with clicks and keys. Each test then checks the page
 * list read from "Doc.dat", the .tif files in the document folder, the prompts recorded by the
 * test environment and the file the view shows. PageFilesTest adds helpers that read the list and
 * the files, and helpers that fill in the split and merge dialogs. A dialog's answers are queued
 * with onNextModal before the click that opens it. Failure tests inject file-system faults just
 * before the command and clear them right after, then compare against the `before` snapshot taken
 * at opening.
 */
#include "QualityTestSupport.h"

#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/LogText.h"

using platform::Answer;
using platform::Icon;
using qualitytest::QualityWindowTest;

namespace {

class PageFilesTest : public QualityWindowTest {
protected:
    QStringList listed() const
    {
        // The list names pages separated by '$'; empty pieces, such as one after a trailing '$',
        // are dropped, so "P1$P2$" gives {P1, P2}.
        QStringList pages = docList().split(QLatin1Char('$'));
        pages.removeAll(QString());
        return pages;
    }
    QStringList tifFiles() const
    {
        // Hidden files count too, so a leftover temporary file would show; sorting by name keeps
        // single-digit names P1..P9 in page order for comparisons.
        return QDir(docFolder())
            .entryList({ QStringLiteral("*.tif") }, QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Enter makes the page box load page n, as the operator does.
    void goTo(int n) { typeIntoPageBox(QString::number(n), true); }
    // Splits the page in view into `pieces` (strips when side by side).
    void split(int pieces, bool sideBySide)
    {
        // Registered before the click because this handler is what fills in and closes the dialog
        // that the click opens.
        testenv::onNextModal([=](QWidget* w) {
            // Side by side cuts the width: a 120x160 page in three gives 40x160 strips; otherwise
            // the height is cut, so two pieces are 120x80.
            testenv::clickOn(
                w, sideBySide ? QStringLiteral("optSplitType(1)") : QStringLiteral("optSplitType(0)"));
            testenv::typeInto(w, QStringLiteral("txtSplitNum"), QString::number(pieces));
            testenv::clickOn(w, QStringLiteral("btnOK"));
        });
        click("btnSplitPage");
    }
    void merge(bool withPrevious, bool upDown)
    {
        testenv::onNextModal([=](QWidget* w) {
            // optType(0) stacks the pages one above the other, optType(1) puts them side by side;
            // btnOpPre merges with the previous page, btnOpNext with the next.
            testenv::clickOn(w, upDown ? QStringLiteral("optType(0)") : QStringLiteral("optType(1)"));
            testenv::clickOn(w, withPrevious ? QStringLiteral("btnOpPre") : QStringLiteral("btnOpNext"));
        });
        click("btnMergePage");
    }
};

// ---- Delete ------------------------------------------------------------------

struct DeleteCase {
    const char* name;
    // The 1-based page deleted.
    int page;
    // The file the view shows after the delete.
    const char* shown;
    // The page box text after the delete.
    const char* box;
    // The page names expected in the list afterwards, in order.
    QStringList left;
};

class DeletePage : public PageFilesTest, public ::testing::WithParamInterface<DeleteCase> { };

TEST_P(DeletePage, SavesTheListDeletesTheFileAndShowsTheNeighbour)
{
    open(5);
    goTo(GetParam().page);
    // Queued before the click so the confirmation box is answered Yes.
    env.prompts().answer(Answer::Yes);
    click("btnDeletePage");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("确认删除当前选定的页?"));
    EXPECT_EQ(messages()[0].title, QStringLiteral("删除页"));
    EXPECT_EQ(messages()[0].icon, Icon::None);
    EXPECT_EQ(messages()[0].buttons, platform::Buttons::YesNo);
    // Both are checked because the delete must rewrite the list and remove the page's .tif.
    EXPECT_EQ(listed(), GetParam().left);
    QStringList files;
    for (const QString& p : GetParam().left)
        files << p + QStringLiteral(".tif");
    EXPECT_EQ(tifFiles(), files);
    // Every row deletes one of five pages, so the total is always 4.
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：4"));
    EXPECT_EQ(shownFile(), QString::fromLatin1(GetParam().shown));
    EXPECT_EQ(pageBox()->text(), QString::fromLatin1(GetParam().box));
}

// Deleting page 3 shows the page before it (P2, box 2); deleting the first shows the new first
// (P2, box 1); deleting the last shows P4 at 4.
INSTANTIATE_TEST_SUITE_P(Pages, DeletePage,
    ::testing::Values(DeleteCase { "Middle", 3, "P2.tif", "2", { "P1", "P2", "P4", "P5" } },
        DeleteCase { "First", 1, "P2.tif", "1", { "P2", "P3", "P4", "P5" } },
        DeleteCase { "Last", 5, "P4.tif", "4", { "P1", "P2", "P3", "P4" } }),
    testenv::rowsNamedBy(&DeleteCase::name));

TEST_F(PageFilesTest, DeleteKeyAsksFirstAndNoKeepsThePage)
{
    open(3);
    env.prompts().answer(Answer::No);
    // The Delete key goes to the focused control, so focus on the view is checked first; elsewhere
    // the key would not reach the view's key map.
    ASSERT_EQ(QApplication::focusWidget(), view()) << "the window opens with the view focused";
    key(Qt::Key_Delete);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("确认删除当前选定的页?"));
    // Answering No leaves every file byte for byte as it was.
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
}

TEST_F(PageFilesTest, OnePageIsNeitherDeletedNorMerged)
{
    open(1);
    click("btnDeletePage");
    EXPECT_EQ(lastText(), QStringLiteral("只有一页，不能删除！"));
    click("btnMergePage");
    EXPECT_EQ(lastText(), QStringLiteral("只有一页，不能合并！"));
    // One notice per command: index 0 is the delete refusal, index 1 the merge refusal.
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].icon, Icon::Information);
    EXPECT_EQ(messages()[1].title, QStringLiteral("提醒"));
    EXPECT_EQ(fileState(), before);
}

// "Doc.dat" cannot be written: the list and every file stay as they were.
TEST_F(PageFilesTest, DeleteThatCannotSaveTheListLosesNothing)
{
    open(3);
    goTo(2);
    env.prompts().answer(Answer::Yes);
    // Every write fails until clearFaults, which runs right after the click so later steps are
    // unaffected.
    platform::fs::failAlways(platform::fs::Op::Write);
    click("btnDeletePage");
    platform::fs::clearFaults();
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("删除页时出错")));
    EXPECT_EQ(messages().back().icon, Icon::Critical);
    EXPECT_EQ(messages().back().title, QStringLiteral("错误"));
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：3"));
    EXPECT_EQ(shownFile(), QStringLiteral("P2.tif"));
}

// A document folder that takes no write (the routines' own boxes would show
// the system's text in English with the paths): the delete is told once, in
// its own words, and the system's text goes to the log.
TEST_F(PageFilesTest, DeleteInAFolderThatTakesNoWriteIsToldOnce)
{
    open(3);
    goTo(2);
    env.prompts().answer(Answer::Yes);
    // Write, rename and copy all fail with the same system text, so no write path can get through.
    for (const auto op : { platform::fs::Op::Write, platform::fs::Op::Rename, platform::fs::Op::Copy })
        platform::fs::failAlways(op, QStringLiteral("Operation not permitted"));
    click("btnDeletePage");
    platform::fs::clearFaults();
    // The confirmation box plus exactly one error box; describeCalls lists every prompt when the
    // count is wrong.
    ASSERT_EQ(messages().size(), 2u) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(messages()[1].text, QStringLiteral("删除页时出错,错误：保存数据文件失败"));
    EXPECT_EQ(messages()[1].icon, Icon::Critical);
    EXPECT_EQ(messages()[1].title, QStringLiteral("错误"));
    EXPECT_TRUE(testenv::logText(env).contains(QStringLiteral("Operation not permitted")));
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(shownFile(), QStringLiteral("P2.tif"));
}

// A split or merge of a page that did not load is refused in one box; the
// page is not reported again when the command reloads it.
struct NotLoadedCase {
    const char* name;
    bool split;
    const char* box;
};

class PageNotLoaded : public PageFilesTest, public ::testing::WithParamInterface<NotLoadedCase> { };

TEST_P(PageNotLoaded, IsToldOnceByTheCommand)
{
    open(3);
    // The file is removed after opening, so going to page 2 fails to load; `before` is retaken so
    // the removal is not counted against the command.
    QFile::remove(pageFile(QStringLiteral("P2")));
    before = fileState();
    goTo(2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("显示图像时出错 [错误-")));
    // The load error is cleared so the command's refusal must be the only box.
    env.prompts().clear();
    if (GetParam().split)
        split(2, true);
    else
        merge(false, true);
    ASSERT_EQ(messages().size(), 1u) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(messages()[0].text, QString::fromUtf8(GetParam().box));
    EXPECT_EQ(listed(), (QStringList { "P1", "P2", "P3" }));
    // P2.tif stays absent and no new file appears.
    EXPECT_EQ(tifFiles(), (QStringList { "P1.tif", "P3.tif" }));
    EXPECT_TRUE(testenv::logText(env).contains(QStringLiteral("显示图像时出错")));
}

INSTANTIATE_TEST_SUITE_P(Commands, PageNotLoaded,
    ::testing::Values(NotLoadedCase { "Split", true, "分割页时出错,错误：当前页的图像没有加载" },
        NotLoadedCase { "Merge", false, "合并页失败，请退出重试！" }),
    testenv::rowsNamedBy(&NotLoadedCase::name));

// ---- Split ---------------------------------------------------------------------

TEST_F(PageFilesTest, SplitIntoThreeStripsReplacesThePage)
{
    open(3);
    goTo(2);
    split(3, true);
    const QStringList pages = listed();
    // Page 2 is replaced by three pieces, so 3 - 1 + 3 = 5.
    ASSERT_EQ(pages.size(), 5);
    EXPECT_EQ(pages[0], QStringLiteral("P1"));
    EXPECT_EQ(pages[4], QStringLiteral("P3"));
    EXPECT_FALSE(pages.mid(1, 3).contains(QStringLiteral("P2")));
    EXPECT_FALSE(QFileInfo::exists(pageFile(QStringLiteral("P2"))));
    // Page 2 as drawn at depth 1 is 120 wide, so piece k is the strip from x = 40k, k = 0..2.
    const QImage p2 = viewertest::drawnPage(2, 1).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(fileImage(pageFile(pages[1])), p2.copy(0, 0, 40, 160));
    EXPECT_EQ(fileImage(pageFile(pages[2])), p2.copy(40, 0, 40, 160));
    EXPECT_EQ(fileImage(pageFile(pages[3])), p2.copy(80, 0, 40, 160));
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：5"));
    // The box stays at 2 and the view shows the first piece.
    EXPECT_EQ(pageBox()->text(), QStringLiteral("2"));
    EXPECT_EQ(shownFile(), pages[1] + QStringLiteral(".tif"));
}

TEST_F(PageFilesTest, SplitOfTheLastPageAppendsItsBands)
{
    open(2);
    goTo(2);
    split(2, false);
    const QStringList pages = listed();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0], QStringLiteral("P1"));
    // The last page is 120x160, so split into two stacked pieces it gives two 120x80 bands.
    EXPECT_EQ(fileImage(pageFile(pages[1])).size(), QSize(120, 80));
    EXPECT_EQ(fileImage(pageFile(pages[2])).size(), QSize(120, 80));
}

// A failure at the second piece: no piece stays, the page keeps its file.
TEST_F(PageFilesTest, SplitThatFailsAtAPieceLosesNothing)
{
    open(3);
    goTo(2);
    // Per the comment above, the second write fails, here the second piece.
    platform::fs::injectFault(platform::fs::Op::Write, 2);
    split(3, true);
    platform::fs::clearFaults();
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("分割页时出错,错误：")));
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(shownFile(), QStringLiteral("P2.tif"));
}

TEST_F(PageFilesTest, SplitIntoNoPiecesKeepsThePage)
{
    open(3);
    goTo(2);
    // A count of zero changes neither the list nor the files.
    split(0, true);
    EXPECT_EQ(listed(), (QStringList { "P1", "P2", "P3" }));
    EXPECT_EQ(tifFiles(), (QStringList { "P1.tif", "P2.tif", "P3.tif" }));
    EXPECT_EQ(shownFile(), QStringLiteral("P2.tif"));
}

// While a page command runs (here: its dialog is open), the window's buttons
// and keys are refused, never run inside it or after it.
TEST_F(PageFilesTest, ButtonsAndKeysAreRefusedWhileACommandRuns)
{
    open(3);
    // While the split dialog is open, a click, a key to the focus and a key sent straight to the
    // window are tried, then Cancel.
    testenv::onNextModal([this](QWidget* w) {
        click("btnNextPage");
        key(Qt::Key_F, QStringLiteral("f"));
        QKeyEvent f(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
        QApplication::sendEvent(window.get(), &f);
        testenv::clickOn(w, QStringLiteral("btnCancle"));
    });
    click("btnSplitPage");
    // Nothing ran: still P1, no file changed, no prompt.
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(fileState(), before);
    EXPECT_TRUE(messages().empty());
}

// ---- Merge ---------------------------------------------------------------------

TEST_F(PageFilesTest, MergeWithThePreviousPageOneAboveTheOther)
{
    open(3);
    goTo(2);
    // Merge with the previous page, one above the other.
    merge(true, true);
    const QStringList pages = listed();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1], QStringLiteral("P3"));
    EXPECT_EQ(tifFiles().size(), 2);
    const QImage merged = fileImage(pageFile(pages[0]));
    // Two 120x160 pages stacked give 120x320, with page 1 on top.
    ASSERT_EQ(merged.size(), QSize(120, 320));
    EXPECT_EQ(merged.copy(0, 0, 120, 160), viewertest::drawnPage(1, 1).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(
        merged.copy(0, 160, 120, 160), viewertest::drawnPage(2, 1).convertToFormat(QImage::Format_RGB32));
    // The merged page takes the previous page's place, so the box shows 1.
    EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：2"));
    EXPECT_EQ(viewImage(), merged);
}

// The page in view goes in as shown, unsaved changes included.
TEST_F(PageFilesTest, MergeTakesTheTurnedPageFromTheView)
{
    open(3);
    goTo(2);
    // Turning left changes only the view: the 120x160 page becomes 160x120, unsaved.
    click("btnLeft90");
    const QImage turned = viewImage();
    merge(false, false);
    const QStringList pages = listed();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0], QStringLiteral("P1"));
    const QImage merged = fileImage(pageFile(pages[1]));
    // Side by side with the next page: 160 + 120 wide and 160 high; the turned page fills the
    // top-left 160x120.
    ASSERT_EQ(merged.size(), QSize(160 + 120, 160));
    EXPECT_EQ(merged.copy(0, 0, 160, 120), turned);
    EXPECT_EQ(pageBox()->text(), QStringLiteral("2"));
}

TEST_F(PageFilesTest, MergeOfTheFirstPageOffersOnlyTheNext)
{
    open(2);
    // Starts true so the test fails if the dialog never opens.
    bool previousOffered = true;
    testenv::onNextModal([&](QWidget* w) {
        previousOffered = testenv::child<QWidget>(w, QStringLiteral("btnOpPre"))->isEnabled();
        // Closing without choosing leaves every file as it was.
        clickCloseBox(w);
    });
    click("btnMergePage");
    EXPECT_FALSE(previousOffered);
    EXPECT_EQ(fileState(), before);
}

// "Doc.dat" cannot be written: both pages and their files stay.
TEST_F(PageFilesTest, MergeThatCannotSaveTheListLosesNothing)
{
    open(3);
    goTo(2);
    // Per the comment above, the second write, the list, fails.
    platform::fs::injectFault(platform::fs::Op::Write, 2);
    merge(false, true);
    platform::fs::clearFaults();
    EXPECT_EQ(messages().back().icon, Icon::Critical);
    EXPECT_EQ(messages().back().title, QStringLiteral("错误"));
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：3"));
    EXPECT_EQ(shownFile(), QStringLiteral("P2.tif"));
}

TEST_F(PageFilesTest, MergeThatCannotWriteTheMergedPageLosesNothing)
{
    open(3);
    // The first write, the merged page itself, fails.
    platform::fs::injectFault(platform::fs::Op::Write, 1);
    merge(false, true);
    platform::fs::clearFaults();
    EXPECT_EQ(lastText(), QStringLiteral("保存合并页时失败，请重试！"));
    EXPECT_EQ(fileState(), before);
}

} // namespace
