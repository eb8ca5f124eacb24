/*
 * Tests the page commands on a displayed document: inserting and appending pages from image files,
 * moving the selected page with the M key, and deleting it. Every test starts from batch "b1"
 * holding document D1, made of three single-page TIFFs P1 to P3 listed in Doc.dat as "P1$P2$P3$".
 * D1 is loaded on page 2 in a shown 1200 by 900 view. File answers are queued on the environment's
 * fake prompts. The boxes raised, the new Doc.dat and the width of the shown page are then read
 * back; the width identifies which page is shown.
 */
#include "platform/AppFolder.h"
#include "scan/ScanView.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Icon;

// A shown three-page document D1 of an open batch: page i is 60 + i pixels
// wide, so a page can be told by its width.
class ScanViewPageFilesTest : public ::testing::Test {
protected:
    ScanViewPageFilesTest()
    {
        // Globals come from this test's folder before CurrentBatchPath is built from
        // BatchRootPath.
        mdlGlobal::InitGlobalVariable(env.appFolder());
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        QByteArray list;
        // The pages are 61, 62 and 63 pixels wide, so each page can be recognised by its width
        // alone.
        for (int i = 1; i <= 3; ++i) {
            // Each page name is followed by "$", which gives "P1$P2$P3$".
            list += "P" + QByteArray::number(i) + "$";
            writePage(folder() + QStringLiteral("/P%1.tif").arg(i), 60 + i);
        }
        testenv::writeBytes(folder() + QStringLiteral("/Doc.dat"), list);
        view.resize(1200, 900);
        view.show();
        // Loading page 2 leaves a page on each side of the selection, so an insert before it and a
        // move in either direction can be observed.
        view.LoadImage(QStringLiteral("D1"), 2);
    }

    static QString folder() { return mdlGlobal::CurrentBatchPath + QStringLiteral("/D1"); }
    // Writes `pages` images into one file; page p is width + p wide, so writePage(file, 90, 2)
    // holds pages 90 and 91 pixels wide.
    static void writePage(const QString& path, int width, int pages = 1)
    {
        QDir().mkpath(QFileInfo(path).path());
        for (int p = 0; p < pages; ++p) {
            imaging::ImageControl page;
            page.assignHandle(imaging::PixHandle::create(width + p, 100, 1));
            page.setSaveFileName(path);
            page.setSaveFileType(imaging::FileType::TiffBitonal);
            page.setSaveCompression(imaging::Compression::Group4);
            // The first save creates the file; each later page is appended to it.
            page.setAppend(p > 0);
            page.save();
            ASSERT_EQ(page.lastError(), 0);
        }
        // Only a multi-page file needs finishing after its appended saves.
        if (pages > 1) {
            ASSERT_TRUE(imaging::ImageControl::finishAppendedFile(path));
        }
    }
    QByteArray docList() const { return testenv::readBytes(folder() + QStringLiteral("/Doc.dat")); }
    // 0 stands for no image shown, so a missing page fails the width checks instead of throwing.
    int shownWidth() const { return view.imageView()->ImageWidth().value_or(0); }
    QString onlyBox()
    {
        const auto boxes = env.prompts().messages();
        // With any count other than one, the returned text states that count, so the comparison
        // fails and shows how many boxes there were.
        return boxes.size() == 1 ? boxes[0].text : QStringLiteral("boxes: %1").arg(boxes.size());
    }
    QString readLog() const { return testenv::logText(env); }

    testenv::TestEnv env;
    ScanView view;
};

TEST_F(ScanViewPageFilesTest, CancellingTheFileDialogChangesNothing)
{
    const QByteArray before = docList();
    env.prompts().answerFiles({});
    view.InsertPageFromFile();
    env.prompts().answerFiles({});
    view.AppendPageFromFile();
    EXPECT_EQ(docList(), before);
    EXPECT_TRUE(env.prompts().messages().empty());
    // Neither cancelled command moves the selection away from page 2.
    EXPECT_EQ(view.SelectedPageNum(), 2);
}

struct MissingFile {
    const char* name;
    bool insert;
    const char* box;
};

class ScanViewMissingPageFileTest : public ScanViewPageFilesTest,
                                    public ::testing::WithParamInterface<MissingFile> { };

TEST_P(ScanViewMissingPageFileTest, AMissingFileGetsItsBoxAndLeavesTheDocument)
{
    const QByteArray before = docList();
    // This path under "in/" is never written, so the chosen file is missing.
    env.prompts().answerFiles({ env.path(QStringLiteral("in/nowhere.tif")) });
    if (GetParam().insert)
        view.InsertPageFromFile();
    else
        view.AppendPageFromFile();
    EXPECT_EQ(onlyBox(), QString::fromUtf8(GetParam().box));
    const auto boxes = env.prompts().messages();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].icon, Icon::Critical);
    // The box carries the critical icon and the application title, whichever command raised it.
    EXPECT_EQ(boxes[0].title, platform::appTitle());
    EXPECT_EQ(docList(), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, ScanViewMissingPageFileTest,
    ::testing::Values(MissingFile { "Insert", true, "要插入的页文件不存在!" },
        MissingFile { "Append", false, "要追加的页文件不存在!" }),
    testenv::rowsNamedBy(&MissingFile::name));

TEST_F(ScanViewPageFilesTest, InsertPutsTheFilesPagesBeforeTheSelectedPage)
{
    // Without this flag only the first page of the file would be inserted.
    view.setIsInsertAllPage(true);
    const QString file = env.path(QStringLiteral("in/two.tif"));
    writePage(file, 90, 2);
    env.prompts().answerFiles({ file });
    view.InsertPageFromFile();
    EXPECT_TRUE(env.prompts().messages().empty()) << onlyBox().toStdString();
    EXPECT_EQ(view.PageCount(), 5);
    // Page 2 now holds the first inserted page; the old page 2 follows both.
    EXPECT_EQ(view.SelectedPageNum(), 2);
    EXPECT_EQ(shownWidth(), 90);
    view.GotoPage(4);
    // 61,62,63 becomes 61,90,91,62,63: the old page 2 (62 wide) is now page 4.
    EXPECT_EQ(shownWidth(), 62);
}

TEST_F(ScanViewPageFilesTest, AppendTakesOnlyTheFirstPageUnlessAskedForAll)
{
    const QString file = env.path(QStringLiteral("in/two.tif"));
    writePage(file, 90, 2);
    env.prompts().answerFiles({ file });
    view.AppendPageFromFile();
    // By default only the file's first page (90) is appended, so there are 4 pages and the new
    // last page is selected.
    EXPECT_EQ(view.PageCount(), 4);
    EXPECT_EQ(view.SelectedPageNum(), 4);
    EXPECT_EQ(shownWidth(), 90);

    view.setIsAppendAllPage(true);
    env.prompts().answerFiles({ file });
    view.AppendPageFromFile();
    EXPECT_EQ(view.PageCount(), 6);
    // With the flag set, both pages (90, 91) are appended, giving 6 pages; the shown page is the
    // 91-wide one.
    EXPECT_EQ(shownWidth(), 91);
    EXPECT_TRUE(env.prompts().messages().empty()) << onlyBox().toStdString();
}

TEST_F(ScanViewPageFilesTest, InsertAndAppendNeedAShownDocument)
{
    view.ClearAll();
    // With no document shown and no batch path set, both commands must return before opening a
    // file dialog.
    mdlGlobal::CurrentBatchPath.clear();
    view.InsertPageFromFile();
    view.AppendPageFromFile();
    // No dialog was opened.
    EXPECT_TRUE(env.prompts().calls().empty()) << testenv::describeCalls(env.prompts());
}

// ---- The page move ---------------------------------------------------------

struct TypedMove {
    const char* name;
    const char* typed;
    const char* order; // "Doc.dat" afterwards
    int selected;
    const char* box; // "" for none
    // Whether a "MovePage-Err:" line is expected in the log.
    bool logged;
};

class ScanViewMovePageTest : public ScanViewPageFilesTest,
                             public ::testing::WithParamInterface<TypedMove> { };

// M asks for the target page: the selected page 2 goes before it.
TEST_P(ScanViewMovePageTest, TheTypedPageDecides)
{
    const TypedMove& c = GetParam();
    QString title;
    // The dialog handler records the title, types the row's text into txtInput and confirms with
    // OK.
    testenv::onNextModal<QDialog>([&](QDialog* d) {
        title = d->windowTitle();
        testenv::typeInto(d, QStringLiteral("txtInput"), QString::fromUtf8(c.typed));
        testenv::clickOn(d, QStringLiteral("cmdOK"));
    });
    int key = 'M';
    int shift = 0;
    view.UserControl_KeyDown(key, shift);
    // A key code set to 0 means the key map consumed the M.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(title, QStringLiteral("移动页"));
    EXPECT_EQ(docList(), QByteArray(c.order));
    EXPECT_EQ(view.SelectedPageNum(), c.selected);
    if (*c.box) {
        EXPECT_EQ(onlyBox(), QString::fromUtf8(c.box));
    } else {
        EXPECT_TRUE(env.prompts().messages().empty()) << onlyBox().toStdString();
    }
    EXPECT_EQ(readLog().contains(QStringLiteral("MovePage-Err:")), c.logged) << readLog().toStdString();
}

// Trace: "3" swaps pages 2 and 3 and the selection follows to 3; " 2 " is trimmed and nothing
// changes; "1" and "1abc" both read as 1. "0.5", "abc" and "0" read as 0 and raise the page-0 box;
// "4" and "-2" raise boxes naming those numbers. 40000 raises no box and leaves only the log line.
INSTANTIATE_TEST_SUITE_P(Typed, ScanViewMovePageTest,
    ::testing::Values(TypedMove { "BeforeTheNextExchanges", "3", "P1$P3$P2$", 3, "", false },
        TypedMove { "BeforeItselfStays", " 2 ", "P1$P2$P3$", 2, "", false },
        TypedMove { "BeforeFirst", "1", "P2$P1$P3$", 1, "", false },
        TypedMove { "NumberThenLetters", "1abc", "P2$P1$P3$", 1, "", false },
        TypedMove { "HalfGoesToEven", "0.5", "P1$P2$P3$", 2, "移动第0页图片出错.", false },
        TypedMove { "Letters", "abc", "P1$P2$P3$", 2, "移动第0页图片出错.", false },
        TypedMove { "Zero", "0", "P1$P2$P3$", 2, "移动第0页图片出错.", false },
        TypedMove { "PastTheEnd", "4", "P1$P2$P3$", 2, "移动第4页图片出错.", false },
        TypedMove { "Negative", "-2", "P1$P2$P3$", 2, "移动第-2页图片出错.", false },
        TypedMove { "Outside16Bits", "40000", "P1$P2$P3$", 2, "", true }),
    testenv::rowsNamedBy(&TypedMove::name));

TEST_F(ScanViewPageFilesTest, ACancelledPageMoveMovesNothing)
{
    const QByteArray before = docList();
    testenv::onNextModal<QDialog>([](QDialog* d) {
        testenv::typeInto(d, QStringLiteral("txtInput"), QStringLiteral("1"));
        testenv::clickOn(d, QStringLiteral("cmdCancel"));
    });
    // A 1 was typed, but Cancel still makes MovePage return false and leaves the order and the
    // selection as they were.
    EXPECT_FALSE(view.MovePage());
    EXPECT_EQ(docList(), before);
    EXPECT_EQ(view.SelectedPageNum(), 2);
    EXPECT_TRUE(env.prompts().messages().empty());
}

TEST_F(ScanViewPageFilesTest, DeleteAsksThenDeletesTheSelectedPageAndItsFile)
{
    // The Yes answer is queued for the confirmation that DeletePage asks.
    env.prompts().answer(platform::Answer::Yes);
    view.DeletePage();
    EXPECT_EQ(docList(), QByteArray("P1$P3$"));
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/P2.tif")));
    EXPECT_EQ(view.SelectedPageNum(), 2);
    // The selection stays at 2, which now holds the old page 3, 63 pixels wide.
    EXPECT_EQ(shownWidth(), 63);
}

} // namespace
