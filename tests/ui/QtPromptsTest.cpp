/*
 * Exercises QtPrompts, the prompts shown through Qt: message boxes, the file and folder pickers,
 * the conversion of name filters, starting a program and the wait cursor. Each prompt call blocks
 * until its dialog closes, so every dialog test first arms onNextModal with a callback that
 * inspects the dialog, records what it saw into locals and closes it; the checks then run on those
 * locals after the call returns. The last test asks a box inside a command held by
 * platform::BusyGuard, with window-system input stamped before and after the box appears.
 */
#include "ui/QtPrompts.h"

#include "support/OnNextModal.h"
#include "support/TestEnv.h"
#include "support/WindowSystemInput.h"

#include "platform/MessagePump.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

using testenv::onNextModal;

// Sorted, so the comparison with BoxCase::texts does not depend on the order in which the style
// lays out the buttons.
QStringList buttonTexts(QMessageBox* box)
{
    QStringList r;
    for (QAbstractButton* b : box->buttons())
        r << b->text();
    r.sort();
    return r;
}

struct BoxCase {
    const char* name;
    Icon icon;
    Buttons buttons;
    QStringList texts; // sorted
    QString click; // text of the button to press; empty: press Esc
    Answer expected;
    // The QMessageBox icon expected for icon; the cases pair Exclamation with Warning.
    QMessageBox::Icon qtIcon;
};

class QtPromptsBox : public ::testing::TestWithParam<BoxCase> { };

TEST_P(QtPromptsBox, ShowsTheBoxOverTheActiveWindowAndReturnsTheAnswer)
{
    const BoxCase& c = GetParam();
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("owner"));
    owner.show();
    // The owner is made active and the events processed before the box is built, because the test
    // expects the box's parent to be this window.
    QApplication::setActiveWindow(&owner);
    QApplication::processEvents();

    QString title, text;
    QStringList texts;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QString defaultText;
    onNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        texts = buttonTexts(box);
        icon = box->icon();
        parent = box->parentWidget();
        if (box->defaultButton())
            defaultText = box->defaultButton()->text();
        // An empty click stands for Esc, pressed through the box's escape button: the cases expect
        // Ok for a lone OK, No for YesNo and Cancel for YesNoCancel.
        if (c.click.isEmpty()) {
            box->escapeButton()->click();
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text() == c.click)
                b->click();
    });
    ui::QtPrompts prompts;
    const Answer a
        = prompts.message(c.icon, QStringLiteral("提醒"), QStringLiteral("第一行\n第二行"), c.buttons);

    EXPECT_EQ(a, c.expected);
    EXPECT_EQ(title, QStringLiteral("提醒"));
    EXPECT_EQ(text, QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(icon, c.qtIcon);
    EXPECT_EQ(parent, &owner);
    // With one button that button is the default; otherwise 是 when present, else 确定. OkCancel thus
    // expects 确定 and YesNoCancel expects 是.
    EXPECT_EQ(defaultText,
        c.texts.size() == 1
            ? c.texts.front()
            : (c.texts.contains(QStringLiteral("是")) ? QStringLiteral("是") : QStringLiteral("确定")));
}

// Takes the list by value and returns it sorted, in the same order buttonTexts produces.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

INSTANTIATE_TEST_SUITE_P(Boxes, QtPromptsBox,
    ::testing::Values(BoxCase { "OkInformation", Icon::Information, Buttons::Ok, { QStringLiteral("确定") },
                          QStringLiteral("确定"), Answer::Ok, QMessageBox::Information },
        BoxCase { "OkNoIconEsc", Icon::None, Buttons::Ok, { QStringLiteral("确定") }, QString(), Answer::Ok,
            QMessageBox::NoIcon },
        BoxCase { "OkCancelCancel", Icon::Information, Buttons::OkCancel,
            sorted({ QStringLiteral("确定"), QStringLiteral("取消") }), QStringLiteral("取消"),
            Answer::Cancel, QMessageBox::Information },
        BoxCase { "YesNoYes", Icon::None, Buttons::YesNo,
            sorted({ QStringLiteral("是"), QStringLiteral("否") }), QStringLiteral("是"), Answer::Yes,
            QMessageBox::NoIcon },
        BoxCase { "YesNoEscIsNo", Icon::Question, Buttons::YesNo,
            sorted({ QStringLiteral("是"), QStringLiteral("否") }), QString(), Answer::No,
            QMessageBox::Question },
        BoxCase { "YesNoCancelNo", Icon::Exclamation, Buttons::YesNoCancel,
            sorted({ QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消") }),
            QStringLiteral("否"), Answer::No, QMessageBox::Warning },
        BoxCase { "YesNoCancelEscIsCancel", Icon::Critical, Buttons::YesNoCancel,
            sorted({ QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消") }), QString(),
            Answer::Cancel, QMessageBox::Critical }),
    [](const ::testing::TestParamInfo<BoxCase>& i) { return std::string(i.param.name); });

// Two setWaitCursor(true) calls need two setWaitCursor(false) calls: after the first false the
// override is still set, and after the second it is gone. While the box is up the override shape
// is the arrow; after the box the hourglass is back.
TEST(QtPrompts, BoxShowsTheArrowOverTheHourglassAndRestoresIt)
{
    ui::QtPrompts prompts;
    prompts.setWaitCursor(true);
    prompts.setWaitCursor(true);
    Qt::CursorShape during = Qt::BlankCursor;
    onNextModal([&](QWidget* w) {
        during = QApplication::overrideCursor()->shape();
        // Clicking Ok closes the box and lets message return.
        static_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    prompts.message(Icon::None, QStringLiteral("t"), QStringLiteral("x"), Buttons::Ok);
    EXPECT_EQ(during, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    prompts.setWaitCursor(false);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    prompts.setWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// With an empty start folder the picker opens in env.appFolder(), and the filter string
// label|*.a;*.b|... becomes one Qt filter per label, with its patterns separated by spaces.
TEST(QtPrompts, OpenFilesStartsInTheApplicationFolderAndReturnsTheChosenFiles)
{
    testenv::TestEnv env;
    testenv::writeBytes(env.path("a.TIF"), "x");
    testenv::writeBytes(env.path("b.jpg"), "x");
    QString dir, title;
    QStringList filters;
    onNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        dir = dlg->directory().absolutePath();
        title = dlg->windowTitle();
        filters = dlg->nameFilters();
        // fileNameEdit is the object name of the file name field in Qt's widget-based file dialog;
        // two quoted names in it select both files at once.
        auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("\"a.TIF\" \"b.jpg\""));
        static_cast<QDialog*>(dlg)->accept();
    });
    ui::QtPrompts prompts;
    const QStringList files = prompts.openFiles(QStringLiteral("打开图像文件"),
        QStringLiteral("所有支持的图像格式|*.tif;*.jpg|TIFF 图像|*.tif"), QString(), true);
    EXPECT_EQ(dir, env.appFolder());
    EXPECT_EQ(title, QStringLiteral("打开图像文件"));
    EXPECT_EQ(filters,
        (QStringList {
            QStringLiteral("所有支持的图像格式 (*.tif *.jpg)"), QStringLiteral("TIFF 图像 (*.tif)") }));
    EXPECT_EQ(sorted(files), (QStringList { env.path("a.TIF"), env.path("b.jpg") }));
}

// A rejected picker yields an empty list or an empty folder, and the folder picker's window title
// is the text given to browseForFolder.
TEST(QtPrompts, CancelledPickersReturnNothing)
{
    testenv::TestEnv env;
    ui::QtPrompts prompts;
    onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_TRUE(prompts.openFiles(QStringLiteral("t"), QString(), env.appFolder(), false).isEmpty());
    QString title;
    onNextModal([&](QWidget* w) {
        title = w->windowTitle();
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_TRUE(prompts.browseForFolder(QStringLiteral("请选择要生成档案包的文件夹")).isEmpty());
    EXPECT_EQ(title, QStringLiteral("请选择要生成档案包的文件夹"));
}

TEST(QtPrompts, BrowseForFolderReturnsTheChosenFolder)
{
    testenv::TestEnv env;
    QDir().mkpath(env.path("pick"));
    // The callback points the dialog at the app folder and selects the folder by its full path
    // before accepting.
    onNextModal([&](QWidget* w) {
        auto* dlg = static_cast<QFileDialog*>(w);
        dlg->setDirectory(env.appFolder());
        dlg->selectFile(env.path("pick"));
        static_cast<QDialog*>(dlg)->accept();
    });
    ui::QtPrompts prompts;
    EXPECT_EQ(prompts.browseForFolder(QStringLiteral("t")), env.path("pick"));
}

// Filters already in Qt's form are kept, ;; separates several of them, the | form is converted
// with the patterns' case kept, and an empty string gives no filters.
TEST(QtPrompts, NameFiltersKeepQtFormAndConvertWindowsForm)
{
    EXPECT_EQ(ui::QtPrompts::nameFilters(QStringLiteral("应用程序 (*)")),
        QStringList { QStringLiteral("应用程序 (*)") });
    EXPECT_EQ(ui::QtPrompts::nameFilters(QStringLiteral("A (*.a);;B (*.b)")),
        (QStringList { QStringLiteral("A (*.a)"), QStringLiteral("B (*.b)") }));
    EXPECT_EQ(ui::QtPrompts::nameFilters(QStringLiteral("所有|*.bmp;*.PNG")),
        QStringList { QStringLiteral("所有 (*.bmp *.PNG)") });
    EXPECT_TRUE(ui::QtPrompts::nameFilters(QString()).isEmpty());
}

TEST(QtPrompts, StartProgramReportsWhetherTheProgramStarted)
{
    ui::QtPrompts prompts;
    // True once /bin/true starts, with an argument that holds a space; false for a program path
    // that does not exist.
    EXPECT_TRUE(prompts.startProgram(QStringLiteral("/bin/true"), { QStringLiteral("a b") }));
    EXPECT_FALSE(prompts.startProgram(QStringLiteral("/nonexistent/program"), {}));
}

// A box that a running command asks takes its answer, but only what the
// operator does once it is up: an Esc typed ahead during the command and
// handed over after the box came answers nothing; the click made then does.
TEST(QtPromptsInACommand, TheBoxTakesOnlyWhatIsDoneOnceItIsUp)
{
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    QApplication::processEvents();
    ui::QtPrompts prompts;
    // A box that takes nothing is closed in the end (answering 否), so the
    // test fails instead of waiting for ever.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { testenv::closeActiveModal(); });
    stuck.start(10000);
    // Holds the command for the whole test; busy() is still true at the end, which shows the box
    // did not end the command.
    platform::BusyGuard command;
    // Taken before the box exists, so the Esc posted later carries a stamp from before the box
    // came up.
    const int typedAhead = testenv::madeNow();
    bool stillUp = false;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        testenv::postWindowSystemKey(box, Qt::Key_Escape, QString(), typedAhead);
        // The posted Esc is processed now, while the box is up, so stillUp tells whether the Esc
        // was taken.
        QApplication::processEvents();
        stillUp = box->isVisible();
        // Starts from the first button and switches to 是 when present, so the click has a target
        // even if no button has that text.
        QAbstractButton* yes = box->buttons().front();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("是"))
                yes = b;
        // Both the press and the release are stamped after the box came up, so this click counts.
        const int press = testenv::madeNow();
        testenv::windowSystemClick(yes, press, testenv::madeNow());
    });
    const Answer a = prompts.message(
        Icon::None, QStringLiteral("删除页"), QStringLiteral("确认删除当前选定的页?"), Buttons::YesNo);
    EXPECT_TRUE(stillUp) << "the Esc typed ahead answered the box";
    EXPECT_EQ(a, Answer::Yes) << "the click made on the box was not taken";
    EXPECT_TRUE(platform::BusyGuard::busy()) << "the command goes on after the box";
}

} // namespace
