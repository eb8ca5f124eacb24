// The commands of the quality-check window: on their own, one at a time, a
// failure that escapes one is logged under its routine and told in its box,
// and a button's click runs the same command by name; in the window, the
// keys and clicks that come in while a command runs are dropped.
#include "quality/ImageProcessCommands.h"

#include "QualityTestSupport.h"
#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using platform::Icon;
using quality::ImageProcessCommands;
using qualitytest::QualityWindowTest;

struct EscapeCase {
    const char* name;
    std::function<void()> body;
    const char* description;
};

class EscapingFailure : public ::testing::TestWithParam<EscapeCase> {
protected:
    testenv::TestEnv env;
};

TEST_P(EscapingFailure, IsLoggedAndToldOnce)
{
    ImageProcessCommands commands;
    commands.run(ImageProcessCommands::trap(QStringLiteral("btnNextPage_Click"), QStringLiteral("翻页")),
        GetParam().body);
    const QString description = QString::fromUtf8(GetParam().description);
    const auto m = env.prompts().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].icon, Icon::Critical);
    EXPECT_EQ(m[0].title, QStringLiteral("错误"));
    EXPECT_EQ(m[0].text, QStringLiteral("翻页时出错,错误：") + description);
    EXPECT_TRUE(testenv::logText(env).contains(
        QStringLiteral("frmImageProcess-btnNextPage_Click Err:") + description));
    EXPECT_FALSE(commands.busy()) << "the window takes the next command";
}

INSTANTIATE_TEST_SUITE_P(Throws, EscapingFailure,
    ::testing::Values(EscapeCase { "RuntimeErrorWithItsText",
                          [] { throw std::runtime_error("页文件不可读"); }, "页文件不可读" },
        EscapeCase { "BadAlloc", [] { throw std::bad_alloc(); }, "std::bad_alloc" },
        EscapeCase { "NoStdException", [] { throw 7; }, "未知错误" }),
    testenv::rowsNamedBy(&EscapeCase::name));

TEST(ImageProcessCommands, ABoxOfItsOwnCarriesItsTexts)
{
    testenv::TestEnv env;
    ImageProcessCommands commands;
    commands.run(ImageProcessCommands::box(Icon::None, QStringLiteral("标题"),
                     QStringLiteral("旋转图像时失败 [错误-"), QStringLiteral("]")),
        [] { throw std::runtime_error("坏"); });
    const auto m = env.prompts().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].icon, Icon::None);
    EXPECT_EQ(m[0].title, QStringLiteral("标题"));
    EXPECT_EQ(m[0].text, QStringLiteral("旋转图像时失败 [错误-坏]"));
    EXPECT_TRUE(testenv::logText(env).isEmpty()) << "a box of its own logs nothing";
}

TEST(ImageProcessCommands, ACommandInsideACommandIsRefused)
{
    testenv::TestEnv env;
    ImageProcessCommands commands;
    int inner = 0;
    bool busyInside = false;
    const ui::CommandTrap trap = ImageProcessCommands::trap(QStringLiteral("r"), QStringLiteral("w"));
    commands.run(trap, [&] {
        busyInside = commands.busy();
        commands.run(trap, [&] { ++inner; });
    });
    EXPECT_TRUE(busyInside);
    EXPECT_EQ(inner, 0);
    commands.run(trap, [&] { ++inner; });
    EXPECT_EQ(inner, 1) << "the next command runs once the first has ended";
}

TEST(ImageProcessCommands, AClickByNameRunsTheButtonsCommandWhateverItsState)
{
    testenv::TestEnv env;
    ImageProcessCommands commands;
    QPushButton b;
    b.setObjectName(QStringLiteral("btnLeft90"));
    b.setEnabled(false);
    int clicks = 0;
    commands.bind(
        &b, ImageProcessCommands::trap(QStringLiteral("r"), QStringLiteral("w")), [&] { ++clicks; });
    EXPECT_TRUE(commands.click(QStringLiteral("btnLeft90")));
    EXPECT_EQ(clicks, 1);
    b.setEnabled(true);
    b.click();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(commands.click(QStringLiteral("btnRight90"))) << "no button of that name";
    EXPECT_EQ(clicks, 2);
}

// ---- Input that comes in while a command runs ---------------------------------

// Keys the operator presses while a command runs are waiting when it ends:
// they are dropped, not run one after another.
struct LateKeysCase {
    const char* name;
    std::vector<std::pair<int, const char*>> keys; // pressed while the turn runs
};

class LateKeys : public QualityWindowTest, public ::testing::WithParamInterface<LateKeysCase> { };

TEST_P(LateKeys, AreDroppedAfterTheCommand)
{
    open(3, 8);
    tabTo("btnCancle");
    QWidget* focus = QApplication::focusWidget();
    for (const auto& [code, text] : GetParam().keys) {
        QCoreApplication::postEvent(
            focus, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString::fromLatin1(text)));
        QCoreApplication::postEvent(
            focus, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, QString::fromLatin1(text)));
    }
    imaging::ImageControl once;
    once.load(pageFile(QStringLiteral("P1")));
    once.rotate(90);
    key(Qt::Key_Q, QStringLiteral("q"));
    QApplication::processEvents();
    EXPECT_EQ(viewImage(), imaging::toQImage(once.handle()).convertToFormat(QImage::Format_RGB32))
        << "one turn";
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：3"));
    EXPECT_TRUE(messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, LateKeys,
    ::testing::Values(LateKeysCase { "TwoMoreTurns", { { Qt::Key_Q, "q" }, { Qt::Key_Q, "q" } } },
        LateKeysCase { "SaveDeleteAndItsAnswer",
            { { Qt::Key_F, "f" }, { Qt::Key_Delete, "" }, { Qt::Key_Return, "\r" } } }),
    testenv::rowsNamedBy(&LateKeysCase::name));

// A click on "删除" made while a batch runs is gone when the batch ends: no
// question comes for the page the batch left on screen.
TEST_F(QualityWindowTest, ClickDuringABatchIsDropped)
{
    open(4);
    click("opIPType(1)");
    auto* deleteButton = child<QPushButton>("btnDeletePage");
    testenv::onNextModal([deleteButton](QWidget* w) {
        testenv::clickOn(w, QStringLiteral("btnNoSelect"));
        testenv::toggleRow(w, QStringLiteral("lstPageCount"), 1);
        testenv::toggleRow(w, QStringLiteral("lstPageCount"), 2);
        testenv::clickOn(w, QStringLiteral("btnOK"));
        // Pressed once the page dialog has gone, while the pages are worked on.
        const QPointF at = QRectF(deleteButton->rect()).center();
        for (const QEvent::Type t : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease })
            QCoreApplication::postEvent(deleteButton,
                new QMouseEvent(t, at, deleteButton->mapToGlobal(at), Qt::LeftButton,
                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    });
    click("btnLeft90");
    QApplication::processEvents();
    EXPECT_EQ(shownFile(), QStringLiteral("P3.tif"));
    EXPECT_EQ(docList(), QStringLiteral("P1$P2$P3$P4$"));
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：4"));
    EXPECT_TRUE(messages().empty());
}

} // namespace
