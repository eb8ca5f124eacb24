// The viewer's layout: the toolbar over the frame FrameImageView, the views
// of each view mode placed in the frame, a new mode chosen on the toolbar,
// and a relayout that changes geometry only.
#include "viewer/ViewerFrame.h"

#include "ImageViewFixture.h"
#include "support/CaseName.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <string>

using viewer::ImageView;
using viewertest::ImageViewTest;

namespace {

TEST_F(ImageViewTest, ViewButtons)
{
    view->LoadImage(QStringLiteral("D1"));
    click("TwoPageView");
    EXPECT_EQ(view->ViewMode(), 2);
    EXPECT_FALSE(button("OnePageView")->isChecked());
    click("EightPageView");
    EXPECT_EQ(view->ViewMode(), 8);
    EXPECT_FALSE(button("TwoPageView")->isChecked());
    click("EightPageView"); // released: one page
    EXPECT_EQ(view->ViewMode(), 1);
    click("FourPageView");
    click("OnePageView");
    EXPECT_EQ(view->ViewMode(), 1);
    EXPECT_FALSE(button("FourPageView")->isChecked());
}

// A relayout (a resize, Refresh) keeps the pages, their tags and the
// selection: the page on screen is written over its own file, and a view
// that a release then selects writes its own page, never the one before.
struct RelayoutCase {
    const char* what;
    int mode;
    int page;
    int releasedView; // -1: no release after the relayout
    int written; // the page whose file the turn writes
};

class ImageViewRelayout : public ImageViewTest, public ::testing::WithParamInterface<RelayoutCase> { };

TEST_P(ImageViewRelayout, TurnWithSaveAfterARelayout)
{
    const RelayoutCase& c = GetParam();
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(c.mode);
    view->SelectPage(c.page);
    QStringList tags;
    for (int i = 0; i < c.mode; ++i)
        tags << view->ImgView(i)->tag();
    view->Refresh();
    view->resize(view->width() - 40, view->height() - 30);
    for (int i = 0; i < c.mode; ++i)
        EXPECT_EQ(view->ImgView(i)->tag(), tags[i]) << c.what << ", view " << i;
    EXPECT_EQ(view->SelectedPageNum(), c.page) << c.what;
    if (c.releasedView >= 0) {
        viewer::PageView* v = view->ImgView(c.releasedView);
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent e(type, QPointF(5, 5), v->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(v, &e);
        }
        ASSERT_EQ(view->SelectedViewIndex(), c.releasedView) << c.what;
    }
    std::map<int, QByteArray> before;
    for (int n = 1; n <= 10; ++n)
        before[n] = testenv::readBytes(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P%1.tif").arg(n));
    view->setRotateAndSave(true);
    click("Left90");
    for (int n = 1; n <= 10; ++n) {
        imaging::ImageControl reread;
        reread.load(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P%1.tif").arg(n));
        if (n == c.written)
            EXPECT_EQ(reread.width(), 160) << c.what;
        else
            EXPECT_EQ(testenv::readBytes(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P%1.tif").arg(n)),
                before[n])
                << c.what << ", page " << n;
    }
    EXPECT_EQ(view->SelectedPageNum(), c.written) << c.what;
    EXPECT_TRUE(env.prompts().messages().empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Modes, ImageViewRelayout,
    ::testing::Values(RelayoutCase { "one page", 1, 2, -1, 2 },
        RelayoutCase { "four pages, the selected view", 4, 6, -1, 6 },
        RelayoutCase { "four pages, another view released", 4, 6, 2, 7 }),
    testenv::rowsNamedBy(&RelayoutCase::what));

// Each view mode, chosen by a click on its toolbar button: the frame fills
// the viewer under the toolbar, exactly the mode's views are shown, in rows
// and columns inside the frame without overlapping, and the pages of the
// selected page's group are in them.
struct LayoutCase {
    const char* what;
    const char* button;
    int mode;
    int columns;
    int rows;
};

class ViewerFrameLayout : public ImageViewTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void expectLayout(const LayoutCase& c, const char* when)
    {
        auto* bar = view->findChild<QToolBar*>(QStringLiteral("tlPage"));
        auto* frame = view->findChild<QFrame*>(QStringLiteral("FrameImageView"));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(bar->geometry().top(), 0) << when;
        EXPECT_EQ(bar->width(), view->width()) << when;
        EXPECT_EQ(frame->geometry(), QRect(0, bar->height(), view->width(), view->height() - bar->height()))
            << when;
        for (int i = 0; i < 8; ++i) {
            viewer::PageView* v = view->ImgView(i);
            EXPECT_EQ(v->isVisible(), i < c.mode) << when << ", view " << i;
            if (i >= c.mode)
                continue;
            EXPECT_EQ(v->parentWidget(), frame) << when << ", view " << i;
            EXPECT_TRUE(frame->rect().contains(v->geometry())) << when << ", view " << i;
            EXPECT_GT(v->width(), frame->width() / (c.columns + 1)) << when << ", view " << i;
            EXPECT_GT(v->height(), frame->height() / (c.rows + 1)) << when << ", view " << i;
            const int column = i % c.columns;
            const int row = i / c.columns;
            if (column > 0) {
                const QRect left = view->ImgView(i - 1)->geometry();
                EXPECT_GE(v->x(), left.right()) << when << ", view " << i;
                EXPECT_EQ(v->y(), left.y()) << when << ", view " << i;
            }
            if (row > 0) {
                const QRect above = view->ImgView(i - c.columns)->geometry();
                EXPECT_GE(v->y(), above.bottom()) << when << ", view " << i;
                EXPECT_EQ(v->x(), above.x()) << when << ", view " << i;
            }
        }
    }
};

TEST_P(ViewerFrameLayout, PlacesTheViewsOfTheMode)
{
    const LayoutCase& c = GetParam();
    view->LoadImage(QStringLiteral("D1"), 2);
    // A mode is left for another: the views of the last one are re-placed.
    click(c.mode == 8 ? "FourPageView" : "EightPageView");
    click(c.button);
    ASSERT_EQ(view->ViewMode(), c.mode);
    expectLayout(c, "after the click");
    EXPECT_EQ(view->SelectedPageNum(), 2);
    for (int i = 0; i < c.mode; ++i) {
        const int page = c.mode == 1 ? 2 : 1 + i;
        EXPECT_EQ(view->ImgView(i)->tag(), QString::number(page)) << "view " << i;
        EXPECT_TRUE(view->ImgView(i)->control().hasImage()) << "view " << i;
    }
    view->resize(900, 640);
    expectLayout(c, "after a resize");
    EXPECT_TRUE(env.prompts().messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, ViewerFrameLayout,
    ::testing::Values(LayoutCase { "one page", "OnePageView", 1, 1, 1 },
        LayoutCase { "two pages", "TwoPageView", 2, 2, 1 },
        LayoutCase { "four pages", "FourPageView", 4, 2, 2 },
        LayoutCase { "eight pages", "EightPageView", 8, 4, 2 }),
    testenv::rowsNamedBy(&LayoutCase::what));

TEST_F(ImageViewTest, ViewModeKeepsTheSelectedPage)
{
    view->LoadImage(QStringLiteral("D1"), 6);
    view->setViewMode(4);
    EXPECT_EQ(tags(4), QStringList({ "5", "6", "7", "8" }));
    EXPECT_EQ(view->SelectedPageNum(), 6);
    // Back to one page: only the shown page stays decoded.
    view->setViewMode(1);
    EXPECT_EQ(view->ImgView(0)->tag(), QStringLiteral("6"));
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(view->ImgView(i)->control().hasImage()) << i;
}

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
