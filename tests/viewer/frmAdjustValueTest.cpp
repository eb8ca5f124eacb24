/*
 * Drives frmAdjustValue as a modal dialog: each test puts a copy of a drawn page into the dialog's
 * source, calls InitForm with a kind (1, 2 and 3 in the rows below), scripts slider keys and
 * buttons with onNextModal before exec, and then compares AdjustValue, bAdjustted and
 * AdjusttedHDIB with imaging::corrections applied to the untouched page. Further tests cover
 * closing without OK, window resizing, a missing source image and a kind outside the three.
 */
#include "viewer/frmAdjustValue.h"

#include "ViewerTestDocument.h"
#include "imaging/Corrections.h"
#include "imaging/PixImage.h"
#include "imaging/TestPages.h"
#include "platform/AppFolder.h"
#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "viewer/PageView.h"

#include <QSlider>

#include <gtest/gtest.h>

#include <functional>

using namespace viewertest;
using namespace testenv;
namespace corr = imaging::corrections;

namespace {

using testpages::samePixels;

// Fixture shared by every adjust test; each test gets its own TestEnv and a freshly drawn page.
class AdjustValue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals are set up against the test's app folder before any dialog is built.
        mdlGlobal::InitGlobalVariable(env.appFolder());
        page = imaging::fromQImage(drawnPage(3, 8));
    }
    // A fresh dialog with a copy of the page in its source, initialised.
    std::unique_ptr<frmAdjustValue> open(int kind)
    {
        auto dlg = std::make_unique<frmAdjustValue>();
        // The dialog gets a copy, so the fixture's page stays unchanged and can serve as the input
        // for the reference corrections.
        dlg->ImgSource().assignHandle(page.copy());
        dlg->InitForm(kind);
        return dlg;
    }
    // The preview is the image handle held by the control of the dialog's Img view.
    const imaging::PixHandle& preview(frmAdjustValue& dlg) { return dlg.Img()->control().handle(); }
    // Sends one key to the slider named SValue the given number of times; a count of zero sends
    // nothing.
    static void keys(QWidget* w, Qt::Key key, int times = 1)
    {
        auto* s = child<QSlider>(w, QStringLiteral("SValue"));
        s->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(s, key);
    }

    testenv::TestEnv env;
    imaging::PixHandle page;
};

// Expected caption, slider range and starting value for one kind.
struct KindCase {
    const char* name;
    int kind;
    const char* caption;
    int minimum, maximum, start;
};

class AdjustKinds : public AdjustValue, public ::testing::WithParamInterface<KindCase> { };

TEST_P(AdjustKinds, OpensAsTheKindSaysAndOkReturnsTheStartValue)
{
    const KindCase& c = GetParam();
    auto dlg = open(c.kind);
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(dlg->SValue()->minimum(), c.minimum);
    EXPECT_EQ(dlg->SValue()->maximum(), c.maximum);
    EXPECT_EQ(dlg->SValue()->value(), c.start);
    // The preview exists right after InitForm, before exec has run.
    EXPECT_TRUE(preview(*dlg)) << "the start value is previewed at once";
    // A copy of what is shown is taken before exec so the OK result can be compared with it
    // afterwards.
    imaging::PixHandle shown = preview(*dlg).copy();
    // The action runs once the next modal loop starts, that is, inside the exec call below.
    testenv::onNextModal([](QWidget* w) { clickOn(w, QStringLiteral("cmdOK")); });
    dlg->exec();
    EXPECT_TRUE(dlg->bAdjustted);
    EXPECT_EQ(dlg->AdjustValue, c.start);
    EXPECT_TRUE(samePixels(dlg->AdjusttedHDIB, shown));
    // Closing drops the dialog's own images; the caller's copy stays.
    EXPECT_FALSE(dlg->ImgSource().hasImage());
    EXPECT_FALSE(dlg->Img()->control().hasImage());
    // The normal OK path raises no prompt at all.
    EXPECT_TRUE(env.prompts().calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdjustKinds,
    ::testing::Values(KindCase { "contrast", 1, "调整背景", -100, 100, 1 },
        KindCase { "brightness", 2, "调整亮度", -100, 100, 1 },
        KindCase { "text_darkness", 3, "调整文字深浅", 1, 255, 170 }),
    testenv::rowsNamedBy(&KindCase::name));

// Slider value with the two levels textDarkness is expected to get; from the rows, high equals the
// value and low is the value minus 20 but never below 1 (21 gives 1, 60 gives 40).
struct LevelCase {
    const char* name;
    int value;
    int low, high;
};

class AdjustTextLevels : public AdjustValue, public ::testing::WithParamInterface<LevelCase> { };

TEST_P(AdjustTextLevels, PreviewUsesTheLevels)
{
    const LevelCase& c = GetParam();
    auto dlg = open(3);
    testenv::onNextModal([&](QWidget* w) {
        // Home moves to the slider minimum of 1, and value-1 single steps to the right then reach
        // the value, e.g. 14 steps for 15.
        keys(w, Qt::Key_Home);
        keys(w, Qt::Key_Right, c.value - 1);
        clickOn(w, QStringLiteral("cmdOK"));
    });
    dlg->exec();
    EXPECT_EQ(dlg->AdjustValue, c.value);
    EXPECT_TRUE(samePixels(dlg->AdjusttedHDIB, corr::textDarkness(page, c.low, c.high)));
}

INSTANTIATE_TEST_SUITE_P(Levels, AdjustTextLevels,
    ::testing::Values(LevelCase { "at_15", 15, 1, 15 }, LevelCase { "at_20", 20, 1, 20 },
        LevelCase { "at_21", 21, 1, 21 }, LevelCase { "at_60", 60, 40, 60 },
        LevelCase { "at_255", 255, 235, 255 }),
    testenv::rowsNamedBy(&LevelCase::name));

TEST_F(AdjustValue, TextDarknessOpensAt170WithLevels150And170)
{
    auto dlg = open(3);
    EXPECT_TRUE(samePixels(preview(*dlg), corr::textDarkness(page, 150, 170)));
}

// Brightness starts at 1, so 29 Right steps reach 30; three PageUp steps reach 60 and three
// PageDown steps return to 30, so each page step moves 10. Matching again30 to first30 shows each
// preview is rebuilt from the source rather than stacked on the previous one.
TEST_F(AdjustValue, PreviewFollowsTheSliderWithoutAddingUpSteps)
{
    auto dlg = open(2);
    imaging::PixHandle first30, at60, again30;
    testenv::onNextModal([&](QWidget* w) {
        keys(w, Qt::Key_Right, 29);
        first30 = preview(*dlg).copy();
        keys(w, Qt::Key_PageUp, 3);
        at60 = preview(*dlg).copy();
        keys(w, Qt::Key_PageDown, 3);
        again30 = preview(*dlg).copy();
        clickOn(w, QStringLiteral("cmdCancel"));
    });
    dlg->exec();
    ASSERT_TRUE(first30 && at60 && again30);
    EXPECT_TRUE(samePixels(first30, corr::brightness(page, 30)));
    EXPECT_TRUE(samePixels(at60, corr::brightness(page, 60)));
    EXPECT_TRUE(samePixels(again30, first30));
    // Cancel keeps bAdjustted false even after the preview has changed.
    EXPECT_FALSE(dlg->bAdjustted);
}

TEST_F(AdjustValue, ContrastPreviewIsMadeFromTheSource)
{
    // Contrast starts at 1 and two PageDown steps of 10 give -19; the result must equal one
    // contrast pass over the original page.
    auto dlg = open(1);
    testenv::onNextModal([&](QWidget* w) {
        keys(w, Qt::Key_PageDown, 2);
        clickOn(w, QStringLiteral("cmdOK"));
    });
    dlg->exec();
    EXPECT_EQ(dlg->AdjustValue, -19);
    EXPECT_TRUE(samePixels(dlg->AdjusttedHDIB, corr::contrast(page, -19)));
}

// One way of leaving the dialog without OK.
struct CloseCase {
    const char* name;
    std::function<void(QWidget*)> act;
};

class AdjustClose : public AdjustValue, public ::testing::WithParamInterface<CloseCase> { };

TEST_P(AdjustClose, LeavesNothingAdjusted)
{
    auto dlg = open(2);
    testenv::onNextModal([&](QWidget* w) {
        // The slider is moved first so that a changed preview exists and must still be thrown
        // away.
        keys(w, Qt::Key_Right, 5);
        GetParam().act(w);
    });
    dlg->exec();
    EXPECT_FALSE(dlg->bAdjustted);
    // No result image is kept and the source is released on every way out.
    EXPECT_FALSE(dlg->AdjusttedHDIB);
    EXPECT_FALSE(dlg->ImgSource().hasImage());
}

INSTANTIATE_TEST_SUITE_P(Ways, AdjustClose,
    ::testing::Values(CloseCase { "cancel", [](QWidget* w) { clickOn(w, QStringLiteral("cmdCancel")); } },
        CloseCase { "escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); } },
        CloseCase { "close_box", [](QWidget* w) { w->close(); } }),
    testenv::rowsNamedBy(&CloseCase::name));

// The zoom is changed first so the check can see the preview being fitted again after the resize.
TEST_F(AdjustValue, EnlargingTheWindowEnlargesAndRefitsThePreview)
{
    auto dlg = open(2);
    dlg->show();
    const QSize before = dlg->Img()->size();
    dlg->Img()->setZoom(3.0);
    dlg->resize(dlg->width() + 200, dlg->height() + 150);
    // Pending resize handling runs here before the sizes are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->Img()->width(), before.width() + 200);
    EXPECT_EQ(dlg->Img()->height(), before.height() + 150);
    EXPECT_EQ(dlg->Img()->control().fitCode(), 2);
    auto* ok = dlg->findChild<QWidget*>(QStringLiteral("cmdOK"));
    EXPECT_GE(ok->y(), dlg->Img()->geometry().bottom()) << "the buttons stay below the preview";
    dlg->close();
}

TEST_F(AdjustValue, FailedPreviewIsToldAndOkThenRefuses)
{
    // InitForm on this dialog shows exactly one critical message, titled and worded as checked
    // below.
    frmAdjustValue dlg; // no source image: the preview cannot be made
    dlg.InitForm(1);
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    const platform::PromptCall box = env.prompts().messages()[0];
    EXPECT_EQ(box.icon, platform::Icon::Critical);
    EXPECT_EQ(box.title, QStringLiteral("错误"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("调整背景出错,错误："))) << box.text.toStdString();
    // OK with no preview shows a second message and keeps the window up, so Cancel is needed to
    // end exec.
    testenv::onNextModal([&](QWidget* w) {
        clickOn(w, QStringLiteral("cmdOK"));
        EXPECT_TRUE(w->isVisible()) << "a failed OK keeps the dialog open";
        clickOn(w, QStringLiteral("cmdCancel"));
    });
    dlg.exec();
    EXPECT_FALSE(dlg.bAdjustted);
    ASSERT_EQ(env.prompts().messages().size(), 2u);
    const platform::PromptCall ok = env.prompts().messages()[1];
    EXPECT_EQ(ok.icon, platform::Icon::None);
    EXPECT_EQ(ok.title, platform::appTitle());
    EXPECT_TRUE(ok.text.startsWith(QStringLiteral("保存调整结果时失败 [错误-"))) << ok.text.toStdString();
}

// Kind 7 is none of 1 to 3: the title keeps its base text and no preview is made.
TEST_F(AdjustValue, UnknownKindLeavesTheWindowAsMade)
{
    auto dlg = open(7);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("调整"));
    EXPECT_FALSE(preview(*dlg));
}

} // namespace
