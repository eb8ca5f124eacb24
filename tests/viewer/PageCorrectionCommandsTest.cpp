// The viewer's correction commands, driven through ImageView's IO_* members
// with their dialogs answered as an operator does.
#include "viewer/ImageView.h"

#include "ImageViewFixture.h"
#include "ViewerTestDocument.h"
#include "imaging/CleanUpControl.h"
#include "imaging/Corrections.h"
#include "imaging/TestPages.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "viewer/PageView.h"
#include "viewer/ProgressFrame.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>

using imaging::ImageControl;
using viewer::ImageView;
using namespace viewertest;
using namespace testenv;

namespace {

using testpages::samePixels;

// A page file is rewritten through a temporary file renamed over it, so a
// written page has a new inode even when its bytes come out the same.
struct FileState {
    // Stays 0 when stat fails.
    ino_t inode = 0;
    QByteArray bytes;
    // Compares the inode and the bytes together, so a rewrite with identical bytes still counts as
    // a change.
    bool operator==(const FileState&) const = default;
};

// Stats the path for its inode and reads its bytes. If stat fails, the inode stays 0.
FileState fileState(const QString& path)
{
    struct stat st { };
    FileState s;
    if (::stat(path.toLocal8Bit().constData(), &st) == 0)
        s.inode = st.st_ino;
    s.bytes = testenv::readBytes(path);
    return s;
}

// Builds its own viewer (1000 x 800) over a document D1 whose page depths each test chooses. It
// records every page file's state when the document opens and tells afterwards which files were
// rewritten; it also scripts the modal dialogs the commands open.
class PageCorrections : public ::testing::Test {
protected:
    // Pages 1..5; depth of page n from depths[n - 1].
    void open(std::vector<int> depths, int page = 1)
    {
        viewertest::openBatch(env);
        // The lambda copies depths and is called with 1-based page numbers, so page k takes
        // depths[k - 1].
        const int n = int(depths.size());
        viewertest::makeDocument(QStringLiteral("D1"), n, [depths](int k) { return depths[k - 1]; });
        view = std::make_unique<ImageView>();
        view->resize(1000, 800);
        view->show();
        // Shows page `page`, then snapshots every page file so that writtenPages can compare
        // against it later.
        view->LoadImage(QStringLiteral("D1"), page);
        for (int k = 1; k <= n; ++k)
            before[k] = fileState(pagePath(k));
    }
    QString pagePath(int n) const
    {
        return mdlGlobal::GetPagePath(QStringLiteral("D1"), QStringLiteral("P%1").arg(n));
    }
    // The control of the selected view: the picture on screen that the commands change.
    ImageControl& screen() { return view->ImgView(view->SelectedViewIndex())->control(); }
    // The page file loaded afresh.
    imaging::PixHandle filePage(int n)
    {
        ImageControl c;
        c.load(pagePath(n));
        // Copies the handle out, so the result outlives the local control.
        return c.copyHandle();
    }
    // The pages whose files were written since open().
    QList<int> writtenPages()
    {
        QList<int> pages;
        // A std::map iterates its keys in ascending order, so the list comes out sorted, matching
        // the literal lists the tests compare it with.
        for (const auto& [k, state] : before)
            if (!(fileState(pagePath(k)) == state))
                pages << k;
        return pages;
    }
    // Answers the next frmPageArea with exactly these pages ticked.
    static void choosePages(QList<int> pages)
    {
        // Runs when the next modal dialog opens. It checks that the dialog is frmPageArea, clears
        // every row with btnNoSelect, toggles row p - 1 for each page p and confirms. An empty
        // list confirms with no page ticked.
        testenv::onNextModal([pages](QWidget* w) {
            ASSERT_EQ(w->objectName(), QStringLiteral("frmPageArea"));
            clickOn(w, QStringLiteral("btnNoSelect"));
            for (int p : pages)
                toggleRow(w, QStringLiteral("lstPageCount"), p - 1);
            clickOn(w, QStringLiteral("btnOK"));
        });
    }
    // Answers the next dialog by clicking one button, then runs `next`.
    static void answer(const char* dialog, const char* button, std::function<void()> next = {})
    {
        // Captures by value: the handler runs later, when the dialog opens, after answer has
        // returned. `next` lets the dialog that follows be scripted from inside this one.
        testenv::onNextModal([=](QWidget* w) {
            EXPECT_EQ(w->objectName(), QString::fromLatin1(dialog));
            clickOn(w, QString::fromLatin1(button));
            if (next)
                next();
        });
    }
    // The message boxes the test environment recorded, in the order they were shown.
    std::vector<platform::PromptCall> boxes() { return env.prompts().messages(); }

    testenv::TestEnv env;
    std::unique_ptr<ImageView> view;
    // The file state of each page number, filled by open.
    std::map<int, FileState> before;
};

// ---- The page on screen ----------------------------------------------------

struct ScreenCase {
    const char* name;
    int depth;
    // Runs the command on the viewer.
    std::function<void(ImageView&)> command;
    std::function<void(ImageControl&)> expected; // the operation with its values
    // Whether the view refits the page afterwards (fitCode 2) or keeps its zoom (fitCode -1).
    bool refits;
};

// Removes lines with default LineOptions through a separate CleanUpControl working on a copy, then
// puts the result back into c. This gives the expected picture for the lines row.
void cleanUpLines(ImageControl& c)
{
    imaging::CleanUpControl sf;
    sf.loadHandle(c.copyHandle());
    imaging::LineOptions o;
    sf.removeLines(o);
    c.assignHandle(sf.resultHandle(false));
}

class OnScreen : public PageCorrections, public ::testing::WithParamInterface<ScreenCase> { };

TEST_P(OnScreen, ChangesTheViewOnlyAndWritesNoFile)
{
    const ScreenCase& c = GetParam();
    // Page 2 has the case's depth and sits between 1-bit neighbours; it is the page shown.
    open({ 1, c.depth, 1 }, 2);
    // Zoom 2 first, so a command that refits can be told from one that keeps the zoom.
    view->ImgView(0)->setZoom(2.0);
    c.command(*view);
    ImageControl expected;
    // The expected picture is the untouched file run through the case's operation with its values.
    expected.load(pagePath(2));
    c.expected(expected);
    EXPECT_TRUE(samePixels(screen().handle(), expected.handle()));
    EXPECT_EQ(screen().fitCode(), c.refits ? 2 : -1);
    EXPECT_TRUE(writtenPages().isEmpty());
    EXPECT_TRUE(boxes().empty());
    // Every wait state the command opened has been closed again.
    EXPECT_EQ(env.prompts().waitDepth(), 0);
}

// The depth is page 2's. The last row keeps the zoom; every other row refits.
INSTANTIATE_TEST_SUITE_P(Commands, OnScreen,
    ::testing::Values(ScreenCase { "rotate_left_90", 1, [](ImageView& v) { v.IO_Rotate(90, false); },
                          [](ImageControl& c) { c.rotate(90); }, true },
        ScreenCase { "rotate_right_1_grey", 8, [](ImageView& v) { v.IO_Rotate(-1, false); },
            [](ImageControl& c) { c.rotate(-1); }, true },
        ScreenCase { "border_1_bit", 1, [](ImageView& v) { v.IO_BackClear(false); },
            [](ImageControl& c) { c.removeBorder1Bit(); }, true },
        ScreenCase { "border_grey", 8, [](ImageView& v) { v.IO_BackClear(false); },
            [](ImageControl& c) { c.removeBorder(0.3, 1); }, true },
        ScreenCase { "despeckle_1_bit", 1, [](ImageView& v) { v.IO_Despeckle(false); },
            [](ImageControl& c) { c.despeckle1Bit(2, 2); }, true },
        ScreenCase { "despeckle_colour", 24, [](ImageView& v) { v.IO_Despeckle(false); },
            [](ImageControl& c) { c.despeckle(); }, true },
        ScreenCase { "deskew_1_bit", 1, [](ImageView& v) { v.IO_Deskew(false); },
            [](ImageControl& c) { c.deskew1Bit(0.2, 50, 0xFFFFFF, false, 80); }, true },
        ScreenCase { "deskew_grey", 8, [](ImageView& v) { v.IO_Deskew(false); },
            [](ImageControl& c) { c.deskew(0); }, true },
        ScreenCase { "lines_1_bit", 1, [](ImageView& v) { v.IO_RemovalLine(false); }, cleanUpLines, true },
        ScreenCase { "sharpen_grey", 8, [](ImageView& v) { v.IO_SharpenFont(false); },
            [](ImageControl& c) { c.sharpenText(4, 0); }, true },
        ScreenCase { "soften_colour", 24, [](ImageView& v) { v.IO_SoftenFont(false); },
            [](ImageControl& c) { c.softenText(4, 0); }, true },
        ScreenCase { "background_1_bit", 1, [](ImageView& v) { v.IO_Remove_BW_Background(false); },
            [](ImageControl& c) { c.removeBackground(0, 86, 126, 0, 3, 48, 163, 1); }, true },
        ScreenCase { "background_grey_runs_on_screen", 8,
            [](ImageView& v) { v.IO_Remove_BW_Background(false); },
            [](ImageControl& c) { c.removeBackground(1, 0, 0, 0, 1, 255, 163, 2); }, true },
        ScreenCase { "to_black_and_white_keeps_zoom", 8, [](ImageView& v) { v.IO_ToBW(false); },
            [](ImageControl& c) { c.colourDepth(1, 0, 0); }, false }),
    testenv::rowsNamedBy(&ScreenCase::name));

TEST_F(PageCorrections, InputDuringACommandOnScreenIsDropped)
{
    open({ 8 }, 1);
    QLineEdit box;
    box.show();
    // Posted before the command, so the key waits in the queue during IO_Deskew. The box stays
    // empty after processEvents only if the command drops that input instead of leaving it for
    // later.
    QCoreApplication::postEvent(
        &box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    view->IO_Deskew(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.text(), QString());
}

struct RefusalCase {
    const char* name;
    std::function<void(ImageView&)> command;
    // Names a dialog opened and confirmed before the refusal, or nullptr when there is none.
    const char* dialogFirst; // the dialog confirmed before the refusal, or nullptr
    // The text expected in the single information box.
    const char* text;
};

class DeepPageRefused : public PageCorrections, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(DeepPageRefused, OnScreenWithNothingChanged)
{
    const RefusalCase& c = GetParam();
    // Two 8-bit pages, so each command here meets a page deeper than 1 bit.
    open({ 8, 8 }, 1);
    const imaging::PixHandle shown = screen().copyHandle();
    bool dialogShown = false;
    // For a command whose dialog comes before the refusal, the dialog is confirmed and dialogShown
    // records that it really opened.
    if (c.dialogFirst)
        answer(c.dialogFirst, "btnOK", [&] { dialogShown = true; });
    c.command(*view);
    if (c.dialogFirst) {
        EXPECT_TRUE(dialogShown);
    }
    // Exactly one information box with the case's text, while the picture and every file stay as
    // they were.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].icon, platform::Icon::Information);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(boxes()[0].text, QString::fromUtf8(c.text));
    EXPECT_TRUE(samePixels(screen().handle(), shown));
    EXPECT_TRUE(writtenPages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(OneBitOnly, DeepPageRefused,
    ::testing::Values(RefusalCase { "lines_at_once", [](ImageView& v) { v.IO_RemovalLine(false); }, nullptr,
                          "该功能只支持黑白图像!" },
        RefusalCase { "punch_holes_after_their_dialog", [](ImageView& v) { v.IO_RemovalBlob(false); },
            "frmBlobRemoval", "该功能只支持黑白图像!" },
        RefusalCase { "text_darkness_before_its_dialog", [](ImageView& v) { v.IO_AdjustFontBlack(false); },
            nullptr, "【文字加深/变浅】功能只支持黑白图像" }),
    testenv::rowsNamedBy(&RefusalCase::name));

TEST_F(PageCorrections, TextDarknessOnScreenTakesTheDialogsPreview)
{
    open({ 1, 1 }, 1);
    const imaging::PixHandle page = filePage(1);
    testenv::onNextModal([](QWidget* w) {
        auto* s = child<QSlider>(w, QStringLiteral("SValue"));
        s->setFocus();
        // The expected picture is textDarkness of the file page with 160 and 180, the second being
        // the slider's value.
        QTest::keyClick(s, Qt::Key_PageUp); // 170 -> 180
        clickOn(w, QStringLiteral("cmdOK"));
    });
    view->IO_AdjustFontBlack(false);
    EXPECT_TRUE(samePixels(screen().handle(), imaging::corrections::textDarkness(page, 160, 180)));
    EXPECT_TRUE(writtenPages().isEmpty());
}

TEST_F(PageCorrections, BrightnessOnScreenAppliesTheChosenValue)
{
    open({ 8, 8 }, 1);
    const imaging::PixHandle page = filePage(1);
    testenv::onNextModal([](QWidget* w) {
        auto* s = child<QSlider>(w, QStringLiteral("SValue"));
        s->setFocus();
        QTest::keyClick(s, Qt::Key_PageUp); // 1 -> 11
        clickOn(w, QStringLiteral("cmdOK"));
    });
    view->IO_Brightness(false);
    // The screen must equal corrections::brightness applied to the file page with the slider's 11.
    EXPECT_TRUE(samePixels(screen().handle(), imaging::corrections::brightness(page, 11)));
}

struct CancelCase {
    const char* name;
    std::function<void(ImageView&)> command;
    // Object name of the dialog the command opens first.
    const char* dialog;
    // Object name of that dialog's cancel button.
    const char* cancel;
};

class CancelledDialog : public PageCorrections, public ::testing::WithParamInterface<CancelCase> { };

TEST_P(CancelledDialog, ChangesAndWritesNothing)
{
    const CancelCase& c = GetParam();
    open({ 1, 1, 1 }, 2);
    const imaging::PixHandle shown = screen().copyHandle();
    // Armed before the command, because the dialog is modal and the command does not return until
    // it closes.
    answer(c.dialog, c.cancel);
    c.command(*view);
    EXPECT_TRUE(samePixels(screen().handle(), shown));
    EXPECT_TRUE(writtenPages().isEmpty());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(env.prompts().waitDepth(), 0) << "the pointer is normal again";
}

// Brightness and deskew are run over chosen pages and cancelled at their first dialog; the other
// two are on-screen commands.
INSTANTIATE_TEST_SUITE_P(Dialogs, CancelledDialog,
    ::testing::Values(CancelCase { "punch_holes", [](ImageView& v) { v.IO_RemovalBlob(false); },
                          "frmBlobRemoval", "btnCancle" },
        CancelCase {
            "brightness", [](ImageView& v) { v.IO_Brightness(true); }, "frmAdjustValue", "cmdCancel" },
        CancelCase { "text_darkness", [](ImageView& v) { v.IO_AdjustFontBlack(false); }, "frmAdjustValue",
            "cmdCancel" },
        CancelCase { "page_dialog", [](ImageView& v) { v.IO_Deskew(true); }, "frmPageArea", "btnCancle" }),
    testenv::rowsNamedBy(&CancelCase::name));

// ---- Chosen pages ----------------------------------------------------------

struct RunCase {
    const char* name;
    std::vector<int> depths;
    std::function<void(ImageView&)> command;
    // Pages ticked in frmPageArea.
    QList<int> chosen;
    // Pages whose files the run must rewrite, ascending as writtenPages returns them.
    QList<int> written;
};

class OverChosenPages : public PageCorrections, public ::testing::WithParamInterface<RunCase> { };

TEST_P(OverChosenPages, RewritesExactlyTheChosenPagesItTakes)
{
    const RunCase& c = GetParam();
    open(c.depths, 1);
    choosePages(c.chosen);
    c.command(*view);
    EXPECT_EQ(writtenPages(), c.written);
    EXPECT_TRUE(boxes().empty());
    // The frame is found by name. After the run it must be hidden, yet its label keeps the last
    // count.
    auto* frame = view->findChild<viewer::ProgressFrame*>(QStringLiteral("frameProccess"));
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isVisible());
    // The label reads chosen/chosen, for example 4/4 in lines_skip_deeper_pages, where only pages
    // 1 and 3 are written.
    EXPECT_EQ(frame->lblProValue()->text(), QStringLiteral("%1/%1").arg(c.chosen.size()))
        << "skipped pages are counted too";
    EXPECT_EQ(env.prompts().waitDepth(), 0);
}

// The line and background rows skip pages deeper than 1 bit, while to_black_and_white rewrites
// pages that are 1 bit already.
INSTANTIATE_TEST_SUITE_P(Commands, OverChosenPages,
    ::testing::Values(RunCase { "rotate", { 1, 8, 1, 24, 1 }, [](ImageView& v) { v.IO_Rotate(90, true); },
                          { 2, 4, 5 }, { 2, 4, 5 } },
        RunCase { "deskew_any_depth", { 1, 8, 24, 1 }, [](ImageView& v) { v.IO_Deskew(true); }, { 1, 2, 3 },
            { 1, 2, 3 } },
        RunCase { "lines_skip_deeper_pages", { 1, 8, 1, 24, 1 }, [](ImageView& v) { v.IO_RemovalLine(true); },
            { 1, 2, 3, 4 }, { 1, 3 } },
        RunCase { "background_skips_deeper_pages", { 8, 1, 24 },
            [](ImageView& v) { v.IO_Remove_BW_Background(true); }, { 1, 2, 3 }, { 2 } },
        RunCase { "to_black_and_white_saves_1_bit_pages_again", { 1, 8, 1 },
            [](ImageView& v) { v.IO_ToBW(true); }, { 1, 2, 3 }, { 1, 2, 3 } },
        RunCase { "sharpen", { 8, 8, 8 }, [](ImageView& v) { v.IO_SharpenFont(true); }, { 3 }, { 3 } }),
    testenv::rowsNamedBy(&RunCase::name));

// The run lets pending window messages through before each page: what waits
// when the progress frame comes up (its own painting, the area the closed
// page dialog covered) is done before the first page is worked on.
TEST_F(PageCorrections, ARunOverChosenPagesLetsTheWindowsRepaintFirst)
{
    open({ 1, 1, 1 }, 1);
    auto* frame = view->findChild<QWidget*>(QStringLiteral("frameProccess"));
    auto* caption = view->findChild<QWidget*>(QStringLiteral("frameProccessCaption"));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(caption, nullptr);
    // Counts the caption's paints. When the frame is shown, it queues a zero-delay timer whose
    // callback runs only once the event loop gets control again, so seen gains an entry only if
    // the run lets events through after the frame appears.
    struct Watch : QObject {
        QWidget* frame = nullptr;
        QWidget* caption = nullptr;
        QStringList seen; // what the windows showed when the waiting message came
        int captionPaints = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == caption && e->type() == QEvent::Paint)
                ++captionPaints;
            if (o == frame && e->type() == QEvent::Show) {
                QTimer::singleShot(0, this, [this] {
                    // Records the label text and whether the caption had painted by then, as 1 or
                    // 0.
                    seen << frame->findChild<QLabel*>(QStringLiteral("lblProValue"))->text()
                            + QStringLiteral(" painted %1").arg(captionPaints > 0);
                });
            }
            return false;
        }
    } watch;
    watch.frame = frame;
    watch.caption = caption;
    // Installed on the application to see events of both widgets, and removed after the run so
    // that it does not outlive the stack object.
    qApp->installEventFilter(&watch);
    choosePages({ 1, 2, 3 });
    view->IO_Rotate(90, true);
    qApp->removeEventFilter(&watch);
    // Exactly one entry: the label still read 1/3 when the timer fired, and the caption had
    // already painted.
    EXPECT_EQ(watch.seen, QStringList { QStringLiteral("1/3 painted 1") });
    EXPECT_EQ(writtenPages(), (QList<int> { 1, 2, 3 }));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PageCorrections, RunResultsMatchTheOperationAndTheViewsShowTheFiles)
{
    open({ 1, 8, 1 }, 2);
    screen().rotate(180); // an unsaved change on screen, dropped by the run
    choosePages({ 2, 3 });
    // Pages 2 and 3 turn: page 2, grey and 120 x 160, becomes 160 x 120 in its file.
    view->IO_Rotate(90, true);
    const imaging::PixHandle page2 = filePage(2);
    EXPECT_EQ(page2.width(), 160);
    EXPECT_EQ(page2.height(), 120);
    EXPECT_EQ(page2.depth(), 8) << "a grey page stays grey";
    EXPECT_EQ(filePage(3).width(), 160);
    EXPECT_TRUE(samePixels(screen().handle(), page2)) << "the selected page comes again from its file";
    EXPECT_EQ(view->SelectedPageNum(), 2);
}

TEST_F(PageCorrections, PunchHolesRunSkipsDeeperPagesAndTakesTheLocation)
{
    open({ 1, 8, 1 }, 1);
    // The holes dialog is confirmed first, and its next hook then arms the page choice, since
    // frmPageArea opens only after frmBlobRemoval closes.
    answer("frmBlobRemoval", "btnOK", [] { choosePages({ 1, 2, 3 }); });
    view->IO_RemovalBlob(true);
    // Page 2 is 8 bit and is skipped, so only pages 1 and 3 are rewritten.
    EXPECT_EQ(writtenPages(), (QList<int> { 1, 3 }));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PageCorrections, AdjustmentRunAppliesTheValueToEveryChosenPage)
{
    open({ 8, 8, 24 }, 1);
    const imaging::PixHandle page3 = filePage(3);
    // Sets the slider to 11, confirms, then arms the page choice for the dialog that follows.
    testenv::onNextModal([](QWidget* w) {
        auto* s = child<QSlider>(w, QStringLiteral("SValue"));
        s->setFocus();
        QTest::keyClick(s, Qt::Key_PageUp); // 11
        clickOn(w, QStringLiteral("cmdOK"));
        choosePages({ 3 });
    });
    view->IO_Brightness(true);
    EXPECT_EQ(writtenPages(), (QList<int> { 3 }));
    ImageControl expected;
    // The expected file is brightness(11) applied to a copy of the original 24-bit page 3.
    expected.assignHandle(page3.copy());
    expected.brightness(11);
    EXPECT_TRUE(samePixels(filePage(3), expected.handle()));
}

// Brightness and contrast keep a 1-bit page 1 bit, on screen (then saved by
// save-and-next) and over chosen pages.
struct ToneCase {
    const char* name;
    // Runs IO_Background_Color instead of IO_Brightness.
    bool contrast;
    Qt::Key step; // on the dialog's slider
    // Over chosen pages instead of the page on screen.
    bool batch;
};

class ToneOnOneBitPages : public PageCorrections, public ::testing::WithParamInterface<ToneCase> { };

TEST_P(ToneOnOneBitPages, KeepTheirDepth)
{
    const ToneCase& c = GetParam();
    open({ 1, 1, 1 }, 1);
    testenv::onNextModal([&c](QWidget* w) {
        auto* s = child<QSlider>(w, QStringLiteral("SValue"));
        s->setFocus();
        QTest::keyClick(s, c.step);
        clickOn(w, QStringLiteral("cmdOK"));
        if (c.batch)
            choosePages({ 1, 2 });
    });
    if (c.contrast)
        view->IO_Background_Color(c.batch);
    else
        view->IO_Brightness(c.batch);
    // Chosen-page cases check the files of pages 1 and 2. On-screen cases check the screen's
    // depth, then save with IO_SaveGotoNextPage so that page 1's file can be checked as well.
    if (c.batch) {
        EXPECT_EQ(writtenPages(), (QList<int> { 1, 2 }));
        EXPECT_EQ(filePage(2).depth(), 1);
    } else {
        EXPECT_EQ(screen().bitsPerPixel(), 1);
        view->IO_SaveGotoNextPage();
    }
    EXPECT_EQ(filePage(1).depth(), 1);
    EXPECT_TRUE(boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, ToneOnOneBitPages,
    ::testing::Values(ToneCase { "BrighterOnScreen", false, Qt::Key_PageUp, false },
        ToneCase { "DarkerOverChosenPages", false, Qt::Key_PageDown, true },
        ToneCase { "MoreContrastOverChosenPages", true, Qt::Key_PageUp, true },
        ToneCase { "LessContrastOnScreen", true, Qt::Key_PageDown, false }),
    testenv::rowsNamedBy(&ToneCase::name));

TEST_F(PageCorrections, TextDarknessRunUsesTheLevelOnOneBitPagesOnly)
{
    open({ 1, 8 }, 1);
    const imaging::PixHandle page1 = filePage(1);
    testenv::onNextModal([](QWidget* w) {
        auto* s = child<QSlider>(w, QStringLiteral("SValue"));
        s->setFocus();
        // Page 2 is 8 bit and is skipped. Page 1 must match textDarkness with 140 and the slider's
        // 160.
        QTest::keyClick(s, Qt::Key_PageDown); // 160
        clickOn(w, QStringLiteral("cmdOK"));
        choosePages({ 1, 2 });
    });
    view->IO_AdjustFontBlack(true);
    EXPECT_EQ(writtenPages(), (QList<int> { 1 }));
    EXPECT_TRUE(samePixels(filePage(1), imaging::corrections::textDarkness(page1, 140, 160)));
}

TEST_F(PageCorrections, NoPageTickedProcessesNothing)
{
    open({ 1, 1 }, 1);
    // Confirms the page dialog with no page ticked.
    choosePages({});
    view->IO_Deskew(true);
    EXPECT_TRUE(writtenPages().isEmpty());
    // The label still reads 1/1, so the frame's count was not set for this run.
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("lblProValue"))->text(), QStringLiteral("1/1"))
        << "no progress was shown";
    EXPECT_EQ(env.prompts().waitDepth(), 0);
}

TEST_F(PageCorrections, PageThatFailsToSaveIsNamedAfterTheRunAndKeepsItsFile)
{
    open({ 1, 1, 1, 1 }, 1);
    choosePages({ 1, 2, 4 });
    // The injected write fault makes page 2's save fail. The run goes on to page 4, and afterwards
    // a single critical box names page 2, whose file keeps its old state.
    platform::fs::injectFault(platform::fs::Op::Write, 2, QStringLiteral("disk full"));
    view->IO_Rotate(90, true);
    EXPECT_EQ(writtenPages(), (QList<int> { 1, 4 }));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("修图"));
    EXPECT_EQ(boxes()[0].text, QStringLiteral("以下页保存失败：2"));
    // Cleared so that the fault reaches no later test.
    platform::fs::clearFaults();
}

TEST_F(PageCorrections, MissingPageFileEndsTheRunWithItsBox)
{
    open({ 1, 1, 1, 1 }, 1);
    // Page 3's file is removed and its entry dropped from before, so writtenPages does not count
    // the missing file.
    QFile::remove(pagePath(3));
    before.erase(3);
    choosePages({ 2, 3, 4 });
    view->IO_Deskew(true);
    // The run ends at page 3: page 2 is already written, page 4 is never reached, and one critical
    // box gives the deskew failure with its error in brackets.
    EXPECT_EQ(writtenPages(), (QList<int> { 2 })) << "page 4 stays untouched";
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("修图"));
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("自动去歪斜时失败 [错误-")))
        << boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes()[0].text.endsWith(QStringLiteral("]")));
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("frameProccess"))->isVisible());
    EXPECT_EQ(env.prompts().waitDepth(), 0);
}

// ---- Save and go on, undo --------------------------------------------------

TEST_F(PageCorrections, SaveAndNextWritesThePageAndShowsTheNext)
{
    // Page 3 of five is turned on screen. Saving and moving on writes page 3 with the turned
    // picture and selects page 4.
    open({ 1, 1, 1, 1, 1 }, 3);
    view->IO_Rotate(90, false);
    const imaging::PixHandle turned = screen().copyHandle();
    view->IO_SaveGotoNextPage();
    EXPECT_EQ(writtenPages(), (QList<int> { 3 }));
    EXPECT_TRUE(samePixels(filePage(3), turned));
    EXPECT_EQ(view->SelectedPageNum(), 4);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PageCorrections, SaveAndNextOnTheLastPageSavesAndSaysSo)
{
    open({ 1, 1, 1, 1, 1 }, 5);
    // On the last page, save-and-next still writes page 5 but stays there and says so in an
    // information box.
    view->IO_SaveGotoNextPage();
    EXPECT_EQ(writtenPages(), (QList<int> { 5 }));
    EXPECT_EQ(view->SelectedPageNum(), 5);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].icon, platform::Icon::Information);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(boxes()[0].text, QStringLiteral("已经是最后一页!"));
}

TEST_F(PageCorrections, FailedSaveAndNextKeepsThePageAndItsChange)
{
    open({ 1, 1, 1 }, 2);
    view->IO_Rotate(90, false);
    const imaging::PixHandle turned = screen().copyHandle();
    // With writes failing, nothing is written, page 2 stays selected with its turned picture, and
    // the last box asks for a retry.
    platform::fs::injectFault(platform::fs::Op::Write, 1);
    view->IO_SaveGotoNextPage();
    platform::fs::clearFaults();
    EXPECT_TRUE(writtenPages().isEmpty());
    EXPECT_EQ(view->SelectedPageNum(), 2);
    EXPECT_TRUE(samePixels(screen().handle(), turned));
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().icon, platform::Icon::Critical);
    EXPECT_EQ(boxes().back().title, QStringLiteral("提醒"));
    EXPECT_EQ(boxes().back().text, QStringLiteral("保存失败，请重试!"));
}

// The host shares the document and may change its list under the views
// (here page 3 moved behind page 4): the picture on screen came from P3.tif,
// so it is not written over P4.tif, which page 3 now names.
TEST_F(PageCorrections, APictureIsNeverWrittenOverAnotherPagesFile)
{
    open({ 1, 1, 1, 1, 1 }, 3);
    // The picture shown came from P3.tif, while position 3 now names P4.tif. The save must refuse:
    // nothing is written, page 3 stays selected and one critical box appears.
    ASSERT_TRUE(view->Document()->MovePage(3, 5));
    view->IO_SaveGotoNextPage();
    EXPECT_TRUE(writtenPages().isEmpty());
    EXPECT_EQ(view->SelectedPageNum(), 3);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("保存失败，请重试!"));
}

TEST_F(PageCorrections, UndoBringsBackTheFilesImage)
{
    open({ 8, 8 }, 1);
    view->IO_Rotate(90, false);
    view->IO_SharpenFont(false);
    view->IO_ToBW(false);
    // One undo drops all three changes at once and brings back the file's picture, fitted (fitCode
    // 2).
    view->IO_CancleProcess();
    EXPECT_TRUE(samePixels(screen().handle(), filePage(1)));
    EXPECT_EQ(screen().fitCode(), 2);
    EXPECT_TRUE(writtenPages().isEmpty());
}

TEST_F(PageCorrections, DocumentWithoutPagesWritesNothing)
{
    viewertest::openBatch(env);
    const QString folder = mdlGlobal::CurrentBatchPath + QStringLiteral("/D0");
    // Doc.dat is written empty. Save-and-next then shows the retry box, and the undo that follows
    // adds no second box.
    testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), QByteArray());
    view = std::make_unique<ImageView>();
    view->show();
    view->LoadImage(QStringLiteral("D0"));
    view->IO_SaveGotoNextPage();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("保存失败，请重试!"));
    view->IO_CancleProcess();
    EXPECT_EQ(boxes().size(), 1u);
}

} // namespace

namespace {

// A view without an image: the operations fail, each in its own way.
struct FailureCase {
    const char* name;
    std::function<void(ImageView&)> command;
    // Icon expected on the single box.
    platform::Icon icon;
    const char* title;
    // Checked only as the start of the box's text.
    const char* text;
};

class FailureOnScreen : public PageCorrections, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(FailureOnScreen, IsToldInOneBox)
{
    const FailureCase& c = GetParam();
    open({ 1, 1 }, 1);
    // With page 1's file gone, the undo finds nothing to load, so the view is left empty.
    QFile::remove(pagePath(1));
    view->IO_CancleProcess(); // the view is empty now: its file is gone
    ASSERT_FALSE(screen().hasImage());
    c.command(*view);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].icon, c.icon);
    EXPECT_EQ(boxes()[0].title, QString::fromUtf8(c.title));
    EXPECT_TRUE(boxes()[0].text.startsWith(QString::fromUtf8(c.text))) << boxes()[0].text.toStdString();
    EXPECT_EQ(env.prompts().waitDepth(), 0);
}

// Most commands report under one title and in one form of text, while the line and background
// workers report under another.
INSTANTIATE_TEST_SUITE_P(Traps, FailureOnScreen,
    ::testing::Values(FailureCase { "command_under_its_title", [](ImageView& v) { v.IO_Rotate(90, false); },
                          platform::Icon::Critical, "修图", "旋转图像时失败 [错误-" },
        FailureCase { "sharpen_under_its_title", [](ImageView& v) { v.IO_SharpenFont(false); },
            platform::Icon::Critical, "修图", "文字清晰化时失败 [错误-" },
        FailureCase { "line_worker_under_error", [](ImageView& v) { v.IO_RemovalLine(false); },
            platform::Icon::Critical, "错误", "当前页去线时出错,错误：" },
        FailureCase { "background_worker_under_error", [](ImageView& v) { v.IO_Remove_BW_Background(false); },
            platform::Icon::Critical, "错误", "去背景时出错,错误：" }),
    testenv::rowsNamedBy(&FailureCase::name));

} // namespace

// ---- The turn buttons and "保存" on the page on screen ---------------------------

namespace {

// The same steps as the trigger-based turn test, but through click(), pressing the toolbar buttons
// as the operator does.
TEST_F(ImageViewTest, TurnWritesOnlyWithSaveTicked)
{
    view->LoadImage(QStringLiteral("D1"), 2);
    const QString file = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P2.tif");
    const QByteArray before = testenv::readBytes(file);
    click("Left90");
    EXPECT_EQ(*view->ImageWidth(), 160);
    EXPECT_EQ(testenv::readBytes(file), before);
    view->setRotateAndSave(true);
    EXPECT_TRUE(view->RotateAndSave());
    click("Right90");
    click("Right90");
    imaging::ImageControl reread;
    reread.load(file);
    EXPECT_EQ(reread.width(), 160);
    EXPECT_EQ(reread.height(), 120);
    EXPECT_TRUE(env.prompts().messages().empty());
}

// Rotate and Despeckle(false) leave the file alone; Despeckle(true) writes it with the turn
// included, 160 wide.
TEST_F(ImageViewTest, CorrectionsWriteOnlyWithSave)
{
    view->LoadImage(QStringLiteral("D1"), 2);
    const QString file = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P2.tif");
    const QByteArray before = testenv::readBytes(file);
    view->Rotate(90);
    view->Despeckle(false);
    EXPECT_EQ(testenv::readBytes(file), before);
    view->Despeckle(true);
    imaging::ImageControl reread;
    reread.load(file);
    EXPECT_EQ(reread.width(), 160);
}

} // namespace

// ---- Depth kept through turns and cuts saved with "保存" ------------------------

namespace {

struct DepthCase {
    const char* name;
    int depth;
};

class ImageViewDepth : public ImageViewTest, public ::testing::WithParamInterface<DepthCase> {
protected:
    // Loads the file afresh and returns its bits per pixel, failing the test on a load error.
    int fileDepth(const QString& file)
    {
        imaging::ImageControl reread;
        reread.load(file);
        EXPECT_EQ(reread.lastError(), 0) << file.toStdString();
        return reread.bitsPerPixel();
    }
};

} // namespace

TEST_P(ImageViewDepth, AQuarterTurnAndACutSavedWithSaveKeepThePagesDepth)
{
    const int depth = GetParam().depth;
    viewertest::makeDocument(QStringLiteral("Deep"), 2, [depth](int) { return depth; });
    view->LoadImage(QStringLiteral("Deep"));
    view->setMouseOpType(1); // a band cuts the page
    const QString file = mdlGlobal::CurrentBatchPath + QStringLiteral("/Deep/P1.tif");
    ASSERT_EQ(fileDepth(file), depth);
    // Ticking chkRotateSave with the mouse must turn RotateAndSave on, so every turn below writes
    // P1.tif.
    QTest::mouseClick(view->findChild<QCheckBox*>(QStringLiteral("chkRotateSave")), Qt::LeftButton);
    ASSERT_TRUE(view->RotateAndSave());
    click("Left90");
    EXPECT_EQ(fileDepth(file), depth);

    // A cut by a right-button band, then a turn that saves it.
    viewer::PageView* v = view->ImgView(0);
    // A 60 x 60 right-button band centred in view 0 cuts the page, made narrower than the 160 of
    // the turned page.
    const QPoint from = v->rect().center() - QPoint(30, 30);
    const QPoint to = v->rect().center() + QPoint(30, 30);
    QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), v->mapToGlobal(QPointF(to)), Qt::NoButton,
        Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &move);
    QTest::mouseRelease(v, Qt::RightButton, Qt::NoModifier, to);
    const int cutWidth = *view->ImageWidth();
    ASSERT_LT(cutWidth, 160);
    // The saved Right90 turns the cut width into the file's height, and the file must keep the
    // original depth.
    click("Right90");
    EXPECT_EQ(fileDepth(file), depth);
    imaging::ImageControl reread;
    reread.load(file);
    EXPECT_EQ(reread.height(), cutWidth);
    EXPECT_TRUE(env.prompts().messages().empty());
}

// Each depth runs the whole sequence.
INSTANTIATE_TEST_SUITE_P(Depths, ImageViewDepth,
    ::testing::Values(DepthCase { "OneBit", 1 }, DepthCase { "Grey", 8 }, DepthCase { "Colour", 24 }),
    testenv::rowsNamedBy(&DepthCase::name));
