// The viewer's toolbar: its buttons, their order, names and tooltips, the
// mouse tools and the view modes; and what a click on a page leaves.
#include "ImageViewFixture.h"
#include "platform/AppFolder.h"
#include "support/CaseName.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using viewer::ImageView;
using viewertest::ImageViewTest;
using viewertest::Spy;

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
    const char* keys[] = { "opNone", "opHand", "opSelectEyeBall", "opZoomIn", "opZoomOut", "opZoomRect" };
    for (const char* k : keys)
        button(k)->setChecked(true);
    // Triggers the action directly, not the toolbar widget, so only the action's own toggling and
    // its handlers are exercised.
    button(GetParam().key)->trigger(); // releases it, as the click leaves it
    button(GetParam().key)->trigger(); // presses it again
    for (const char* k : keys)
        EXPECT_EQ(button(k)->isChecked(), QLatin1String(k) == QLatin1String(GetParam().key)) << k;
    EXPECT_EQ(view->ImgView(1)->mouseTool(), GetParam().code);
    EXPECT_EQ(view->ImgView(0)->mouseTool(), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ImageViewTools,
    ::testing::Values(ToolCase { "opNone", 0 }, ToolCase { "opHand", 4 }, ToolCase { "opSelectEyeBall", 5 },
        ToolCase { "opZoomIn", 1 }, ToolCase { "opZoomOut", 2 }, ToolCase { "opZoomRect", 3 }),
    testenv::rowsNamedBy(&ToolCase::key));

TEST_F(ImageViewTest, ViewButtons)
{
    view->LoadImage(QStringLiteral("D1"));
    // Each view button switches ViewMode and unchecks the button checked before it.
    button("TwoPageView")->trigger();
    EXPECT_EQ(view->ViewMode(), 2);
    EXPECT_FALSE(button("OnePageView")->isChecked());
    button("EightPageView")->trigger();
    EXPECT_EQ(view->ViewMode(), 8);
    EXPECT_FALSE(button("TwoPageView")->isChecked());
    // Triggering the checked EightPageView again unchecks it, and the view falls back to one page.
    button("EightPageView")->trigger(); // released: one page
    EXPECT_EQ(view->ViewMode(), 1);
    button("FourPageView")->trigger();
    // OnePageView is triggered while FourPageView is checked: the mode becomes 1 and FourPageView
    // is unchecked.
    button("OnePageView")->trigger();
    EXPECT_EQ(view->ViewMode(), 1);
    EXPECT_FALSE(button("FourPageView")->isChecked());
}

TEST_F(ImageViewTest, TooltipsAndNames)
{
    EXPECT_EQ(button("PrePage")->toolTip(), QStringLiteral("前一页"));
    EXPECT_EQ(button("opZoomOut")->toolTip(), QStringLiteral("缩少操作"));
    EXPECT_EQ(button("opSelectEyeBall")->toolTip(), QStringLiteral("鼠标按下时，放大区域"));
    // FourPageView carries no tooltip; both checks accept only an empty string.
    EXPECT_TRUE(
        button("FourPageView")->toolTip().isEmpty() || button("FourPageView")->toolTip() == QString());
    // Eighteen buttons, four embedded widgets (cboPage, cboZoom, chkRotateSave and chkMovePage)
    // and three separators: 25 actions in all.
    EXPECT_EQ(view->findChild<QToolBar*>(QStringLiteral("tlPage"))->actions().size(), 18 + 4 + 3);
    EXPECT_EQ(view->findChild<QCheckBox*>(QStringLiteral("chkRotateSave"))->text(), QStringLiteral("保存"));
    EXPECT_EQ(view->findChild<QCheckBox*>(QStringLiteral("chkMovePage"))->text(), QStringLiteral("拖动页"));
    // cboZoom offers five entries.
    EXPECT_EQ(box("cboZoom")->count(), 5);
}

// Every button in stored order: key, tooltip and style; then the whole
// toolbar from left to right.
TEST_F(ImageViewTest, ToolbarButtonsInStoredOrder)
{
    // One row of the expected table: the action's name, its tooltip and whether it is checkable.
    struct Button {
        const char* key;
        const char* tooltip;
        bool check;
    };
    const Button buttons[] = { { "PrePage", "前一页", false }, { "NextPage", "下一页", false },
        { "ZoomIn", "放大", false }, { "ZoomOut", "缩小", false }, { "FitToWidth", "最佳宽度显示", false },
        { "FitToALL", "最佳显示", false }, { "Left90", "向左旋转90度", false },
        { "Right90", "向右旋转90度", false }, { "opNone", "鼠标操作", true },
        { "opHand", "手动移动影像", true }, { "opSelectEyeBall", "鼠标按下时，放大区域", true },
        { "opZoomIn", "放大操作", true }, { "opZoomOut", "缩少操作", true },
        { "opZoomRect", "选择区域放大", true }, { "OnePageView", "单页显示文档", true },
        { "TwoPageView", "双页显示文档", true }, { "FourPageView", "", true },
        { "EightPageView", "", true } };
    auto* bar = view->findChild<QToolBar*>(QStringLiteral("tlPage"));
    QStringList row;
    QStringList buttonsOnly;
    // Walks the toolbar's actions. Separators print as |, actions without an object name stand for
    // embedded widgets and print as that widget's name, and named actions are the buttons.
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) {
            row << QStringLiteral("|");
        } else if (a->objectName().isEmpty()) {
            row << bar->widgetForAction(a)->objectName();
        } else {
            row << a->objectName();
            buttonsOnly << a->objectName();
        }
    }
    QStringList keys;
    for (const Button& b : buttons) {
        QAction* a = button(b.key);
        ASSERT_NE(a, nullptr) << b.key;
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(b.tooltip)) << b.key;
        EXPECT_EQ(a->isCheckable(), b.check) << b.key;
        // Buttons show icons only: the text is empty and the icon must give a 24 x 24 pixmap.
        EXPECT_TRUE(a->text().isEmpty()) << b.key;
        EXPECT_EQ(a->icon().actualSize(QSize(24, 24)), QSize(24, 24)) << b.key;
        keys << QString::fromLatin1(b.key);
    }
    // The named actions must come in exactly the table's order, with no extra button between them.
    EXPECT_EQ(buttonsOnly, keys);
    EXPECT_EQ(row.join(QLatin1Char(' ')),
        QStringLiteral("PrePage cboPage NextPage ZoomIn ZoomOut FitToWidth FitToALL cboZoom chkRotateSave | "
                       "Left90 Right90 chkMovePage | opNone opHand opSelectEyeBall opZoomIn opZoomOut "
                       "opZoomRect | OnePageView TwoPageView FourPageView EightPageView"));
}

// ---- A click leaves no mark ------------------------------------------------------

TEST_F(ImageViewTest, AClickOnAPageLeavesNoMarkOnTheScreen)
{
    // A second document of two pages, so the check runs on two documents in one viewer.
    viewertest::makeDocument(QStringLiteral("D2"), 2);
    view->setAllowDrawing(true);
    view->setMouseOpType(4); // the workspace's start: erase, bands with any button
    for (const char* doc : { "D1", "D2" }) {
        view->LoadImage(QString::fromLatin1(doc));
        viewer::PageView* v = view->ImgView(0);
        // A grab of view 0 before any click is the reference for both checks below.
        const QImage before = v->grab().toImage();
        QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, v->rect().center());
        EXPECT_EQ(v->grab().toImage(), before) << doc;
        // A second click elsewhere, then paging away and back, must also leave the picture as it
        // was first grabbed.
        QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, v->rect().center() + QPoint(40, 10));
        view->SelectPage(2);
        view->SelectPage(1);
        EXPECT_EQ(v->grab().toImage(), before) << doc << " after paging";
    }
}

} // namespace
