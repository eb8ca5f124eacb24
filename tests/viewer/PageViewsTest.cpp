// The eight views and the selected one: only the first view is shown before
// any page, and the selected view's back colour sets it apart.
#include "viewer/PageViews.h"

#include "ImageViewFixture.h"
#include "viewer/PageView.h"

#include <gtest/gtest.h>

using viewertest::ImageViewTest;

namespace {

TEST_F(ImageViewTest, BeforeAnyPageTheFirstViewAloneIsShownAndSelected)
{
    EXPECT_EQ(view->SelectedViewIndex(), 0);
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(view->ImgView(i), nullptr) << i;
        EXPECT_EQ(view->ImgView(i)->isVisible(), i == 0) << i;
        EXPECT_EQ(view->ImgView(i)->backColour(), i == 0 ? QColor(192, 192, 255) : QColor(192, 192, 192))
            << i;
    }
    EXPECT_EQ(view->ImgView(-1), nullptr);
    EXPECT_EQ(view->ImgView(8), nullptr);
}

TEST_F(ImageViewTest, HighlightColours)
{
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(4);
    view->SelectPage(6);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(view->ImgView(i)->backColour(), i == 1 ? QColor(192, 192, 255) : QColor(192, 192, 192))
            << i;
}

} // namespace
