// The viewer as a whole: the toolbar's mouse tools reach the selected view,
// the selected view's image properties, and Terminate.
#include "viewer/ImageView.h"

#include "ImageViewFixture.h"
#include "support/CaseName.h"
#include "viewer/PageView.h"

#include <QAction>

#include <gtest/gtest.h>

using viewer::ImageView;
using viewertest::ImageViewTest;

namespace {

struct ToolCase {
    // Object name of the tool's QAction.
    const char* key;
    // The mouseTool value the selected view must report after that button.
    int code;
};

class ImageViewTools : public ImageViewTest, public ::testing::WithParamInterface<ToolCase> { };

TEST_P(ImageViewTools, MouseToolOfTheSelectedViewOnly)
{
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(4);
    view->SelectPage(2);
    // All six tool buttons start checked, so the test can see the clicked one leave every other
    // unchecked.
    const char* keys[] = { "opNone", "opHand", "opSelectEyeBall", "opZoomIn", "opZoomOut", "opZoomRect" };
    for (const char* k : keys)
        button(k)->setChecked(true);
    click(GetParam().key); // releases it, as the click leaves it
    click(GetParam().key); // presses it again
    for (const char* k : keys)
        EXPECT_EQ(button(k)->isChecked(), QLatin1String(k) == QLatin1String(GetParam().key)) << k;
    // In four-page mode with page 2 selected, view 1 is the selected view. View 0 must keep tool
    // 0, because the tool reaches only the selected view.
    EXPECT_EQ(view->ImgView(1)->mouseTool(), GetParam().code);
    EXPECT_EQ(view->ImgView(0)->mouseTool(), 0);
}

// The button-to-code pairs: opZoomIn 1, opZoomOut 2, opZoomRect 3, opHand 4 and opSelectEyeBall 5;
// opNone gives 0.
INSTANTIATE_TEST_SUITE_P(Buttons, ImageViewTools,
    ::testing::Values(ToolCase { "opNone", 0 }, ToolCase { "opHand", 4 }, ToolCase { "opSelectEyeBall", 5 },
        ToolCase { "opZoomIn", 1 }, ToolCase { "opZoomOut", 2 }, ToolCase { "opZoomRect", 3 }),
    testenv::rowsNamedBy(&ToolCase::key));

// The selected view's depth, size and dpi follow the page selected, and ClearAll leaves no width
// or depth.
TEST_F(ImageViewTest, PageProperties)
{
    viewertest::makeDocument(QStringLiteral("Mixed"), 3, [](int n) { return n == 1 ? 1 : n == 2 ? 8 : 24; });
    view->LoadImage(QStringLiteral("Mixed"));
    const int depths[] = { 1, 8, 24 };
    for (int n = 1; n <= 3; ++n) {
        view->SelectPage(n);
        EXPECT_EQ(view->ImageIBPP(), depths[n - 1]);
        EXPECT_EQ(view->ImageWidth(), 120);
        EXPECT_EQ(view->ImageHeight(), 160);
        EXPECT_EQ(view->ImageDPI_X(), 300.0);
        EXPECT_EQ(view->ImageDPI_Y(), 300.0);
    }
    view->ClearAll();
    EXPECT_FALSE(view->ImageIBPP().has_value());
}

// Terminate lets every view's image go, whatever the view mode showed, and
// writes no page file.
TEST_F(ImageViewTest, TerminateEmptiesEveryView)
{
    view->LoadImage(QStringLiteral("D1"), 2);
    // Eight views are filled before Terminate, so each of the eight can be checked for an empty
    // control and a null display image.
    view->setViewMode(8);
    const QString folder = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1");
    std::vector<QByteArray> before;
    // Snapshot of the ten page files, so that Terminate can be shown to write none of them.
    for (int n = 1; n <= 10; ++n)
        before.push_back(testenv::readBytes(folder + QStringLiteral("/P%1.tif").arg(n)));
    view->Terminate();
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(view->ImgView(i)->control().hasImage()) << i;
        EXPECT_TRUE(view->ImgView(i)->displayImage().isNull()) << i;
    }
    // With no image left, the selected view's width is an empty optional.
    EXPECT_FALSE(view->ImageWidth().has_value());
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(testenv::readBytes(folder + QStringLiteral("/P%1.tif").arg(n)), before[size_t(n - 1)]) << n;
    EXPECT_TRUE(env.prompts().messages().empty());
}

} // namespace
