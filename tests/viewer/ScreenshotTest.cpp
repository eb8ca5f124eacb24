#include "viewer/ImageView.h"

#include "ViewerTestDocument.h"
#include "viewer/PageView.h"

#include <gtest/gtest.h>

using viewer::ImageView;

namespace {

// One picture of the viewer per view mode, kept as test output to look at
// (not compared pixel by pixel): a document of 1-bit, grey and colour pages.
class ViewerScreenshot : public ::testing::TestWithParam<int> { };

TEST_P(ViewerScreenshot, EachViewMode)
{
    testenv::TestEnv env;
    viewertest::openBatch(env);
    viewertest::makeDocument(QStringLiteral("D1"), 10, [](int n) {
        return n % 3 == 1 ? 1 : n % 3 == 2 ? 8 : 24;
    });
    ImageView view;
    view.resize(1280, 800);
    view.show();
    view.LoadImage(QStringLiteral("D1"));
    view.setViewMode(GetParam());
    view.SelectPage(2);
    const QImage shot = view.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString file
        = testenv::testOutputFolder() + QStringLiteral("/ImageView-mode-%1.png").arg(GetParam());
    EXPECT_TRUE(shot.save(file));
    // Every view of the mode shows its page: a picture of empty views proves nothing.
    for (int i = 0; i < GetParam(); ++i) {
        EXPECT_TRUE(view.ImgView(i)->control().hasImage()) << i;
        EXPECT_FALSE(view.ImgView(i)->displayImage().isNull()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ViewerScreenshot, ::testing::Values(1, 2, 4, 8),
    [](const auto& info) { return "mode" + std::to_string(info.param); });

} // namespace
