// The recording Prompts that tests script: answers taken in order, every
// call kept, and what came unscripted marked.
#include "platform/ScriptedPrompts.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::PromptCall;
using platform::ScriptedPrompts;

TEST(ScriptedPrompts, BoxesTakeTheScriptedAnswersInOrderAndAreRecorded)
{
    ScriptedPrompts p;
    // Box answers are taken first in, first out: Yes goes to the first message and Cancel to the
    // second, whatever buttons each box shows.
    p.answer(Answer::Yes);
    p.answer(Answer::Cancel);
    // unusedAnswers counts the scripted answers not yet taken, which here is both.
    EXPECT_EQ(p.unusedAnswers(), 2);
    EXPECT_EQ(p.message(Icon::Question, "T1", "Delete?", Buttons::YesNo), Answer::Yes);
    EXPECT_EQ(p.message(Icon::Exclamation, "T2", "Save?", Buttons::YesNoCancel), Answer::Cancel);
    EXPECT_EQ(p.unusedAnswers(), 0);
    EXPECT_FALSE(p.hadUnexpected());
    // Calls are recorded in order, so index 1 is the second box, the Save? one.
    ASSERT_EQ(p.calls().size(), 2u);
    const PromptCall& c = p.calls()[1];
    EXPECT_EQ(c.kind, PromptCall::Kind::Message);
    EXPECT_EQ(c.icon, Icon::Exclamation);
    EXPECT_EQ(c.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(c.title, QStringLiteral("T2"));
    EXPECT_EQ(c.text, QStringLiteral("Save?"));
    EXPECT_FALSE(c.unexpected);
}

TEST(ScriptedPrompts, APlainBoxNeedsNoAnswer)
{
    ScriptedPrompts p;
    // A box with only Ok returns Ok without a scripted answer and is not marked unexpected, and
    // messages() still lists it.
    EXPECT_EQ(p.message(Icon::Information, "T", "Done.", Buttons::Ok), Answer::Ok);
    EXPECT_FALSE(p.hadUnexpected());
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_EQ(p.messages()[0].buttons, Buttons::Ok);
}

// Pairs a button set with the answer an unscripted question gets: No when the box has no Cancel,
// Cancel otherwise.
struct UnscriptedCase {
    const char* name;
    Buttons buttons;
    Answer answer;
};

class UnscriptedQuestion : public ::testing::TestWithParam<UnscriptedCase> { };

TEST_P(UnscriptedQuestion, IsAnsweredNoOrCancelAndMarked)
{
    ScriptedPrompts p;
    // No answer was scripted, so the result follows from the buttons and the call is flagged as
    // unexpected.
    EXPECT_EQ(p.message(Icon::Question, "T", "Sure?", GetParam().buttons), GetParam().answer);
    EXPECT_TRUE(p.hadUnexpected());
    ASSERT_EQ(p.calls().size(), 1u);
    EXPECT_TRUE(p.calls()[0].unexpected);
}

INSTANTIATE_TEST_SUITE_P(Buttons, UnscriptedQuestion,
    ::testing::Values(UnscriptedCase { "YesNo", Buttons::YesNo, Answer::No },
        UnscriptedCase { "YesNoCancel", Buttons::YesNoCancel, Answer::Cancel },
        UnscriptedCase { "OkCancel", Buttons::OkCancel, Answer::Cancel }),
    testenv::rowsNamedBy(&UnscriptedCase::name));

TEST(ScriptedPrompts, PickersTakeTheirOwnAnswersInOrderAndAnEmptyQueueIsUnexpected)
{
    ScriptedPrompts p;
    // Folder and file answers sit in queues of their own, apart from the box answers.
    p.answerFolder(QStringLiteral("/a"));
    p.answerFiles({ QStringLiteral("/x.tif"), QStringLiteral("/y.tif") });
    p.answer(Answer::Yes); // a box's answer is not a picker's
    EXPECT_EQ(p.browseForFolder("Where"), QStringLiteral("/a"));
    EXPECT_EQ(p.openFiles("Which", "*.tif", "/start", true),
        (QStringList { QStringLiteral("/x.tif"), QStringLiteral("/y.tif") }));
    EXPECT_FALSE(p.hadUnexpected());
    // The Yes meant for a box is still unused, because pickers never draw on the box queue.
    EXPECT_EQ(p.unusedAnswers(), 1);
    ASSERT_EQ(p.calls().size(), 2u);
    EXPECT_EQ(p.calls()[0].kind, PromptCall::Kind::Folder);
    EXPECT_EQ(p.calls()[0].title, QStringLiteral("Where"));
    EXPECT_EQ(p.calls()[1].kind, PromptCall::Kind::Files);
    // The file picker records its filter and start folder as arguments; the multi-select flag is
    // not among them.
    EXPECT_EQ(p.calls()[1].arguments, (QStringList { QStringLiteral("*.tif"), QStringLiteral("/start") }));

    // With its queue empty, each picker returns an empty result and flags that call as unexpected.
    EXPECT_EQ(p.browseForFolder("Again"), QString());
    EXPECT_TRUE(p.calls().back().unexpected);
    EXPECT_TRUE(p.openFiles("Again", "*", "/", false).isEmpty());
    EXPECT_TRUE(p.calls().back().unexpected);
    EXPECT_TRUE(p.messages().empty()) << "pickers are not message boxes";
}

TEST(ScriptedPrompts, ProgramStartsAndBeepsAreRecorded)
{
    ScriptedPrompts p;
    // startProgram returns true until setProgramStarts(false) and false after it; either way the
    // path is recorded in text and the arguments in arguments.
    EXPECT_TRUE(p.startProgram("/bin/editor", { QStringLiteral("/p.tif") }));
    p.setProgramStarts(false);
    EXPECT_FALSE(p.startProgram("/bin/other", {}));
    p.beep();
    ASSERT_EQ(p.calls().size(), 3u);
    EXPECT_EQ(p.calls()[0].kind, PromptCall::Kind::Program);
    EXPECT_EQ(p.calls()[0].text, QStringLiteral("/bin/editor"));
    EXPECT_EQ(p.calls()[0].arguments, QStringList { QStringLiteral("/p.tif") });
    EXPECT_EQ(p.calls()[2].kind, PromptCall::Kind::Beep);
    EXPECT_FALSE(p.hadUnexpected());
    EXPECT_TRUE(p.messages().empty());
}

TEST(ScriptedPrompts, TheWaitPointerNests)
{
    ScriptedPrompts p;
    // Each true deepens the wait depth and each false lessens it; none of these calls is recorded.
    p.setWaitCursor(true);
    p.setWaitCursor(true);
    EXPECT_EQ(p.waitDepth(), 2);
    p.setWaitCursor(false);
    EXPECT_EQ(p.waitDepth(), 1);
    EXPECT_TRUE(p.calls().empty());
}

TEST(ScriptedPrompts, ClearForgetsCallsAndAnswers)
{
    ScriptedPrompts p;
    p.answer(Answer::Yes);
    p.answerFolder(QStringLiteral("/a"));
    p.answerFiles({});
    // This unscripted question sets the unexpected mark, so the checks after clear show that clear
    // resets the mark as well as the calls and all three answer queues.
    p.message(Icon::Question, "T", "Unscripted?", Buttons::OkCancel);
    p.clear();
    EXPECT_TRUE(p.calls().empty());
    EXPECT_EQ(p.unusedAnswers(), 0);
    EXPECT_FALSE(p.hadUnexpected());
}

TEST(ScriptedPrompts, GoingAwayUninstallsItselfOnlyWhenInstalled)
{
    const platform::Prompts* gone = nullptr;
    {
        // other is never installed, so destroying it must leave installed in place; installed
        // itself is destroyed at the end of the block and must uninstall itself.
        auto other = std::make_unique<ScriptedPrompts>();
        ScriptedPrompts installed;
        platform::setPrompts(&installed);
        gone = &installed;
        other.reset();
        EXPECT_EQ(&platform::prompts(), &installed) << "another one going leaves it installed";
    }
    // Only the address is compared; gone is never dereferenced once the block has ended.
    EXPECT_NE(&platform::prompts(), gone) << "no prompts that are gone stay installed";
}

} // namespace
