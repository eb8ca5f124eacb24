/*
 * Exercises the PageEdits operations (move, remove, split, merge and insert) on a document D1 that
 * each test builds in a temporary batch and loads into a Document. The fixture compares three
 * views of the result: the saved page list, the page files in D1's folder and the pages of the
 * in-memory Document. Most suites are parameterised by tables of positions, names, sizes or
 * depths. FailedEdit injects a file-system fault at the nth call of one operation, for n = 1, 2,
 * …, until the edit no longer reaches that call, and each failed edit must leave every old file
 * and the list as they were.
 */
#include "store/PageEdits.h"

#include "StoreTestDocument.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/LogText.h"

#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

using imaging::ImageControl;
using storetest::ImportTest;
using storetest::markedPage;
using storetest::OpenBatch;
using storetest::rowsOfFile;
using storetest::writeImageFile;

namespace {

// The default page names. Page positions are 1-based throughout, so page i is checked against
// kFive[i - 1].
const QStringList kFive = { "P1", "P2", "P3", "P4", "P5" };

class PageEditsTest : public ::testing::Test {
protected:
    void SetUp() override { setUpDocument(kFive); }
    // Tests with their own names call this again after SetUp, so doc is reloaded from the new list
    // before the edit runs.
    void setUpDocument(const QStringList& names)
    {
        batch.makeDocument(QStringLiteral("D1"), names);
        // An ASSERT inside a void helper returns only from the helper, so a failed load is
        // reported but does not end the calling test by itself.
        ASSERT_TRUE(doc.LoadDocument(QStringLiteral("D1")));
    }
    QString file(const QString& name) const
    {
        // A page entry names its file whole plus ".tif", so the entry "scan.2" maps to
        // "scan.2.tif" in D1's folder.
        return batch.folder(QStringLiteral("D1")) + "/" + name + ".tif";
    }
    // The image of a listed page, loaded as a view holds it.
    void loadPage(ImageControl& img, int n) const
    {
        img.setPageNumber(1);
        // The file comes from doc.GetPage(n), so n is a 1-based position in the list as loaded,
        // not a page name.
        img.load(file(doc.GetPage(n)));
    }
    QStringList listed() const { return batch.listed(QStringLiteral("D1")); }
    // Listed pages and page files agree: no orphan, no missing file.
    void expectListAndFilesAgree() const
    {
        // The file names are compared with a sorted copy of the list, so this check ignores order
        // and catches only orphan or missing files; the second check covers order, between the
        // Document in memory and the saved list.
        QStringList l = listed();
        l.sort();
        EXPECT_EQ(batch.pageFiles(QStringLiteral("D1")), l);
        EXPECT_EQ(storetest::pagesOf(doc), listed());
    }

    testenv::TestEnv env;
    OpenBatch batch { env };
    Document doc;
};

// ---- Move and remove by position --------------------------------------------------

struct MoveCase {
    const char* name;
    // source is the 1-based page to move, before is the position it goes ahead of, and selected is
    // the page the result reports in r.page.
    int source, before;
    QStringList order;
    int selected;
};

class MovePage : public PageEditsTest, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(MovePage, ReordersDocDatOnly)
{
    const MoveCase& c = GetParam();
    const auto filesBefore = batch.files(QStringLiteral("D1"));
    const PageEdits::Result r = PageEdits::movePage(doc, c.source, c.before);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(listed(), c.order);
    EXPECT_EQ(r.page, c.selected);
    auto filesAfter = batch.files(QStringLiteral("D1"));
    filesAfter.erase("Doc.dat");
    // Doc.dat is dropped from both snapshots so that only page files are compared: a move must
    // rewrite the list and no page file.
    auto expected = filesBefore;
    expected.erase("Doc.dat");
    EXPECT_EQ(filesAfter, expected) << "page files keep their names and bytes";
}

// Traced from the table: (2, 5) puts P2 just ahead of P5, giving P1 P3 P4 P2 P5 and selecting 4.
// When before is source + 1, as in (3, 4) and (4, 5), the two pages trade places instead of
// staying put. (3, 3) changes nothing and selects 3.
INSTANTIATE_TEST_SUITE_P(Positions, MovePage,
    ::testing::Values(MoveCase { "MiddleTowardsTheEnd", 2, 5, { "P1", "P3", "P4", "P2", "P5" }, 4 },
        MoveCase { "LastTowardsTheStart", 5, 2, { "P1", "P5", "P2", "P3", "P4" }, 2 },
        MoveCase { "ExchangeWithTheNext", 3, 4, { "P1", "P2", "P4", "P3", "P5" }, 4 },
        MoveCase { "FirstBeforeTheLast", 1, 5, { "P2", "P3", "P4", "P1", "P5" }, 4 },
        MoveCase { "LastButOneAfterTheLast", 4, 5, { "P1", "P2", "P3", "P5", "P4" }, 5 },
        MoveCase { "OntoItself", 3, 3, { "P1", "P2", "P3", "P4", "P5" }, 3 }),
    testenv::rowsNamedBy(&MoveCase::name));

TEST_F(PageEditsTest, AMoveOutsideTheListChangesNothing)
{
    const auto before = batch.files(QStringLiteral("D1"));
    // Each pair has a position of 0 or 6, one past either end of five pages, so each must stop at
    // Step::List and leave the Document and every file untouched.
    for (auto [s, b] : { std::pair { 2, 0 }, std::pair { 2, 6 }, std::pair { 0, 2 }, std::pair { 6, 1 } }) {
        const PageEdits::Result r = PageEdits::movePage(doc, s, b);
        EXPECT_EQ(r.failed, PageEdits::Step::List);
        EXPECT_EQ(storetest::pagesOf(doc), kFive);
    }
    EXPECT_EQ(batch.files(QStringLiteral("D1")), before);
}

struct RemoveCase {
    const char* name;
    QStringList pages;
    int index;
    QStringList order;
};

class RemovePage : public PageEditsTest, public ::testing::WithParamInterface<RemoveCase> { };

TEST_P(RemovePage, SavesTheListThenDeletesTheFile)
{
    const RemoveCase& c = GetParam();
    setUpDocument(c.pages);
    // The name is read before the removal because the positions after it shift down by one.
    const QString gone = doc.GetPage(c.index);
    const PageEdits::Result r = PageEdits::removePage(doc, c.index);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(listed(), c.order);
    EXPECT_FALSE(QFileInfo::exists(file(gone)));
    expectListAndFilesAgree();
}

// OnlyPage removes the single page, so the list ends empty and the folder holds no page file.
INSTANTIATE_TEST_SUITE_P(Positions, RemovePage,
    ::testing::Values(RemoveCase { "First", kFive, 1, { "P2", "P3", "P4", "P5" } },
        RemoveCase { "Middle", kFive, 3, { "P1", "P2", "P4", "P5" } },
        RemoveCase { "Last", kFive, 5, { "P1", "P2", "P3", "P4" } },
        RemoveCase { "OnlyPage", { "P1" }, 1, {} }),
    testenv::rowsNamedBy(&RemoveCase::name));

// A file that another entry still names stays, whatever its name holds:
// names are compared whole (dots and all), without regard to case.
struct SharedFileCase {
    const char* name;
    QStringList names;
    enum { Remove, Split, Merge } edit;
    int index; // the edited page (a merge takes the next one with it)
    const char* kept; // the file another entry still names
    const char* gone; // a file that no entry names afterwards, or ""
    int pagesAfter;
};

class SharedFile : public PageEditsTest, public ::testing::WithParamInterface<SharedFileCase> { };

TEST_P(SharedFile, IsKeptWhileAnEntryNamesIt)
{
    const SharedFileCase& c = GetParam();
    setUpDocument(c.names);
    ImageControl view, work, second;
    // Split and merge take the edited page's pixels from this view, so it is loaded before the
    // edit.
    loadPage(view, c.index);
    PageEdits::Result r;
    switch (c.edit) {
    case SharedFileCase::Remove:
        r = PageEdits::removePage(doc, c.index);
        break;
    case SharedFileCase::Split:
        // The page is cut into 2 pieces as bands, which are full-width slices stacked top to
        // bottom (see SplitPage).
        r = PageEdits::splitPage(doc, c.index, view, 2, true, work);
        break;
    case SharedFileCase::Merge:
        // Neighbour 1 merges the page with the next one, stacked up and down, so two entries
        // become one.
        r = PageEdits::mergePage(doc, c.index, view, 1, true, second, work);
        break;
    }
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(listed().size(), c.pagesAfter);
    // The kept name is looked up without regard to case, as the rule above the struct says.
    EXPECT_TRUE(listed().contains(QLatin1String(c.kept), Qt::CaseInsensitive));
    EXPECT_TRUE(QFileInfo::exists(file(QLatin1String(c.kept)))) << "a listed page lost its file";
    // An empty gone string means no file is expected to disappear, so the check is skipped.
    if (*c.gone) {
        EXPECT_FALSE(QFileInfo::exists(file(QLatin1String(c.gone))));
    }
    EXPECT_EQ(storetest::pagesOf(doc), listed());
}

// Traced from the table: removing entry 3 of {P1, P2, P1} keeps P1.tif for entry 1. Removing
// scan.2 when only it names that file deletes scan.2.tif and keeps scan.3.tif. Splitting one of
// two scan.2 entries gives 3 − 1 + 2 = 4 pages with scan.2.tif kept. Merging entry 1 with P2
// leaves 2 pages; P2.tif goes, and scan.2.tif stays for entry 3.
INSTANTIATE_TEST_SUITE_P(Edits, SharedFile,
    ::testing::Values(SharedFileCase { "RemoveOfARepeatedEntry", { "P1", "P2", "P1" }, SharedFileCase::Remove,
                          3, "P1", "", 2 },
        SharedFileCase {
            "RemoveOfADottedName", { "scan.2", "scan.2", "P2" }, SharedFileCase::Remove, 1, "scan.2", "", 2 },
        SharedFileCase { "RemoveOfADottedNameNamedOnce", { "scan.2", "scan.3" }, SharedFileCase::Remove, 1,
            "scan.3", "scan.2", 1 },
        SharedFileCase {
            "SplitOfADottedName", { "scan.2", "scan.2", "P2" }, SharedFileCase::Split, 1, "scan.2", "", 4 },
        SharedFileCase { "MergeOfADottedName", { "scan.2", "P2", "scan.2" }, SharedFileCase::Merge, 1,
            "scan.2", "P2", 2 }),
    testenv::rowsNamedBy(&SharedFileCase::name));

TEST_F(PageEditsTest, AReplacedFileThatWillNotGoLeavesTheEditStandingAndIsLogged)
{
    // The last removal of a delete is the page file's: count them on a copy.
    platform::fs::clearFaults();
    {
        // The probe removal really deletes P2 on disk, so D1 is rebuilt before the faulted run.
        Document probe = doc;
        ASSERT_TRUE(PageEdits::removePage(probe, 2).ok());
    }
    // The count is taken after clearFaults, so it covers only the probe's removal. Faulting call
    // number `removals` therefore hits the last Remove of the edit.
    const int removals = platform::fs::callCount(platform::fs::Op::Remove);
    setUpDocument(kFive);
    platform::fs::clearFaults();
    platform::fs::injectFault(platform::fs::Op::Remove, removals);
    const PageEdits::Result r = PageEdits::removePage(doc, 2);
    platform::fs::clearFaults();
    EXPECT_TRUE(r.ok());
    // The list is already saved without P2 when the file delete fails. The edit stands, P2.tif
    // stays, and the failure goes to the log with the file's path, not to a prompt.
    EXPECT_EQ(listed(), (QStringList { "P1", "P3", "P4", "P5" }));
    EXPECT_TRUE(QFileInfo::exists(file("P2")));
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("FileDelete Err:")));
    EXPECT_TRUE(batch.logText().contains(file("P2")));
    EXPECT_TRUE(env.prompts().calls().empty());
}

// ---- A failure at every step ---------------------------------------------------------

struct FaultCase {
    const char* name;
    platform::fs::Op op;
    std::function<PageEdits::Result(Document&, ImageControl& view, ImageControl& a, ImageControl& b)> edit;
};

class FailedEdit : public PageEditsTest, public ::testing::WithParamInterface<FaultCase> { };

TEST_P(FailedEdit, LeavesTheOldListAndEveryOldFileWhole)
{
    const FaultCase& c = GetParam();
    const auto before = batch.files(QStringLiteral("D1"));
    int failures = 0;
    // Each round rebuilds the five pages, fails the nth call of c.op and runs the edit again. The
    // loop ends once the edit makes fewer than nth such calls, when the edit must succeed.
    for (int nth = 1;; ++nth) {
        // The cap bounds the loop if an edit keeps making more calls of the faulted operation.
        ASSERT_LT(nth, 60);
        setUpDocument(kFive);
        ImageControl view, a, b;
        loadPage(view, 3);
        platform::fs::clearFaults();
        platform::fs::injectFault(c.op, nth);
        const PageEdits::Result r = c.edit(doc, view, a, b);
        // The fault fired only if the edit reached the nth call. Counts restart at clearFaults, as
        // at 408.
        const bool fired = platform::fs::callCount(c.op) >= nth;
        platform::fs::clearFaults();
        if (!fired) {
            EXPECT_TRUE(r.ok()) << r.error.toStdString();
            break;
        }
        // A fault the edit absorbed may still end in success, but the list and the files must then
        // agree.
        if (r.ok()) {
            expectListAndFilesAgree();
        } else {
            ++failures;
            // before was taken from the first five-page setup, and each round rebuilds the same
            // five pages, so one snapshot serves every round.
            EXPECT_EQ(batch.files(QStringLiteral("D1")), before) << c.name << " fault " << nth;
            EXPECT_EQ(storetest::pagesOf(doc), kFive) << c.name << " fault " << nth;
        }
        // Back to the five pages for the next fault.
        for (const QString& f :
            QDir(batch.folder(QStringLiteral("D1"))).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(batch.folder(QStringLiteral("D1")) + "/" + f);
    }
    // At least one fault must have made the edit fail; otherwise the table's operation is never
    // one the edit depends on.
    EXPECT_GT(failures, 0) << "some fault must have stopped the edit";
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedEdit,
    ::testing::Values(FaultCase { "MoveWrite", platform::fs::Op::Write,
                          [](Document& d, ImageControl&, ImageControl&, ImageControl&) {
                              return PageEdits::movePage(d, 2, 5);
                          } },
        FaultCase { "RemoveWrite", platform::fs::Op::Write,
            [](Document& d, ImageControl&, ImageControl&, ImageControl&) {
                return PageEdits::removePage(d, 3);
            } },
        FaultCase { "SplitWrite", platform::fs::Op::Write,
            [](Document& d, ImageControl& v, ImageControl& a, ImageControl&) {
                return PageEdits::splitPage(d, 3, v, 3, true, a);
            } },
        FaultCase { "MergePreviousWrite", platform::fs::Op::Write,
            [](Document& d, ImageControl& v, ImageControl& a, ImageControl& b) {
                // Neighbour −1 merges page 3 with page 2, stacked up and down. The next case
                // merges page 3 with page 4 side by side.
                return PageEdits::mergePage(d, 3, v, -1, true, a, b);
            } },
        FaultCase { "MergeNextWrite", platform::fs::Op::Write,
            [](Document& d, ImageControl& v, ImageControl& a, ImageControl& b) {
                return PageEdits::mergePage(d, 3, v, 1, false, a, b);
            } },
        FaultCase { "InsertAllWrite", platform::fs::Op::Write,
            [](Document& d, ImageControl&, ImageControl& a, ImageControl& b) {
                // The first page of a two-page file.
                const QString src = mdlGlobal::CurrentBatchPath + "/../src.tif";
                // src sits in the batch's parent folder, so the per-round cleanup of D1 leaves it
                // in place and it is written only once.
                if (!QFileInfo::exists(src))
                    storetest::writeImageFile(src, storetest::markedPages({ 7, 8 }));
                return PageEdits::insertPages(d, a, b, src, 2, false);
            } }),
    testenv::rowsNamedBy(&FaultCase::name));

// ---- Split ---------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    int index, pieces;
    bool bands;
    int width, height;
};

class SplitPage : public PageEditsTest, public ::testing::WithParamInterface<SplitCase> { };

TEST_P(SplitPage, PiecesTileThePageInItsPlace)
{
    const SplitCase& c = GetParam();
    // A page with a dark pixel pattern that shows any lost or doubled row.
    testpages::Canvas canvas(c.width, c.height);
    // About one pixel in five is dark, and the pattern shifts from row to row: row 0 is dark at x
    // = 0, 5, 10…, row 1 at x = 1, 6, 11…. A lost or doubled row therefore changes the joined
    // rows.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if ((x * 7 + y * 13) % 5 == 0)
                canvas.set(x, y, 0);
    ImageControl view;
    // The view holds the canvas directly, so the split works on these pixels and not on the file
    // on disk.
    view.assignHandle(canvas.toPix(1));
    const QString old = doc.GetPage(c.index);
    ImageControl work;
    const PageEdits::Result r = PageEdits::splitPage(doc, c.index, view, c.pieces, c.bands, work);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.page, c.index);
    // The page is replaced by its pieces; for example, 7 pieces of page 4 make 5 − 1 + 7 = 11
    // pages.
    ASSERT_EQ(doc.PageCount(), 5 - 1 + c.pieces);
    EXPECT_FALSE(QFileInfo::exists(file(old)));
    expectListAndFilesAgree();
    // The others keep their places.
    for (int i = 1; i < c.index; ++i)
        EXPECT_EQ(doc.GetPage(i), kFive[i - 1]);
    // Pages after the split shift by pieces − 1, so old page i is now at i + pieces − 1.
    for (int i = c.index + 1; i <= 5; ++i)
        EXPECT_EQ(doc.GetPage(i + c.pieces - 1), kFive[i - 1]);
    // Joined in order, the pieces give back the page exactly.
    const std::vector<std::string> whole = testpages::rowsOf(view.handle());
    std::vector<std::string> joined;
    for (int k = 0; k < c.pieces; ++k) {
        const auto rows = rowsOfFile(file(doc.GetPage(c.index + k)));
        ASSERT_FALSE(rows.empty());
        // Bands are full-width slices, so their rows are appended in order. Strips are full-height
        // slices, so each row is built by joining the strips' rows left to right.
        if (c.bands) {
            EXPECT_EQ(int(rows.front().size()), c.width);
            joined.insert(joined.end(), rows.begin(), rows.end());
        } else {
            EXPECT_EQ(int(rows.size()), c.height);
            if (joined.empty())
                joined.resize(rows.size());
            for (std::size_t y = 0; y < rows.size(); ++y)
                joined[y] += rows[y];
        }
    }
    EXPECT_EQ(joined, whole);
}

// The odd sizes do not divide evenly: 53 rows into 7 bands leaves 4 rows over 7 × 7. The exact
// join checks that uneven pieces neither lose nor double a row.
INSTANTIATE_TEST_SUITE_P(Pieces, SplitPage,
    ::testing::Values(SplitCase { "TwoBandsOfTheMiddle", 3, 2, true, 41, 31 },
        SplitCase { "TwoStripsOfTheMiddle", 3, 2, false, 41, 31 },
        SplitCase { "ThreeBandsOfTheLast", 5, 3, true, 37, 29 },
        SplitCase { "ThreeStripsOfTheFirst", 1, 3, false, 37, 29 },
        SplitCase { "SevenBandsOddSize", 2, 7, true, 23, 53 },
        SplitCase { "SevenStripsOddSize", 4, 7, false, 53, 23 },
        SplitCase { "OnePiece", 3, 1, true, 41, 31 }),
    testenv::rowsNamedBy(&SplitCase::name));

TEST_F(PageEditsTest, ASplitIntoNoPiecesOnlySavesTheList)
{
    ImageControl view, work;
    loadPage(view, 2);
    const auto before = batch.files(QStringLiteral("D1"));
    // Piece counts of 0 or below succeed without any change to the files. The snapshot includes
    // Doc.dat, so the saved list keeps its bytes too.
    EXPECT_TRUE(PageEdits::splitPage(doc, 2, view, 0, true, work).ok());
    EXPECT_TRUE(PageEdits::splitPage(doc, 2, view, -3, true, work).ok());
    EXPECT_EQ(batch.files(QStringLiteral("D1")), before);
}

TEST_F(PageEditsTest, ASplitOfAViewWithoutImageWritesNothing)
{
    ImageControl view, work;
    const auto before = batch.files(QStringLiteral("D1"));
    // A view without an image is refused at Step::Image before anything is written.
    EXPECT_EQ(PageEdits::splitPage(doc, 2, view, 2, true, work).failed, PageEdits::Step::Image);
    EXPECT_EQ(batch.files(QStringLiteral("D1")), before);
}

// ---- Merge ---------------------------------------------------------------------------

struct MergeCase {
    const char* name;
    int neighbour;
    bool upDown;
    int depthOnScreen, depthNeighbour;
    int w1, h1, w2, h2; // the earlier page, the later page
};

class MergePage : public PageEditsTest, public ::testing::WithParamInterface<MergeCase> { };

TEST_P(MergePage, KeepsBothPagesWholeOnANewPageFile)
{
    const MergeCase& c = GetParam();
    // other is 2 when merging with the previous page and 4 with the next; the merged page takes
    // the earlier of the two positions.
    const int other = 3 + c.neighbour;
    const int earlier = std::min(3, other);
    // The neighbour's file and the page on screen, of their own sizes and depths.
    const bool screenFirst = c.neighbour > 0;
    const imaging::PixHandle screen = screenFirst ? markedPage(3, c.w1, c.h1, c.depthOnScreen)
                                                  : markedPage(3, c.w2, c.h2, c.depthOnScreen);
    const imaging::PixHandle neighbour = screenFirst ? markedPage(9, c.w2, c.h2, c.depthNeighbour)
                                                     : markedPage(9, c.w1, c.h1, c.depthNeighbour);
    // The neighbour's file is overwritten with a page of the case's size and depth, so the merge
    // must read it from disk.
    ASSERT_TRUE(storetest::writeImageFile(file(doc.GetPage(other)), storetest::onePage(neighbour.copy())));
    ImageControl view, second, work;
    view.assignHandle(screen.copy());
    const QString a = doc.GetPage(3), b = doc.GetPage(other);
    const PageEdits::Result r = PageEdits::mergePage(doc, 3, view, c.neighbour, c.upDown, second, work);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.page, earlier);
    ASSERT_EQ(doc.PageCount(), 4);
    const QString merged = doc.GetPage(earlier);
    EXPECT_NE(merged, a);
    EXPECT_NE(merged, b);
    EXPECT_FALSE(QFileInfo::exists(file(a)));
    EXPECT_FALSE(QFileInfo::exists(file(b)));
    expectListAndFilesAgree();

    ImageControl img;
    img.load(file(merged));
    ASSERT_TRUE(img.hasImage());
    // Up-down stacks the pages: width is the larger width and height the sum. For example, 50×20
    // over 30×25 gives 50×45. Side by side, the widths add and the height is the larger.
    EXPECT_EQ(img.width(), c.upDown ? std::max(c.w1, c.w2) : c.w1 + c.w2);
    EXPECT_EQ(img.height(), c.upDown ? c.h1 + c.h2 : std::max(c.h1, c.h2));
    // The result takes the larger depth, except that 32 is saved as 24; for example, depths 32 and
    // 8 give 24.
    EXPECT_EQ(img.bitsPerPixel(),
        std::max(c.depthOnScreen, c.depthNeighbour) == 32 ? 24 : std::max(c.depthOnScreen, c.depthNeighbour));
    // Each page lands whole at its place.
    const imaging::PixHandle& first = screenFirst ? screen : neighbour;
    const imaging::PixHandle& later = screenFirst ? neighbour : screen;
    const auto rows = testpages::rowsOf(img.handle());
    // rowsOf gives one string per row and one character per pixel, so this cuts out a w by h
    // rectangle at (x0, y0).
    auto part = [&](int x0, int y0, int w, int h) {
        std::vector<std::string> p;
        for (int y = y0; y < y0 + h; ++y)
            p.push_back(rows[y].substr(x0, w));
        return p;
    };
    // The earlier page sits at the top left. The later page sits below it at (0, h1) or to its
    // right at (w1, 0); the fill outside both pages is not checked.
    EXPECT_EQ(part(0, 0, c.w1, c.h1), testpages::rowsOf(first));
    if (c.upDown)
        EXPECT_EQ(part(0, c.h1, c.w2, c.h2), testpages::rowsOf(later));
    else
        EXPECT_EQ(part(c.w1, 0, c.w2, c.h2), testpages::rowsOf(later));
}

INSTANTIATE_TEST_SUITE_P(Pages, MergePage,
    ::testing::Values(MergeCase { "PreviousUpDownSameSize", -1, true, 1, 1, 41, 31, 41, 31 },
        MergeCase { "NextLeftRightSameSize", 1, false, 1, 1, 41, 31, 41, 31 },
        MergeCase { "PreviousUpDownNarrowerBelow", -1, true, 8, 1, 50, 20, 30, 25 },
        MergeCase { "NextUpDownWiderBelow", 1, true, 1, 32, 30, 20, 51, 17 },
        MergeCase { "PreviousLeftRightTallerRight", -1, false, 32, 8, 21, 19, 33, 40 },
        MergeCase { "NextLeftRightShorterRight", 1, false, 1, 8, 27, 40, 33, 11 }),
    testenv::rowsNamedBy(&MergeCase::name));

TEST_F(PageEditsTest, AMergeWhoseNeighbourWillNotLoadWritesNothing)
{
    // P4's file holds bytes that are not an image, so merging page 3 with the next page cannot
    // load it.
    testenv::writeBytes(file("P4"), QByteArray("broken"));
    const auto before = batch.files(QStringLiteral("D1"));
    ImageControl view, second, work;
    loadPage(view, 3);
    EXPECT_EQ(PageEdits::mergePage(doc, 3, view, 1, true, second, work).failed, PageEdits::Step::Image);
    EXPECT_EQ(batch.files(QStringLiteral("D1")), before);
    ImageControl empty;
    // A view with no image fails at Step::Image even though the previous page loads.
    EXPECT_EQ(PageEdits::mergePage(doc, 3, empty, -1, true, second, work).failed, PageEdits::Step::Image);
    EXPECT_EQ(batch.files(QStringLiteral("D1")), before);
    EXPECT_EQ(storetest::pagesOf(doc), kFive);
}

TEST_F(PageEditsTest, AMergePastTheEndsIsRefused)
{
    ImageControl view, second, work;
    loadPage(view, 1);
    // Page 1 has no previous page and page 5 no next one, so both merges are refused at
    // Step::List.
    EXPECT_EQ(PageEdits::mergePage(doc, 1, view, -1, true, second, work).failed, PageEdits::Step::List);
    EXPECT_EQ(PageEdits::mergePage(doc, 5, view, 1, true, second, work).failed, PageEdits::Step::List);
    EXPECT_EQ(storetest::pagesOf(doc), kFive);
}

// ---- Insertion ---------------------------------------------------------------------

TEST_F(ImportTest, InsertingAllPagesOfAFileBrokenPartWayAddsNone)
{
    batch.makeDocument(QStringLiteral("D1"), { QStringLiteral("A"), QStringLiteral("B") });
    const QString path = env.path(QStringLiteral("five.tif"));
    ASSERT_TRUE(writeImageFile(path, storetest::markedPages({ 7, 8, 9, 10, 11 })));
    // Page 3 of the five-page source is made unreadable, so the insert gets partway before it
    // fails.
    ASSERT_TRUE(storetest::breakTiffPage(path, 3));
    Document doc;
    ASSERT_TRUE(doc.LoadDocument(QStringLiteral("D1")));
    ImageControl work, second;
    // The whole insert fails: the list must still show only A and B, and the Document must match
    // the saved list.
    const PageEdits::Result r = PageEdits::insertPages(doc, work, second, path, 2, true);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(shown(QStringLiteral("D1")), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(storetest::pagesOf(doc), batch.listed(QStringLiteral("D1")));
    EXPECT_EQ(batch.pageFiles(QStringLiteral("D1")).size(), 2) << "the pages written before the broken one";
    // Exactly one message is shown, and it carries the insert's save-failure text.
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("插入页失败-保存失败!"));
}

} // namespace
