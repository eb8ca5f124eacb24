// The eight views and the selected one: the selected view's back colour sets
// it apart.
#include "viewer/PageViews.h"

#include "ImageViewFixture.h"
#include "viewer/PageView.h"

#include <gtest/gtest.h>

using viewertest::ImageViewTest;

namespace {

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
