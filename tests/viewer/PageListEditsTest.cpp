// The viewer's page-list edits: "Doc.dat", the page files and the views
// after moves, drops, insertions, appends and deletes.
#include "viewer/PageListEdits.h"

#include "ViewerTestDocument.h"
#include "imaging/TestPages.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/PageListFiles.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>

#include <gtest/gtest.h>

using viewer::ImageView;
using viewer::PageListEdits;
using viewer::PageView;

namespace {

// Builds the mouse event at a point local to the view, takes its screen position from mapToGlobal,
// and delivers it with sendEvent, so the view has handled it by the time this returns.
void mouse(PageView* v, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
    QMouseEvent e(type, QPointF(at), v->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &e);
}

// Each test starts from a fresh batch holding document "D1" of five drawn pages, listed in order
// as P1 to P5, shown in a 1200 by 800 viewer.
class PageListEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The document is made only after the batch is opened, and folder() builds its path from
        // mdlGlobal::CurrentBatchPath.
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 5);
        view = std::make_unique<ImageView>();
        view->resize(1200, 800);
        view->show();
        view->Refresh();
    }
    // The mode is set before the load, so the page opens in a layout of `mode` views. The tests
    // then pass the same number to tags() and expectViewsShowTheirPages() as the count of views in
    // use.
    void open(int mode, int page)
    {
        view->setViewMode(mode);
        view->LoadImage(QStringLiteral("D1"), page);
    }
    QString folder() const { return mdlGlobal::CurrentBatchPath + QStringLiteral("/D1"); }
    QStringList listed() const { return testenv::listedPages(folder()); }
    QStringList pageFiles() const { return testenv::pageFileNames(folder()); }
    // A tag is a 1-based page number written as text, or empty for an unused view, as
    // expectViewsShowTheirPages reads it.
    QStringList tags(int k) const
    {
        QStringList t;
        for (int i = 0; i < k; ++i)
            t << view->ImgView(i)->tag();
        return t;
    }
    // The drawn page (1..5 of the original document) a view's image is; 0 when none.
    int drawnIn(int i) const
    {
        const imaging::ImageControl& c = view->ImgView(i)->control();
        if (!c.hasImage())
            return 0;
        const auto rows = testpages::rowsOf(c.handle());
        for (int n = 1; n <= 12; ++n)
            if (rows == testpages::rowsOf(imaging::fromQImage(viewertest::drawnPage(n, 1))))
                return n;
        return -1;
    }
    // The drawn page of each listed page.
    std::vector<int> order() const
    {
        std::vector<int> v;
        for (const QString& name : listed())
            v.push_back(name.startsWith('P') && name.size() == 2 ? name.mid(1).toInt() : -1);
        return v;
    }
    // Every view in use with a tag shows the page its tag names.
    void expectViewsShowTheirPages(int k) const
    {
        for (int i = 0; i < k; ++i) {
            const QString tag = view->ImgView(i)->tag();
            if (tag.isEmpty()) {
                EXPECT_FALSE(view->ImgView(i)->control().hasImage()) << "view " << i;
                continue;
            }
            EXPECT_EQ(drawnIn(i), order()[tag.toInt() - 1]) << "view " << i;
        }
    }
    // A file left behind after a delete, or a listed page with no file, makes the two lists
    // differ. pageFiles() must come back sorted for the comparison to hold.
    void expectNoOrphan() const
    {
        QStringList l = listed();
        l.sort();
        EXPECT_EQ(pageFiles(), l);
    }
    // These are the message boxes recorded by the test prompts. The tests check their count, text,
    // title, icon and buttons.
    std::vector<platform::PromptCall> boxes() { return env.prompts().messages(); }

    testenv::TestEnv env;
    std::unique_ptr<ImageView> view;
};

// ---- Move by number --------------------------------------------------------------------

struct MoveCase {
    const char* name;
    int selected, before;
    std::vector<int> order;
    int nowSelected;
};

class MoveByNumber : public PageListEditsTest, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(MoveByNumber, ReordersAndSelectsTheMovedPage)
{
    const MoveCase& c = GetParam();
    // Mode 1 puts a single view on screen, so view 0 must end up showing the moved page.
    open(1, c.selected);
    view->MovePage(c.before);
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(view->SelectedPageNum(), c.nowSelected);
    EXPECT_EQ(drawnIn(0), c.selected) << "the moved page is on screen";
    EXPECT_TRUE(boxes().empty());
}

// A target one past the page exchanges the two pages (3 with 4 gives 1 2 4 3 5). A farther target
// puts the page just before the target (2 before 5 gives 1 3 4 2 5, with page 4 selected). A
// target equal to the page changes nothing.
INSTANTIATE_TEST_SUITE_P(Positions, MoveByNumber,
    ::testing::Values(MoveCase { "SecondBeforeFifth", 2, 5, { 1, 3, 4, 2, 5 }, 4 },
        MoveCase { "FifthBeforeSecond", 5, 2, { 1, 5, 2, 3, 4 }, 2 },
        MoveCase { "ThirdBeforeFourth", 3, 4, { 1, 2, 4, 3, 5 }, 4 },
        MoveCase { "ThirdBeforeItself", 3, 3, { 1, 2, 3, 4, 5 }, 3 },
        MoveCase { "FourthAfterTheLast", 4, 5, { 1, 2, 3, 5, 4 }, 5 }),
    testenv::rowsNamedBy(&MoveCase::name));

class MoveOutside : public PageListEditsTest, public ::testing::WithParamInterface<int> { };

TEST_P(MoveOutside, SaysSoAndChangesNothing)
{
    open(1, 2);
    // The raw bytes of Doc.dat are compared before and after, so even a rewrite with the same
    // content would have to produce identical bytes.
    const QByteArray before = testenv::readBytes(folder() + "/Doc.dat");
    view->MovePage(GetParam());
    EXPECT_EQ(testenv::readBytes(folder() + "/Doc.dat"), before);
    ASSERT_EQ(boxes().size(), 1u);
    // The message carries the number that was given, so 0, 6 and -1 each produce their own text.
    EXPECT_EQ(boxes()[0].text, QStringLiteral("移动第%1页图片出错.").arg(GetParam()));
    EXPECT_EQ(boxes()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(boxes()[0].title, platform::appTitle());
    EXPECT_EQ(view->SelectedPageNum(), 2);
}

INSTANTIATE_TEST_SUITE_P(Numbers, MoveOutside, ::testing::Values(0, 6, -1), [](const auto& info) {
    // gtest case names may hold only letters, digits and underscores, so -1 is named Minus1.
    return info.param < 0 ? std::string("Minus1") : "Page" + std::to_string(info.param);
});

TEST_F(PageListEditsTest, AMoveWhoseListCannotBeSavedPutsItBack)
{
    open(1, 2);
    const QByteArray before = testenv::readBytes(folder() + "/Doc.dat");
    // With every write failing, the moved list cannot be saved. The check on GetPage(2) shows that
    // the document in memory is put back as well, not just the file.
    platform::fs::failAlways(platform::fs::Op::Write);
    view->MovePage(5);
    // The faults are cleared at once so that later steps and later tests write normally.
    platform::fs::clearFaults();
    EXPECT_EQ(testenv::readBytes(folder() + "/Doc.dat"), before);
    EXPECT_EQ(view->Document()->GetPage(2), QStringLiteral("P2"));
    // Only the last box is checked. Other boxes may come before it.
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().text, QStringLiteral("移动图像位置时时出错！"));
}

// ---- Drop ------------------------------------------------------------------------------

struct DropCase {
    const char* name;
    int mode, first; // view mode, page in view 0
    int source, target; // view indexes
    // This is the drawn order expected after the drop.
    std::vector<int> order;
    const char* box; // "" for none
};

class DropView : public PageListEditsTest, public ::testing::WithParamInterface<DropCase> {
protected:
    // Drags view `from` by the mouse and drops it on view `to`.
    void drag(int from, int to)
    {
        // The drop leaves the selection as it finds it.
        view->findChild<QCheckBox*>(QStringLiteral("chkMovePage"))->setChecked(true);
        // The hook stands in for the view's own drag. It packs the source view's index into the
        // mime data, records the selection at that moment, and sends a drag-enter and then a drop
        // straight to the target view.
        PageView::setDragStarter([this, to](PageView& source) {
            QMimeData mime;
            mime.setData(
                QStringLiteral("application/x-tessaroll-pageview"), QByteArray::number(source.index()));
            PageView* target = view->ImgView(to);
            // This runs after the press has been handled, so it holds the selection the drop must
            // leave as it is.
            selectedAtDrop = { view->SelectedPageNum(), view->SelectedViewIndex() };
            QDragEnterEvent enter(QPoint(20, 20), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QDropEvent drop(QPointF(20, 20), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
        });
        PageView* v = view->ImgView(from);
        // A press followed by a 30-pixel move with the left button held is what sets off the drag,
        // which then calls the hook above.
        mouse(v, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(30, 30));
        // The drag takes the release: the view never sees it.
        mouse(v, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(60, 30));
        // The hook is cleared so that later views start their drags normally.
        PageView::setDragStarter(nullptr);
    }
    // If the hook never runs, this stays at -9, -9 and the selection check fails.
    std::pair<int, int> selectedAtDrop { -9, -9 };
};

TEST_P(DropView, MovesThePageAndShiftsTheImages)
{
    const DropCase& c = GetParam();
    open(c.mode, c.first);
    const QStringList tagsBefore = tags(c.mode);
    drag(c.source, c.target);
    EXPECT_EQ(order(), c.order);
    // Each view keeps its page number. Only the images move between views.
    EXPECT_EQ(tags(c.mode), tagsBefore) << "tags never change";
    expectViewsShowTheirPages(c.mode);
    EXPECT_EQ(std::pair(view->SelectedPageNum(), view->SelectedViewIndex()), selectedAtDrop);
    if (*c.box) {
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, QString::fromUtf8(c.box));
        EXPECT_EQ(boxes()[0].title, QStringLiteral("移动页"));
    } else {
        EXPECT_TRUE(boxes().empty());
    }
}

// Dropping onto an earlier view puts the page at the target and shifts the pages between it
// forward (view 3 on view 0 gives 4 1 2 3 5). Dropping onto a later view puts the page just before
// the target (view 0 on view 3 gives 2 3 1 4 5). A drop onto the next view exchanges the two
// pages. In mode 4 opened at page 5, view 0 shows page 5 and the other views are empty.
INSTANTIATE_TEST_SUITE_P(Views, DropView,
    ::testing::Values(DropCase { "FirstOnThird", 4, 1, 0, 2, { 2, 1, 3, 4, 5 }, "" },
        DropCase { "SecondOnThirdExchanges", 4, 1, 1, 2, { 1, 3, 2, 4, 5 }, "" },
        DropCase { "ThirdOnSecondExchanges", 4, 1, 2, 1, { 1, 3, 2, 4, 5 }, "" },
        DropCase { "LastOnFirst", 4, 1, 3, 0, { 4, 1, 2, 3, 5 }, "" },
        DropCase { "FirstOnLast", 4, 1, 0, 3, { 2, 3, 1, 4, 5 }, "" },
        DropCase { "EightViewsLastPageOnFirst", 8, 1, 4, 0, { 5, 1, 2, 3, 4 }, "" },
        DropCase { "OntoItself", 4, 1, 2, 2, { 1, 2, 3, 4, 5 }, "" },
        DropCase { "OntoAnEmptyView", 4, 5, 0, 1, { 1, 2, 3, 4, 5 }, "目标页码有错或不存在，请检查后再试." },
        DropCase { "FromAnEmptyView", 4, 5, 2, 0, { 1, 2, 3, 4, 5 }, "源页码有错或不存在，请检查后再试." }),
    testenv::rowsNamedBy(&DropCase::name));

TEST(DropShift, EveryViewBetweenTakesItsNeighbour)
{
    using Moves = std::vector<std::pair<int, int>>;
    // Read each pair as (view that receives, view it takes from). For 0 on 3, views 0 to 2 take
    // their images from views 1, 2 and 0, and view 3 is untouched, which matches the order 2 3 1
    // 4.
    EXPECT_EQ(PageListEdits::dropShift(0, 2), (Moves { { 1, 0 }, { 0, 1 } }));
    EXPECT_EQ(PageListEdits::dropShift(0, 3), (Moves { { 2, 0 }, { 0, 1 }, { 1, 2 } }));
    EXPECT_EQ(PageListEdits::dropShift(1, 2), (Moves { { 2, 1 }, { 1, 2 } }));
    EXPECT_EQ(PageListEdits::dropShift(3, 0), (Moves { { 0, 3 }, { 1, 0 }, { 2, 1 }, { 3, 2 } }));
    // A drop onto the same view moves nothing.
    EXPECT_TRUE(PageListEdits::dropShift(2, 2).empty());
}

// ---- Insert and append -----------------------------------------------------------------

class InsertAndAppend : public PageListEditsTest {
protected:
    // A three-page TIFF of drawn pages 7, 8 and 9.
    QString threePages()
    {
        const QString p = env.path(QStringLiteral("three.tif"));
        imaging::ImageControl img;
        // The first save has append off, so it replaces any earlier three.tif. The two saves after
        // it add pages 8 and 9.
        for (int n = 7; n <= 9; ++n) {
            img.assignHandle(imaging::fromQImage(viewertest::drawnPage(n, 1)));
            img.setSaveFileName(p);
            img.setSaveFileType(imaging::FileType::TiffBitonal);
            img.setSaveCompression(imaging::Compression::Group4);
            img.setAppend(n > 7);
            img.save();
        }
        // The file is closed off only once all three pages are in it.
        EXPECT_TRUE(imaging::ImageControl::finishAppendedFile(p));
        return p;
    }
    // The drawn page of each listed page, by its file.
    std::vector<int> drawnOrder() const
    {
        std::vector<int> v;
        for (const QString& name : listed()) {
            imaging::ImageControl c;
            c.load(folder() + "/" + name + ".tif");
            const auto rows = testpages::rowsOf(c.handle());
            int found = -1;
            for (int n = 1; n <= 12 && found < 0; ++n)
                if (rows == testpages::rowsOf(imaging::fromQImage(viewertest::drawnPage(n, 1))))
                    found = n;
            v.push_back(found);
        }
        return v;
    }
};

TEST_F(InsertAndAppend, InsertTakesTheFirstPageOrEveryPage)
{
    open(1, 2);
    // Without IsInsertAllPage, only page 7, the first page of the file, goes in before page 2, and
    // the new page takes the number 2.
    EXPECT_TRUE(view->InsertIntoPage(threePages()));
    EXPECT_EQ(drawnOrder(), (std::vector<int> { 1, 7, 2, 3, 4, 5 }));
    EXPECT_EQ(view->SelectedPageNum(), 2);
    view->IsInsertAllPage = true;
    view->SelectPage(4);
    // Page 4 is drawn page 3. With all pages inserted before it, drawn pages 7, 8 and 9 become
    // pages 4 to 6, and the selection stays on the first of them.
    EXPECT_TRUE(view->InsertIntoPage(threePages()));
    EXPECT_EQ(drawnOrder(), (std::vector<int> { 1, 7, 2, 7, 8, 9, 3, 4, 5 }));
    EXPECT_EQ(view->SelectedPageNum(), 4);
    expectNoOrphan();
    // The page list holds one entry per page, nine after both inserts.
    EXPECT_EQ(view->findChild<QComboBox*>(QStringLiteral("cboPage"))->count(), 9);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(InsertAndAppend, AFailedInsertSaysSoTwice)
{
    open(1, 2);
    // A zero-byte file cannot be inserted. The list and the files must stay as they were.
    testenv::writeBytes(env.path(QStringLiteral("empty.tif")), QByteArray());
    EXPECT_FALSE(view->InsertIntoPage(env.path(QStringLiteral("empty.tif"))));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("插入页失败-保存失败!"));
    EXPECT_EQ(boxes()[1].text, QStringLiteral("插入页失败!"));
    EXPECT_EQ(boxes()[1].title, QStringLiteral("错误"));
    EXPECT_EQ(order(), (std::vector<int> { 1, 2, 3, 4, 5 }));
    expectNoOrphan();
}

TEST_F(InsertAndAppend, AppendInTheOnePageViewShowsTheNewLastPage)
{
    open(1, 2);
    // Only the first page of the file is appended, and as the new page 6 it is both selected and
    // shown.
    EXPECT_TRUE(view->AppendPage(threePages()));
    EXPECT_EQ(drawnOrder(), (std::vector<int> { 1, 2, 3, 4, 5, 7 }));
    EXPECT_EQ(view->SelectedPageNum(), 6);
    EXPECT_EQ(drawnIn(0), 7);
}

TEST_F(InsertAndAppend, AppendFillsTheEmptyViewsOfTheGroup)
{
    viewertest::makeDocument(QStringLiteral("D1"), 6);
    // With six pages, the group starting at page 5 fills only the first two of the four views.
    open(4, 5); // views show 5 and 6
    ASSERT_EQ(tags(4), (QStringList { "5", "6", "", "" }));
    // The appended page 7 takes the first empty view of the group, view 2.
    EXPECT_TRUE(view->AppendPage(threePages()));
    EXPECT_EQ(tags(4), (QStringList { "5", "6", "7", "" }));
    EXPECT_EQ(drawnIn(2), 7);
    EXPECT_EQ(view->SelectedPageNum(), 7);
    EXPECT_EQ(view->SelectedViewIndex(), 2);
    view->IsAppendAllPage = true;
    // Three pages are appended as pages 8 to 10. Page 10 is selected, and its view shows drawn
    // page 9, the last page of the file.
    EXPECT_TRUE(view->AppendPage(threePages()));
    EXPECT_EQ(view->SelectedPageNum(), 10);
    EXPECT_TRUE(tags(4).contains(QStringLiteral("10")));
    EXPECT_EQ(drawnIn(view->SelectedViewIndex()), 9);
}

TEST_F(InsertAndAppend, ADocumentWithoutPagesRefusesSilently)
{
    // An empty Doc.dat lists no pages, so insert, append and the key all refuse.
    testenv::writeBytes(folder() + "/Doc.dat", QByteArray());
    open(1, 1);
    EXPECT_FALSE(view->InsertIntoPage(threePages()));
    EXPECT_FALSE(view->AppendPage(threePages()));
    int key = 46;
    // The key code is passed by reference, and setting it to 0 shows the handler took the key.
    // calls() covers every prompt kind, so nothing at all was shown.
    view->UserControl_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(env.prompts().calls().empty());
}

// ---- Delete ----------------------------------------------------------------------------

struct DeleteCase {
    const char* name;
    // Each case gives the view mode, the page deleted, the drawn order after the delete, the page
    // then selected and the tags expected on the views in use.
    int mode, selected;
    std::vector<int> order;
    int nowSelected;
    QStringList tags;
};

class DeletePage : public PageListEditsTest, public ::testing::WithParamInterface<DeleteCase> { };

TEST_P(DeletePage, DeletesTheFileAndShiftsTheViews)
{
    const DeleteCase& c = GetParam();
    open(c.mode, c.selected);
    // The file name is read before the delete, so its absence can be checked afterwards.
    const QString gone = view->Document()->GetPage(c.selected);
    env.prompts().answer(platform::Answer::Yes);
    // The Delete key of the focused viewer.
    view->setFocus();
    // The key goes to the viewer through sendEvent, so the Yes answer has to be set up before it.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &key);
    EXPECT_EQ(order(), c.order);
    EXPECT_FALSE(QFileInfo::exists(folder() + "/" + gone + ".tif"));
    expectNoOrphan();
    EXPECT_EQ(view->SelectedPageNum(), c.nowSelected);
    EXPECT_EQ(tags(c.mode), c.tags);
    expectViewsShowTheirPages(c.mode);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("确认删除第【%1】页?").arg(c.selected));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("删除页"));
    EXPECT_EQ(boxes()[0].icon, platform::Icon::None);
    EXPECT_EQ(boxes()[0].buttons, platform::Buttons::YesNo);
}

// Deleting the last page selects the one before it, while a middle or first page keeps its number.
// Page 5 alone in the four-view group moves the selection to page 1 and shows the group of pages 1
// to 4.
INSTANTIATE_TEST_SUITE_P(Positions, DeletePage,
    ::testing::Values(DeleteCase { "LastInOneView", 1, 5, { 1, 2, 3, 4 }, 4, { "4" } },
        DeleteCase { "MiddleInOneView", 1, 3, { 1, 2, 4, 5 }, 3, { "3" } },
        DeleteCase { "FirstInOneView", 1, 1, { 2, 3, 4, 5 }, 1, { "1" } },
        DeleteCase { "FirstOfFourViews", 4, 1, { 2, 3, 4, 5 }, 1, { "1", "2", "3", "4" } },
        DeleteCase { "SecondOfFourViews", 4, 2, { 1, 3, 4, 5 }, 2, { "1", "2", "3", "4" } },
        DeleteCase { "FifthAloneInFourViews", 4, 5, { 1, 2, 3, 4 }, 1, { "1", "2", "3", "4" } }),
    testenv::rowsNamedBy(&DeleteCase::name));

TEST_F(PageListEditsTest, DeletingTheFifthOfSixInTheFourPageViewEmptiesTheSecondView)
{
    viewertest::makeDocument(QStringLiteral("D1"), 6);
    open(4, 5);
    env.prompts().answer(platform::Answer::Yes);
    // Page 5 goes, so page 6 becomes page 5 in view 0 and view 1 is left empty.
    EXPECT_TRUE(view->DeletePage());
    EXPECT_EQ(tags(4), (QStringList { "5", "", "", "" }));
    EXPECT_EQ(drawnIn(0), 6);
    EXPECT_EQ(view->SelectedPageNum(), 5);
}

TEST_F(PageListEditsTest, DeleteAsksFirstAndKeepsTheOnlyPage)
{
    viewertest::makeDocument(QStringLiteral("D1"), 1);
    QDir(folder()).remove("P2.tif"); // left from the five pages
    // The remaining page files are removed too, so only P1.tif is left.
    for (int n = 3; n <= 5; ++n)
        QDir(folder()).remove(QStringLiteral("P%1.tif").arg(n));
    open(1, 1);
    env.prompts().answer(platform::Answer::No);
    // A No answer refuses the delete after a single confirmation box.
    EXPECT_FALSE(view->DeletePage());
    env.prompts().answer(platform::Answer::Yes);
    // Even after a Yes, the only page is kept. The confirmation comes before the one-page check,
    // which makes three boxes: two confirmations and the refusal.
    EXPECT_FALSE(view->DeletePage());
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[2].text, QStringLiteral("文档只有一页，因此不能删除!"));
    EXPECT_EQ(boxes()[2].title, QStringLiteral("删除页"));
    EXPECT_EQ(order(), (std::vector<int> { 1 }));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/P1.tif"));
}

TEST_F(PageListEditsTest, ADeleteWhoseListCannotBeSavedKeepsThePage)
{
    open(1, 3);
    env.prompts().answer(platform::Answer::Yes);
    platform::fs::failAlways(platform::fs::Op::Write);
    // The confirmation is answered and then the list cannot be written. The file, the list and the
    // page count all stay, and the failure shows as a second box.
    EXPECT_FALSE(view->DeletePage());
    platform::fs::clearFaults();
    EXPECT_EQ(order(), (std::vector<int> { 1, 2, 3, 4, 5 }));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/P3.tif"));
    EXPECT_EQ(view->Document()->PageCount(), 5);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].text, QStringLiteral("删除页失败！"));
    EXPECT_EQ(boxes()[1].title, platform::appTitle());
}

} // namespace
