/*
 * Checks that with no prompts installed, each prompt that asks the operator something ends the
 * program with a message naming what was asked. The wait pointer and the beep go through without
 * stopping. The death cases form one parameterized suite: each row holds a case name, the call to
 * make and a regular expression that the dying output must match.
 */
#include "platform/Prompts.h"

#include "support/CaseName.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using platform::Buttons;
using platform::Icon;

// An entry point that installs no prompts (a bench, a fuzz target, a tool)
// must not get answers no one gave: it stops and says what was asked.
struct UnansweredCase {
    const char* what;
    std::function<void()> ask;
    const char* said;
};

class PromptsNotInstalled : public ::testing::TestWithParam<UnansweredCase> { };

TEST_P(PromptsNotInstalled, StopTheProgramAndSayWhatWasAsked)
{
    // The threadsafe style runs the death check in a freshly started copy of the test binary
    // rather than a fork of this process, so the child begins from clean state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Clearing first makes sure that no prompts installed by an earlier test answer the call.
    platform::setPrompts(nullptr);
    // In each row's expectation, the .* spans whatever text lies between the fixed opening and the
    // description of the call.
    EXPECT_DEATH(GetParam().ask(), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(Asks, PromptsNotInstalled,
    ::testing::Values(
        UnansweredCase { "a question",
            [] { platform::prompts().message(Icon::Question, "Title", "Delete it?", Buttons::YesNo); },
            "No prompts are installed.*a message box was asked for: Title: Delete it" },
        UnansweredCase { "a plain box",
            [] { platform::prompts().message(Icon::Critical, "Title", "Failed."); },
            "No prompts are installed.*a message box was asked for: Title: Failed" },
        UnansweredCase { "the folder picker", [] { platform::prompts().browseForFolder("Where"); },
            "No prompts are installed.*the folder picker was asked for: Where" },
        UnansweredCase { "the file picker",
            [] { platform::prompts().openFiles("Which", "*.tif", "/", false); },
            "No prompts are installed.*the file picker was asked for: Which" },
        UnansweredCase { "a program start", [] { platform::prompts().startProgram("/bin/editor", {}); },
            "No prompts are installed.*a program start was asked for: /bin/editor" }),
    testenv::rowsNamedBy(&UnansweredCase::what));

TEST(PromptsNotInstalled, TheWaitPointerAndTheBeepAskNothing)
{
    platform::setPrompts(nullptr);
    {
        // The inner scope ends the WaitCursor before SUCCEED, so its teardown runs with no prompts
        // installed as well.
        platform::WaitCursor wait;
        platform::prompts().beep();
    }
    SUCCEED();
}

} // namespace
