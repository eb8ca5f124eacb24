// The quality-check window's test fixture clicks as the operator can: a
// control no operator could click fails the test and is not clicked; a
// disabled one is clicked and does nothing.
#include "QualityTestSupport.h"

#include "support/CaseName.h"

#include <gtest/gtest-spi.h>

#include <string>

namespace {

using qualitytest::QualityWindowTest;

struct RefusedCase {
    const char* name;
    // Puts "退出 " (btnExit) where no operator can click it.
    void (*place)(QWidget* window, QWidget* exit);
    const char* why;
};

class RefusedClick : public QualityWindowTest, public ::testing::WithParamInterface<RefusedCase> { };

TEST_P(RefusedClick, FailsTheTestAndClicksNothing)
{
    open(2);
    auto* exit = child<QWidget>("btnExit");
    scrollTo(exit);
    GetParam().place(window.get(), exit);
    ::testing::TestPartResultArray failures;
    bool clicked = true;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        clicked = click("btnExit");
    }
    EXPECT_FALSE(clicked);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_NE(message.find(std::string("btnExit cannot be clicked: ") + GetParam().why), std::string::npos)
        << message;
    EXPECT_TRUE(messages().empty()) << "the exit question was not asked";
    EXPECT_TRUE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Controls, RefusedClick,
    ::testing::Values(RefusedCase { "Hidden", [](QWidget*, QWidget* exit) { exit->hide(); }, "it is hidden" },
        RefusedCase { "Covered",
            [](QWidget* window, QWidget* exit) {
                auto* cover = new QLabel(window);
                cover->setGeometry(QRect(exit->mapTo(window, QPoint()), exit->size()));
                cover->show();
                cover->raise();
            },
            "another widget covers its middle" },
        RefusedCase { "OutsideTheWindow",
            [](QWidget* window, QWidget* exit) {
                exit->move(exit->mapFrom(window, QPoint(window->width(), 0)) + exit->pos());
            },
            "its middle lies outside the visible part of the window" }),
    testenv::rowsNamedBy(&RefusedCase::name));

// "前一页[<]" is disabled on the first page: the click is made and does
// nothing.
TEST_F(QualityWindowTest, ADisabledButtonIsClickedAndDoesNothing)
{
    open(3);
    ASSERT_FALSE(enabled("btnPrePage"));
    EXPECT_TRUE(click("btnPrePage"));
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(fileState(), before);
}

} // namespace
