// The test environment's own checks: a test that leaves a question
// unscripted, scripts an answer nothing takes, or waits for a modal window
// that never comes must fail, not pass or hang.
#include "support/OnNextModal.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>

#include <chrono>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using namespace std::chrono_literals;

void pumpFor(std::chrono::milliseconds span)
{
    QElapsedTimer t;
    t.start();
    while (!t.hasExpired(span.count()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(TestSupport, AnUnscriptedQuestionFailsTheTestAndListsThePrompts)
{
    EXPECT_NONFATAL_FAILURE(
        {
            testenv::TestEnv env;
            platform::prompts().message(Icon::Question, "t", "Delete it?", Buttons::YesNo);
        },
        "UNSCRIPTED message [YesNo] \"t\" \"Delete it?\"");
}

TEST(TestSupport, AScriptedAnswerNoPromptTookFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            testenv::TestEnv env;
            env.prompts().answer(Answer::Yes);
        },
        "1 scripted answer(s) no prompt took");
}

TEST(TestSupport, APlainBoxAndAnsweredQuestionsPass)
{
    testenv::TestEnv env;
    env.prompts().answer(Answer::No);
    env.prompts().answerFolder(QString());
    EXPECT_EQ(platform::prompts().message(Icon::Question, "t", "Go on?", Buttons::YesNo), Answer::No);
    platform::prompts().message(Icon::Information, "t", "Done."); // needs no answer
    EXPECT_EQ(platform::prompts().browseForFolder("t"), QString());
}

TEST(TestSupport, AModalWindowThatNeverComesFailsWithinTheLimit)
{
    EXPECT_NONFATAL_FAILURE(
        {
            testenv::onNextModal([](QWidget*) {}, 50ms);
            pumpFor(300ms);
        },
        "no modal QWidget came within 50 ms");
}

TEST(TestSupport, AModalWindowOfAnotherTypeIsClosedWhenTheLimitEnds)
{
    QDialog other;
    bool acted = false;
    testenv::onNextModal<QDialog>([&](QDialog* d) {
        // A wait for a type this dialog is not: it times out and closes it.
        EXPECT_NONFATAL_FAILURE(
            {
                testenv::onNextModal<QMessageBox>([](QMessageBox*) {}, 50ms);
                pumpFor(300ms);
            },
            "no modal QMessageBox came");
        acted = !d->isVisible();
    });
    other.exec();
    EXPECT_TRUE(acted);
}

TEST(TestSupport, AWaitStillPendingWhenTheTestEndsFailsIt)
{
    EXPECT_NONFATAL_FAILURE(
        {
            testenv::TestEnv env;
            testenv::onNextModal([](QWidget*) {});
        },
        "the test waited for a modal QWidget that never came");
}

} // namespace
