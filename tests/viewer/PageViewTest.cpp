#include "viewer/PageView.h"

#include "ImageViewFixture.h"
#include "ViewerTestDocument.h"

#include <gtest/gtest.h>

using viewer::PageView;

using viewertest::BandTest;

namespace {

// The view paints a display-sized image, prepared once per change, whatever
// the page's size and the zoom.
class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(400, 500);
        view.show();
        view.control().assignHandle(imaging::fromQImage(viewertest::drawnPage(5, 1, QSize(2480, 3508))));
        view.zoomToFit(2);
        view.imageChanged();
    }
    void paint() { view.grab(); }

    testenv::TestEnv env;
    PageView view { 0 };
};

TEST_F(PageViewTest, FitPaintsADisplaySizedImage)
{
    paint();
    const QImage& shown = view.displayImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(shown.width(), 400);
    EXPECT_LE(shown.height(), 500);
    EXPECT_NEAR(shown.height(), 500, 1);
    const int prepared = view.preparedCount();
    paint();
    EXPECT_EQ(view.preparedCount(), prepared); // nothing changed: no new image
}

TEST_F(PageViewTest, HighZoomNeverAllocatesTheZoomedPage)
{
    view.setZoom(32);
    EXPECT_DOUBLE_EQ(view.zoom(), 32);
    paint();
    EXPECT_LE(view.displayImage().width(), 400 + 64);
    EXPECT_LE(view.displayImage().height(), 500 + 64);
    view.setZoom(1000); // held at 3200 %
    EXPECT_DOUBLE_EQ(view.zoom(), 32);
}

TEST_F(PageViewTest, OneBitPageKeepsThinStrokes)
{
    // A 2-pixel frame drawn round the page stays visible at a fit of about 14 %.
    paint();
    const QImage shown = view.displayImage().convertToFormat(QImage::Format_Grayscale8);
    EXPECT_LT(qGray(shown.pixel(0, shown.height() / 2)), 250);
    EXPECT_LT(qGray(shown.pixel(shown.width() / 2, 0)), 250);
}

TEST_F(PageViewTest, FitWidthStartsAtTheTop)
{
    view.zoomToFit(0);
    EXPECT_NEAR(view.zoom(), 400.0 / 2480, 1e-9);
    EXPECT_EQ(view.viewport().visibleImageRect().top(), 0);
    view.resize(800, 500); // a fit lasts until a zoom is set
    EXPECT_NEAR(view.zoom(), 800.0 / 2480, 1e-9);
}

// ---- The mouse signals, in twips -------------------------------------------------

TEST_F(BandTest, MouseEventsAreInTwips)
{
    float x = 0, y = 0;
    int button = 0;
    QObject::connect(view->ImgView(0), &PageView::mouseDown, view.get(), [&](int b, int, float px, float py) {
        button = b;
        x = px;
        y = py;
    });
    viewertest::mouse(
        view->ImgView(0), QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(10, 20));
    viewertest::mouse(
        view->ImgView(0), QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(10, 20));
    EXPECT_EQ(button, 2);
    EXPECT_FLOAT_EQ(x, 150);
    EXPECT_FLOAT_EQ(y, 300);
}

} // namespace
