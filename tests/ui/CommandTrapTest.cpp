// The trap at the top of a window command: what it logs, what it shows, and
// that the window is restored before the box asks anything.
#include "ui/CommandTrap.h"

#include "platform/MessagePump.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <QStringList>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using platform::Icon;

// What escapes the command body.
enum class Escape { Nothing, StdException, OtherType };

// One row of the parametrised trap test. An empty boxText means that no box is expected at all.
struct TrapCase {
    const char* what;
    Escape escape;
    bool showBox;
    bool boxDescribes;
    bool ended; // run's answer
    QStringList steps; // log, restore and box, in the order they ran
    QString logged;
    QString boxText;
};

// Lets GoogleTest name a failing row by its description instead of dumping the struct's bytes.
void PrintTo(const TrapCase& c, std::ostream* os)
{
    *os << c.what;
}

// Forwards to the test's recorder and notes each box as a step, with
// whether user input was being dropped while it asked.
class StepPrompts : public platform::Prompts {
public:
    StepPrompts(platform::Prompts& recorder, QStringList& steps)
        : m_recorder(recorder)
        , m_steps(steps)
    {
    }
    platform::Answer message(
        Icon icon, const QString& title, const QString& text, platform::Buttons buttons) override
    {
        // The step is recorded as "box while busy" when BusyGuard reports busy at the moment the
        // box asks. The busy-command test below expects a plain "box" at that moment.
        m_steps << (platform::BusyGuard::busy() ? QStringLiteral("box while busy") : QStringLiteral("box"));
        return m_recorder.message(icon, title, text, buttons);
    }
    QString browseForFolder(const QString& title) override { return m_recorder.browseForFolder(title); }
    QStringList openFiles(
        const QString& title, const QString& filter, const QString& startDir, bool multiSelect) override
    {
        return m_recorder.openFiles(title, filter, startDir, multiSelect);
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        return m_recorder.startProgram(program, arguments);
    }
    void beep() override { m_recorder.beep(); }
    void setWaitCursor(bool on) override { m_recorder.setWaitCursor(on); }

private:
    platform::Prompts& m_recorder;
    QStringList& m_steps;
};

class CommandTrapTest : public ::testing::TestWithParam<TrapCase> { };

TEST_P(CommandTrapTest, LogsRestoresAndTellsInThatOrder)
{
    const TrapCase& c = GetParam();
    testenv::TestEnv env;
    QStringList steps;
    StepPrompts prompts(env.prompts(), steps);
    // Installed after env, whose constructor set its own recorder. It is put back at the
    // setPrompts call below, before any ASSERT can leave the test early while the platform layer
    // still points at this stack object.
    platform::setPrompts(&prompts);

    // The box text is the prefix, the description and the suffix. For example, "修图失败 [错误-" +
    // "页文件不能读" + "]" gives the second row's text. With boxDescribes off, the description is
    // dropped, leaving "修图失败 [错误-]".
    ui::CommandTrap trap(Icon::Exclamation, QStringLiteral("修图失败 [错误-"), QStringLiteral("]"));
    trap.title = QStringLiteral("修图");
    trap.showBox = c.showBox;
    trap.boxDescribes = c.boxDescribes;
    QString logged;
    trap.log = [&](const QString& d) {
        steps << QStringLiteral("log");
        logged = QStringLiteral("Cmd-Err:") + d;
    };
    trap.restore = [&] { steps << QStringLiteral("restore"); };
    bool ran = false;
    // run answers true when the body ended normally and false when anything escaped it; the rows'
    // ended field checks this.
    const bool ended = trap.run([&] {
        ran = true;
        switch (c.escape) {
        case Escape::Nothing:
            return;
        case Escape::StdException:
            throw std::runtime_error("页文件不能读");
        case Escape::OtherType:
            // A non-std exception carries no message, so the rows expect a fixed unknown-failure
            // description in both the log and the box.
            throw 7;
        }
    });
    platform::setPrompts(&env.prompts());

    EXPECT_TRUE(ran);
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(logged, c.logged);
    const auto boxes = env.prompts().messages();
    if (c.boxText.isEmpty()) {
        EXPECT_TRUE(boxes.empty());
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, Icon::Exclamation);
        EXPECT_EQ(boxes[0].title, QStringLiteral("修图"));
        EXPECT_EQ(boxes[0].text, c.boxText);
    }
}

// Each row becomes its own test, named after its what text through rowsNamedBy.
INSTANTIATE_TEST_SUITE_P(Rows, CommandTrapTest,
    ::testing::Values(TrapCase { "a command that ends normally leaves no trace", Escape::Nothing, true, true,
                          true, {}, {}, {} },
        TrapCase { "a std exception is logged, the window restored, then told", Escape::StdException, true,
            true, false, { "log", "restore", "box" }, "Cmd-Err:页文件不能读",
            "修图失败 [错误-页文件不能读]" },
        TrapCase { "an exception of another type is an unknown failure", Escape::OtherType, true, true, false,
            { "log", "restore", "box" }, "Cmd-Err:未知错误", "修图失败 [错误-未知错误]" },
        TrapCase { "without a box it is logged and restored only", Escape::StdException, false, true, false,
            { "log", "restore" }, "Cmd-Err:页文件不能读", {} },
        TrapCase { "a box of the command's own text leaves the description to the log", Escape::StdException,
            true, false, false, { "log", "restore", "box" }, "Cmd-Err:页文件不能读", "修图失败 [错误-]" }),
    testenv::rowsNamedBy(&TrapCase::what));

// No log or restore is set here, so the box is the only step that can be recorded.
TEST(CommandTrap, ItsBoxTakesTheAnswerInsideABusyCommandAndTheGuardHoldsAgainAfterwards)
{
    testenv::TestEnv env;
    QStringList steps;
    StepPrompts prompts(env.prompts(), steps);
    platform::setPrompts(&prompts);
    {
        platform::BusyGuard busy;
        ui::CommandTrap trap(Icon::Critical, QStringLiteral("失败:"));
        trap.run([] { throw std::runtime_error("x"); });
        // The guard entered above must report busy again once run returns.
        EXPECT_TRUE(platform::BusyGuard::busy());
    }
    platform::setPrompts(&env.prompts());
    // A plain "box" and not "box while busy" shows that input was not being dropped while the box
    // asked, even inside the guard's scope.
    EXPECT_EQ(steps, QStringList { QStringLiteral("box") });
}

TEST(CommandTrap, ARecoveryStepThatFailsLetsTheOthersRun)
{
    testenv::TestEnv env;
    ui::CommandTrap trap(Icon::Critical, QStringLiteral("失败:"));
    // The log step throws, yet restore still runs and the box still shows "失败:x", which is the
    // prefix plus the body's message with no suffix.
    trap.log = [](const QString&) { throw std::runtime_error("log full"); };
    bool restored = false;
    trap.restore = [&] { restored = true; };
    EXPECT_FALSE(trap.run([] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(restored);
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("失败:x"));
}

} // namespace
