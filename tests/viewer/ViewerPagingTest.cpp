// The viewer's paging: binding a document, the page box, the groups of the
// view modes and the paging buttons.
#include "ImageViewFixture.h"
#include "platform/AppFolder.h"
#include "support/CaseName.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using viewer::ImageView;
using viewertest::ImageViewTest;
using viewertest::Spy;

namespace {

// One row of the group test: `mode` is the view mode (pages shown at once), `page` the page asked
// for, `tags` the page names expected in views 0 onwards (an empty tag means a shown view with no
// image), and the last two fields are the view index and page number expected to end up selected.
struct GroupCase {
    const char* what;
    int mode;
    int page;
    std::vector<const char*> tags;
    int selectedView;
    int selectedPage;
};

class ImageViewGroup : public ImageViewTest, public ::testing::WithParamInterface<GroupCase> { };

// Selects a page of the ten-page document "D1" in the given mode and checks the whole group of
// views. For example, mode 4 and page 6 should show pages 5 to 8, with page 6 in view 1.
TEST_P(ImageViewGroup, ShowsTheGroupOfTheSelectedPage)
{
    const GroupCase& c = GetParam();
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(c.mode);
    // The spy is set up after loading, so it counts only the selection made by SelectPage.
    Spy selected(view.get(), &ImageView::SelectedPageNumEvent);
    view->SelectPage(c.page);
    EXPECT_EQ(selected.count(), 1);
    for (size_t i = 0; i < c.tags.size(); ++i) {
        const QString tag = QString::fromLatin1(c.tags[i]);
        // The view index runs with the tag index, so tags[i] belongs to view i.
        viewer::PageView* v = view->ImgView(int(i));
        EXPECT_EQ(v->tag(), tag) << c.what << " view " << i;
        EXPECT_TRUE(v->isVisible()) << c.what << " view " << i;
        EXPECT_EQ(v->control().hasImage(), !tag.isEmpty()) << c.what << " view " << i;
        if (!tag.isEmpty()) {
            // A view with a page should hold the file "P<tag>.tif", which is the naming that
            // makeDocument uses.
            EXPECT_TRUE(
                v->control().fileName().endsWith(QStringLiteral("/P") + tag + QStringLiteral(".tif")));
        }
    }
    // The viewer has views up to index 7. Any view beyond the current mode's group must be hidden,
    // so switching from eight pages to fewer can leave none showing.
    for (int i = int(c.tags.size()); i < 8; ++i)
        EXPECT_FALSE(view->ImgView(i)->isVisible()) << c.what << " view " << i;
    EXPECT_EQ(view->SelectedViewIndex(), c.selectedView) << c.what;
    EXPECT_EQ(view->SelectedPageNum(), c.selectedPage) << c.what;
    // The page box shows the selected page number, not the page that was asked for. For example, a
    // request for page -3 in one-page mode shows "1".
    EXPECT_EQ(box("cboPage")->currentText(), QString::number(c.selectedPage)) << c.what;
}

// Out-of-range pages are clamped to the ends: 0 and -3 select page 1, and 15 selects page 10. In
// eight-page mode, page 9 opens the group 9 to 16. Only pages 9 and 10 exist there, so the other
// six views are shown empty.
INSTANTIATE_TEST_SUITE_P(Modes, ImageViewGroup,
    ::testing::Values(GroupCase { "one page", 1, 7, { "7" }, 0, 7 },
        GroupCase { "one page, zero selects 1", 1, 0, { "1" }, 0, 1 },
        GroupCase { "one page, below 1 selects 1", 1, -3, { "1" }, 0, 1 },
        GroupCase { "one page, beyond the end", 1, 15, { "10" }, 0, 10 },
        GroupCase { "two pages, odd", 2, 3, { "3", "4" }, 0, 3 },
        GroupCase { "two pages, even", 2, 4, { "3", "4" }, 1, 4 },
        GroupCase { "four pages, page 6", 4, 6, { "5", "6", "7", "8" }, 1, 6 },
        GroupCase { "four pages, last group", 4, 10, { "9", "10", "", "" }, 1, 10 },
        GroupCase { "eight pages, first group", 8, 3, { "1", "2", "3", "4", "5", "6", "7", "8" }, 2, 3 },
        GroupCase { "eight pages, second group", 8, 9, { "9", "10", "", "", "", "", "", "" }, 0, 9 }),
    testenv::rowsNamedBy(&GroupCase::what));

// The four-page group 5 to 8 pages forward to the last group, 9 to 10. From there, Next is
// disabled even though page 10 is not yet selected.
TEST_F(ImageViewTest, FourPageModePagingAtTheEnd)
{
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(4);
    view->SelectPage(6);
    EXPECT_EQ(tags(4), QStringList({ "5", "6", "7", "8" }));
    EXPECT_TRUE(button("NextPage")->isEnabled());
    // Paging forward selects the first page of the new group (9), not the page at the same
    // position as before.
    view->NextPage();
    EXPECT_EQ(tags(4), QStringList({ "9", "10", "", "" }));
    EXPECT_EQ(view->SelectedPageNum(), 9);
    EXPECT_FALSE(button("NextPage")->isEnabled());
    EXPECT_TRUE(button("PrePage")->isEnabled());
    int key = 190; // the full-stop key still pages on
    view->UserControl_KeyDown(key, 0);
    // The key is passed by reference, and the handler zeroes it once it has handled it.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(view->SelectedPageNum(), 10);
    // Page 10 is already in the shown group, so the group does not change; only the selection
    // moves.
    EXPECT_EQ(tags(4), QStringList({ "9", "10", "", "" }));
    view->PrePage();
    EXPECT_EQ(tags(4), QStringList({ "5", "6", "7", "8" }));
    // In four-page mode, PrePage lands on the first page of the previous group (5).
    EXPECT_EQ(view->SelectedPageNum(), 5);
}

// The five-page document "D5" makes the last two-page group hold one page, with its second view
// left empty.
TEST_F(ImageViewTest, TwoPageModePaging)
{
    viewertest::makeDocument(QStringLiteral("D5"), 5);
    view->LoadImage(QStringLiteral("D5"));
    view->setViewMode(2);
    view->SelectPage(5);
    EXPECT_EQ(tags(2), QStringList({ "5", "" }));
    EXPECT_FALSE(view->ImgView(1)->control().hasImage());
    view->PrePage();
    EXPECT_EQ(tags(2), QStringList({ "3", "4" }));
    // Here the previous page lands in the second view of group 3 to 4, unlike four-page mode,
    // where PrePage took the first page of the group.
    EXPECT_EQ(view->SelectedPageNum(), 4);
    EXPECT_EQ(view->SelectedViewIndex(), 1);
    view->SelectPage(2);
    // From page 2, the second page of the first group, PrePage still reaches page 1.
    view->PrePage();
    EXPECT_EQ(view->SelectedPageNum(), 1);
}

// Enabling of the paging buttons is decided by the group, not by the page. Mode 2 page 2 sits in
// the first group (1 to 2), so Previous is off. Mode 8 page 10 sits in the group 9 to 16, so Next
// is off.
struct EndsCase {
    int mode;
    int page;
    bool pre;
    bool next;
};

class ImageViewEnds : public ImageViewTest, public ::testing::WithParamInterface<EndsCase> { };

TEST_P(ImageViewEnds, PreviousAndNextEnabling)
{
    const EndsCase& c = GetParam();
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(c.mode);
    view->SelectPage(c.page);
    EXPECT_EQ(button("PrePage")->isEnabled(), c.pre) << c.mode << "/" << c.page;
    EXPECT_EQ(button("NextPage")->isEnabled(), c.next) << c.mode << "/" << c.page;
}

INSTANTIATE_TEST_SUITE_P(Modes, ImageViewEnds,
    ::testing::Values(EndsCase { 1, 1, false, true }, EndsCase { 1, 10, true, false },
        EndsCase { 1, 5, true, true }, EndsCase { 2, 2, false, true }, EndsCase { 2, 9, true, false },
        EndsCase { 4, 4, false, true }, EndsCase { 8, 3, false, true }, EndsCase { 8, 10, true, false }),
    [](const auto& info) {
        return testenv::caseName(
            "mode " + std::to_string(info.param.mode) + " page " + std::to_string(info.param.page));
    });

// `requested` is the page passed to LoadImage and `selected` is the page expected to be selected
// afterwards.
struct LoadCase {
    const char* name;
    int requested;
    int selected;
};

class ImageViewLoad : public ImageViewTest, public ::testing::WithParamInterface<LoadCase> { };

// Unlike SelectPage, which clamps 15 to 10, LoadImage falls back to page 1 for any request outside
// 1 to 10.
TEST_P(ImageViewLoad, SelectsTheRequestedPageOrTheFirst)
{
    view->LoadImage(QStringLiteral("D1"), GetParam().requested);
    EXPECT_EQ(view->SelectedPageNum(), GetParam().selected);
    EXPECT_TRUE(view->findChild<QToolBar*>(QStringLiteral("tlPage"))->isEnabled());
    EXPECT_EQ(view->PageCount(), 10);
    EXPECT_EQ(box("cboPage")->count(), 10);
}

INSTANTIATE_TEST_SUITE_P(Pages, ImageViewLoad,
    ::testing::Values(LoadCase { "NoneGivesTheFirst", 0, 1 }, LoadCase { "Inside", 4, 4 },
        LoadCase { "Last", 10, 10 }, LoadCase { "PastTheEndGivesTheFirst", 11, 1 },
        LoadCase { "NegativeGivesTheFirst", -2, 1 }),
    testenv::rowsNamedBy(&LoadCase::name));

// Loading the document again after a page was appended (a scan) or two
// were dropped changes only the page box entries that differ.
TEST_F(ImageViewTest, ReloadChangesOnlyThePageBoxEntriesThatDiffer)
{
    // Reloading "D1" below is checked through the page box's model signals. The counts show
    // whether entries were added or dropped, as opposed to the box being rebuilt.
    view->LoadImage(QStringLiteral("D1"), 1);
    QComboBox* pages = box("cboPage");
    ASSERT_EQ(pages->count(), 10);
    int inserted = 0;
    int removed = 0;
    QObject::connect(pages->model(), &QAbstractItemModel::rowsInserted,
        [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    QObject::connect(pages->model(), &QAbstractItemModel::rowsRemoved,
        [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });
    const QString folder = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1");
    ASSERT_TRUE(viewertest::writePage(folder + QStringLiteral("/P11.tif"), viewertest::drawnPage(11, 1)));
    // Doc.dat lists page names, each ending with '$'. Appending "P11$" adds one page to the
    // document.
    testenv::writeBytes(
        folder + QStringLiteral("/Doc.dat"), testenv::readBytes(folder + "/Doc.dat") + "P11$");
    view->LoadImage(QStringLiteral("D1"), 11);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(pages->count(), 11);
    EXPECT_EQ(pages->currentText(), QStringLiteral("11"));
    EXPECT_EQ(view->SelectedPageNum(), 11);

    testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), "P1$P2$P3$P4$P5$P6$P7$P8$P9$");
    // Only `inserted` is reset, because the first reload removed nothing, so `removed` is still 0.
    inserted = 0;
    // Cutting the list from 11 names to 9 should drop exactly two entries and leave "1" to "9" in
    // order.
    view->LoadImage(QStringLiteral("D1"), 9);
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(pages->count(), 9);
    for (int i = 0; i < pages->count(); ++i)
        EXPECT_EQ(pages->itemText(i), QString::number(i + 1));
    EXPECT_EQ(pages->currentText(), QStringLiteral("9"));
}

// The folder exists but has no Doc.dat. Loading it should select nothing, emit no selection and
// show no message.
TEST_F(ImageViewTest, LoadWithoutDataFileShowsNothing)
{
    QDir().mkpath(mdlGlobal::CurrentBatchPath + QStringLiteral("/Empty"));
    Spy selected(view.get(), &ImageView::SelectedPageNumEvent);
    view->LoadImage(QStringLiteral("Empty"));
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(view->SelectedPageNum(), -1);
    EXPECT_FALSE(view->findChild<QToolBar*>(QStringLiteral("tlPage"))->isEnabled());
    EXPECT_FALSE(view->ImgView(0)->control().hasImage());
    EXPECT_TRUE(env.prompts().messages().empty());
}

TEST_F(ImageViewTest, DocumentWithoutPagesSelectsNothing)
{
    // "$$" holds only separators, and the test expects it to give zero pages.
    testenv::writeBytes(mdlGlobal::CurrentBatchPath + QStringLiteral("/None/Doc.dat"), "$$");
    view->LoadImage(QStringLiteral("None"));
    EXPECT_EQ(view->SelectedPageNum(), -1);
    EXPECT_EQ(view->PageCount(), 0);
    EXPECT_FALSE(view->findChild<QToolBar*>(QStringLiteral("tlPage"))->isEnabled());
    // With no pages, even page 1 cannot be selected, so the selection stays -1.
    view->SelectPage(1);
    EXPECT_EQ(view->SelectedPageNum(), -1);
    view->setRotateAndSave(true);
    view->Deskew(true); // nothing to write
    EXPECT_FALSE(view->ImgView(0)->control().hasImage());
}

// ClearAll empties the views and the selection but keeps the loaded document and all ten page-box
// entries.
TEST_F(ImageViewTest, ClearAllKeepsTheDocument)
{
    view->LoadImage(QStringLiteral("D1"), 3);
    const auto doc = view->Document();
    Spy cleared(view.get(), &ImageView::PageViewType);
    view->ClearAll();
    ASSERT_EQ(cleared.count(), 1);
    // PageViewType is emitted exactly once, with 0.
    EXPECT_EQ(cleared.last, 0);
    EXPECT_EQ(view->Document(), doc);
    EXPECT_EQ(view->SelectedPageNum(), -1);
    EXPECT_EQ(view->ImgView(0)->tag(), QString());
    EXPECT_FALSE(view->ImgView(0)->control().hasImage());
    EXPECT_FALSE(view->findChild<QToolBar*>(QStringLiteral("tlPage"))->isEnabled());
    EXPECT_EQ(box("cboPage")->count(), 10);
}

TEST_F(ImageViewTest, MissingPageFileLeavesItsViewEmptyAndLogs)
{
    // Page 3's file is removed while Doc.dat still lists it.
    QFile::remove(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P3.tif"));
    view->LoadImage(QStringLiteral("D1"), 3);
    EXPECT_FALSE(view->ImgView(0)->control().hasImage());
    // The view still carries the page's tag even though no image could be read.
    EXPECT_EQ(view->ImgView(0)->tag(), QStringLiteral("3"));
    EXPECT_TRUE(logText().contains(QStringLiteral("LoadImagePage Err：-")));
    EXPECT_TRUE(env.prompts().messages().empty());
    // The turn with save refuses the empty view and tells it.
    view->setRotateAndSave(true);
    // With save on, turning the empty view should show one prompt, and no file should be written
    // in place of the missing one.
    click("Left90");
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("保存失败，请重试!"));
    EXPECT_EQ(env.prompts().messages()[0].title, QStringLiteral("提醒"));
    EXPECT_FALSE(QFileInfo::exists(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P3.tif")));
    // A failed page does not block paging; the next page is still reachable.
    view->NextPage();
    EXPECT_EQ(view->SelectedPageNum(), 4);
}

TEST_F(ImageViewTest, PageOfAClosedBatchLeavesItsViewEmpty)
{
    view->LoadImage(QStringLiteral("D1"), 1);
    // With the batch path cleared, the page file cannot be found. The selection still moves, but
    // the view stays empty and the failure is logged.
    mdlGlobal::CurrentBatchPath.clear();
    view->SelectPage(2);
    EXPECT_FALSE(view->ImgView(0)->control().hasImage());
    EXPECT_EQ(view->SelectedPageNum(), 2);
    EXPECT_TRUE(logText().contains(QStringLiteral("LoadImagePage Err：-")));
}

TEST_F(ImageViewTest, PageBoxEnterSelectsAgain)
{
    view->LoadImage(QStringLiteral("D1"), 7);
    Spy selected(view.get(), &ImageView::SelectedPageNumEvent);
    // Return in the page box selects the shown page again, emitting the selection once even though
    // the page has not changed.
    pressKeyIn(box("cboPage"), Qt::Key_Return);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(view->SelectedPageNum(), 7);
    box("cboPage")->setCurrentIndex(2);
    emit box("cboPage")->activated(2);
    // Page-box index 2 is page 3, since the entries run from "1".
    EXPECT_EQ(view->SelectedPageNum(), 3);
}

TEST_F(ImageViewTest, PageCountWithoutADocumentIsLogged)
{
    // Asking for the page count before any document is loaded returns 0. The error goes only to
    // the log, with the application title and "[ImageView]" prefixed, and not to a prompt.
    EXPECT_EQ(view->PageCount(), 0);
    EXPECT_TRUE(logText().contains(platform::appTitle() + QStringLiteral("[ImageView]")));
    EXPECT_TRUE(logText().contains(QStringLiteral("PageCount-Err:")));
    EXPECT_TRUE(env.prompts().messages().empty());
}

} // namespace
