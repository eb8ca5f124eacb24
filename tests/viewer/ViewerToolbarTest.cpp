// The toolbar on its own: each button asks for its one command by a typed
// signal, and the check buttons keep their groups' pressed states.
#include "viewer/ViewerToolbar.h"

#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <QAction>

#include <gtest/gtest.h>

#include <string>

using viewer::ViewerToolbar;

namespace {

struct ButtonCase {
    const char* key;
    // The signal heard, with its argument.
    const char* heard;
};

// Every signal of a toolbar, written down as "name(argument)".
struct Heard {
    explicit Heard(ViewerToolbar& bar)
    {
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
        QString text = QString::fromLatin1(pattern);
        ((text = text.arg(arg)), ...);
        all << text;
    }
    QObject context;
    QStringList all;
};

class ViewerToolbarButtons : public ::testing::TestWithParam<ButtonCase> {
protected:
    testenv::TestEnv env;
};

TEST_P(ViewerToolbarButtons, AskForTheirCommand)
{
    ViewerToolbar bar;
    Heard heard(bar);
    QAction* a = bar.findChild<QAction*>(QString::fromLatin1(GetParam().key));
    ASSERT_NE(a, nullptr);
    a->trigger();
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

TEST(ViewerToolbar, AViewButtonReleasedAsksForOnePageAndLeavesTheOthers)
{
    testenv::TestEnv env;
    ViewerToolbar bar;
    Heard heard(bar);
    const auto button = [&bar](const char* key) { return bar.findChild<QAction*>(QString::fromLatin1(key)); };
    button("FourPageView")->trigger();
    EXPECT_FALSE(button("OnePageView")->isChecked());
    button("TwoPageView")->setChecked(true);
    button("FourPageView")->trigger(); // released again
    EXPECT_EQ(heard.all, (QStringList { QStringLiteral("view(4)"), QStringLiteral("view(1)") }));
    EXPECT_TRUE(button("TwoPageView")->isChecked());
    EXPECT_FALSE(button("FourPageView")->isChecked());
}

TEST(ViewerToolbar, PagingButtonsAreEnabledApart)
{
    testenv::TestEnv env;
    ViewerToolbar bar;
    bar.setPagingEnabled(false, true);
    EXPECT_FALSE(bar.findChild<QAction*>(QStringLiteral("PrePage"))->isEnabled());
    EXPECT_TRUE(bar.findChild<QAction*>(QStringLiteral("NextPage"))->isEnabled());
}

} // namespace
