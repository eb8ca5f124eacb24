// The two modes of the quality-check window, driven in the window: which
// controls each mode leaves to the operator, and what a correction works on
// in each.
#include "QualityTestSupport.h"

#include "support/DialogDriver.h"

#include <QGroupBox>

using qualitytest::kPanelControls;
using qualitytest::QualityWindowTest;

namespace {

TEST_F(QualityWindowTest, TextStepsAreForSinglePageModeOnly)
{
    open(2);
    click("opIPType(1)");
    EXPECT_FALSE(enabled("btnAddBlack"));
    EXPECT_FALSE(enabled("btnSubBlack"));
    click("opIPType(0)");
    EXPECT_TRUE(enabled("btnAddBlack"));
}

// Batch mode takes away the band group (and every control in it), the text
// steps, save and undo, and nothing else; single-page mode gives back the
// window as it opened ("更换" stays off while "剪切" is chosen).
TEST_F(QualityWindowTest, OnlyTheSinglePageControlsFollowTheMode)
{
    open(3);
    std::map<QString, bool> opened;
    for (const QString& name : kPanelControls)
        opened[name] = enabled(name.toLatin1().constData());
    const QStringList singlePageOnly = { "FrameDrop", "optCur", "optDelete", "Label1", "ImgReplace",
        "btnChangeColor", "btnAddBlack", "btnSubBlack", "btnSaveGotoNextPage", "btnCancle" };
    const auto states = [this] {
        std::map<QString, bool> m;
        for (const QString& name : kPanelControls)
            m[name] = enabled(name.toLatin1().constData());
        return m;
    };

    click("opIPType(1)");
    EXPECT_TRUE(child<QRadioButton>("opIPType(1)")->isChecked());
    std::map<QString, bool> batch = opened;
    for (const QString& name : singlePageOnly)
        batch[name] = false;
    EXPECT_EQ(states(), batch);

    click("opIPType(0)");
    EXPECT_TRUE(child<QRadioButton>("opIPType(0)")->isChecked());
    EXPECT_EQ(states(), opened);
    EXPECT_TRUE(messages().empty());
}

// A click on the mode already chosen keeps it: one of the two stays shown
// chosen, the window stays in that mode and the band option keeps its choice
// (the band options sit inside the modes' frame).
TEST_F(QualityWindowTest, AClickOnTheChosenModeKeepsIt)
{
    open(3);
    auto* single = child<QRadioButton>("opIPType(0)");
    auto* batch = child<QRadioButton>("opIPType(1)");
    click("opIPType(0)");
    EXPECT_TRUE(single->isChecked());
    EXPECT_FALSE(batch->isChecked());
    EXPECT_TRUE(enabled("btnSaveGotoNextPage"));
    click("opIPType(1)");
    click("opIPType(1)");
    EXPECT_TRUE(batch->isChecked()) << "batch mode stays chosen";
    EXPECT_FALSE(single->isChecked());
    EXPECT_FALSE(enabled("btnSaveGotoNextPage")) << "the window stays in batch mode";
    EXPECT_TRUE(child<QRadioButton>("optCur")->isChecked()) << "the band option stays";
    EXPECT_TRUE(messages().empty());
}

// A turn in batch mode asks for the pages (cancelled here: nothing changes);
// back in single-page mode the same button turns the page in view only.
TEST_F(QualityWindowTest, TheModeDecidesWhatACorrectionWorksOn)
{
    open(3, 8);
    const QImage page = viewImage();
    click("opIPType(1)");
    bool asked = false;
    testenv::onNextModal([&asked](QWidget* w) {
        asked = w->objectName() == QStringLiteral("frmPageArea");
        testenv::clickOn(w, QStringLiteral("btnCancle"));
    });
    click("btnLeft90");
    EXPECT_TRUE(asked) << "batch mode asks for the pages";
    EXPECT_EQ(viewImage(), page);
    EXPECT_EQ(fileState(), before);

    click("opIPType(0)");
    click("btnLeft90");
    EXPECT_EQ(viewImage().size(), page.size().transposed()) << "single-page mode turns the view";
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
    EXPECT_EQ(fileState(), before);
    EXPECT_TRUE(messages().empty());
}

} // namespace
