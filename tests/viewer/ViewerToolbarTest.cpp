// The toolbar on its own: each button asks for its one command by a typed
// signal, and the check buttons keep their groups' pressed states.
#include "viewer/ViewerToolbar.h"

#include "ImageViewFixture.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"
#include "support/ToolbarDriver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QToolBar>

#include <gtest/gtest.h>

#include <string>

using viewer::ViewerToolbar;

using viewertest::ImageViewTest;

namespace {

// `key` is an action's object name, and `heard` is the single entry that Heard should record after
// that action is clicked.
struct ButtonCase {
    const char* key;
    // The signal heard, with its argument.
    const char* heard;
};

// Every signal of a toolbar, written down as "name(argument)".
struct Heard {
    explicit Heard(ViewerToolbar& bar)
    {
        // Each connection uses `context` as the receiver object, so every connection is dropped
        // when the Heard object is destroyed.
        QObject::connect(&bar, &ViewerToolbar::previousPageClicked, &context, [this] { add("previous()"); });
        QObject::connect(&bar, &ViewerToolbar::nextPageClicked, &context, [this] { add("next()"); });
        QObject::connect(&bar, &ViewerToolbar::zoomStepClicked, &context,
            [this](double step) { add("zoom(%1)", QString::number(step, 'f', 4)); });
        QObject::connect(&bar, &ViewerToolbar::fitClicked, &context, [this](int c) { add("fit(%1)", c); });
        QObject::connect(&bar, &ViewerToolbar::turnClicked, &context, [this](int d) { add("turn(%1)", d); });
        QObject::connect(
            &bar, &ViewerToolbar::mouseToolChosen, &context, [this](int c) { add("tool(%1)", c); });
        QObject::connect(
            &bar, &ViewerToolbar::viewModeChosen, &context, [this](int m) { add("view(%1)", m); });
    }
    template <typename... Arg> void add(const char* pattern, Arg... arg)
    {
        // The fold applies each argument in turn to the lowest-numbered placeholder, so "fit(%1)"
        // with argument 2 becomes "fit(2)".
        QString text = QString::fromLatin1(pattern);
        ((text = text.arg(arg)), ...);
        all << text;
    }
    QObject context;
    QStringList all;
};

// The toolbar shown on its own at the width that holds every button, none of
// them in its overflow menu.
void showWhole(ViewerToolbar& bar)
{
    // The toolbar is sized to its size hint before it is shown.
    bar.resize(bar.sizeHint());
    bar.show();
}

class ViewerToolbarButtons : public ::testing::TestWithParam<ButtonCase> {
protected:
    testenv::TestEnv env;
};

TEST_P(ViewerToolbarButtons, AskForTheirCommand)
{
    ViewerToolbar bar;
    showWhole(bar);
    Heard heard(bar);
    // Buttons are looked up by object name; the ASSERT stops the case if a key names no action.
    QAction* a = bar.findChild<QAction*>(QString::fromLatin1(GetParam().key));
    ASSERT_NE(a, nullptr);
    testenv::clickToolButton(&bar, a);
    // Exactly one signal must be heard per click, so a button that also emitted a second signal
    // would fail here.
    EXPECT_EQ(heard.all, QStringList { QString::fromLatin1(GetParam().heard) });
}

INSTANTIATE_TEST_SUITE_P(Keys, ViewerToolbarButtons,
    ::testing::Values(ButtonCase { "PrePage", "previous()" }, ButtonCase { "NextPage", "next()" },
        ButtonCase { "ZoomIn", "zoom(1.3333)" }, ButtonCase { "ZoomOut", "zoom(0.7500)" },
        ButtonCase { "FitToWidth", "fit(0)" }, ButtonCase { "FitToALL", "fit(2)" },
        ButtonCase { "Left90", "turn(90)" }, ButtonCase { "Right90", "turn(-90)" },
        ButtonCase { "opNone", "tool(0)" }, ButtonCase { "opHand", "tool(4)" },
        ButtonCase { "opSelectEyeBall", "tool(5)" }, ButtonCase { "opZoomIn", "tool(1)" },
        ButtonCase { "opZoomOut", "tool(2)" }, ButtonCase { "opZoomRect", "tool(3)" },
        // OnePageView starts pressed: the click releases it, one page all the same.
        ButtonCase { "OnePageView", "view(1)" }, ButtonCase { "TwoPageView", "view(2)" },
        ButtonCase { "FourPageView", "view(4)" }, ButtonCase { "EightPageView", "view(8)" }),
    testenv::rowsNamedBy(&ButtonCase::key));

// The view buttons are not exclusive. Releasing the pressed Four button asks for one page, yet
// leaves the Two button pressed, and One stays released after the first click.
TEST(ViewerToolbar, AViewButtonReleasedAsksForOnePageAndLeavesTheOthers)
{
    testenv::TestEnv env;
    ViewerToolbar bar;
    showWhole(bar);
    Heard heard(bar);
    const auto button = [&bar](const char* key) { return bar.findChild<QAction*>(QString::fromLatin1(key)); };
    testenv::clickToolButton(&bar, button("FourPageView"));
    EXPECT_FALSE(button("OnePageView")->isChecked());
    // Checked directly rather than clicked; the expected list below shows that no view signal was
    // recorded for it.
    button("TwoPageView")->setChecked(true);
    testenv::clickToolButton(&bar, button("FourPageView")); // released again
    EXPECT_EQ(heard.all, (QStringList { QStringLiteral("view(4)"), QStringLiteral("view(1)") }));
    EXPECT_TRUE(button("TwoPageView")->isChecked());
    EXPECT_FALSE(button("FourPageView")->isChecked());
}

TEST(ViewerToolbar, PagingButtonsAreEnabledApart)
{
    testenv::TestEnv env;
    ViewerToolbar bar;
    // The two arguments set Previous and Next separately.
    bar.setPagingEnabled(false, true);
    EXPECT_FALSE(bar.findChild<QAction*>(QStringLiteral("PrePage"))->isEnabled());
    EXPECT_TRUE(bar.findChild<QAction*>(QStringLiteral("NextPage"))->isEnabled());
}

// ---- The toolbar as the viewer shows it -----------------------------------------

TEST_F(ImageViewTest, TooltipsAndNames)
{
    EXPECT_EQ(button("PrePage")->toolTip(), QStringLiteral("前一页"));
    EXPECT_EQ(button("opZoomOut")->toolTip(), QStringLiteral("缩少操作"));
    EXPECT_EQ(button("opSelectEyeBall")->toolTip(), QStringLiteral("鼠标按下时，放大区域"));
    EXPECT_TRUE(
        button("FourPageView")->toolTip().isEmpty() || button("FourPageView")->toolTip() == QString());
    // The count is 18 buttons, plus 4 widgets (cboPage, cboZoom, chkRotateSave and chkMovePage),
    // plus 3 separators, matching the row checked in the next test.
    EXPECT_EQ(view->findChild<QToolBar*>(QStringLiteral("tlPage"))->actions().size(), 18 + 4 + 3);
    EXPECT_EQ(view->findChild<QCheckBox*>(QStringLiteral("chkRotateSave"))->text(), QStringLiteral("保存"));
    EXPECT_EQ(view->findChild<QCheckBox*>(QStringLiteral("chkMovePage"))->text(), QStringLiteral("拖动页"));
    // The zoom box holds five preset entries.
    EXPECT_EQ(box("cboZoom")->count(), 5);
}

// Every button in stored order: key, tooltip and style; then the whole
// toolbar from left to right.
TEST_F(ImageViewTest, ToolbarButtonsInStoredOrder)
{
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
    // Each toolbar entry becomes one word in `row`: "|" for a separator, the widget's name for an
    // entry whose action has no object name, and otherwise the action's own name. Only these named
    // actions go into `buttonsOnly`.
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
        // Buttons show icons only: no text, and an icon that fills 24 x 24.
        EXPECT_TRUE(a->text().isEmpty()) << b.key;
        EXPECT_EQ(a->icon().actualSize(QSize(24, 24)), QSize(24, 24)) << b.key;
        keys << QString::fromLatin1(b.key);
    }
    // The named actions must appear on the toolbar in the same order as the table.
    EXPECT_EQ(buttonsOnly, keys);
    EXPECT_EQ(row.join(QLatin1Char(' ')),
        QStringLiteral("PrePage cboPage NextPage ZoomIn ZoomOut FitToWidth FitToALL cboZoom chkRotateSave | "
                       "Left90 Right90 chkMovePage | opNone opHand opSelectEyeBall opZoomIn opZoomOut "
                       "opZoomRect | OnePageView TwoPageView FourPageView EightPageView"));
}

} // namespace
