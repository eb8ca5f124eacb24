// The viewer's split, merge and outside editor, driven through their dialogs.
#include "viewer/ImageView.h"

#include "ViewerTestDocument.h"
#include "imaging/TestPages.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/PageListFiles.h"
#include "ui/QtPrompts.h"
#include "viewer/PageView.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

using viewer::ImageView;
using namespace viewertest;
using namespace testenv;

namespace {

// Each test starts from a five-page "D1" shown at page 3 in the default view mode.
class SplitMergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        openBatch(env);
        makeDocument(QStringLiteral("D1"), 5);
        view = std::make_unique<ImageView>();
        view->resize(1200, 800);
        view->show();
        view->Refresh();
        view->LoadImage(QStringLiteral("D1"), 3);
    }
    QString folder() const { return mdlGlobal::CurrentBatchPath + QStringLiteral("/D1"); }
    QString file(const QString& name) const { return folder() + "/" + name + ".tif"; }
    QStringList listed() const { return testenv::listedPages(folder()); }
    QStringList pageFiles() const { return testenv::pageFileNames(folder()); }
    void expectNoOrphan() const
    {
        QStringList l = listed();
        l.sort();
        EXPECT_EQ(pageFiles(), l);
    }
    // A file that does not load gives no rows, so a missing piece fails the comparison instead of
    // reading an empty handle.
    std::vector<std::string> rowsOfFile(const QString& name) const
    {
        imaging::ImageControl c;
        c.load(file(name));
        return c.hasImage() ? testpages::rowsOf(c.handle()) : std::vector<std::string>();
    }
    static std::vector<std::string> drawn(int n)
    {
        return testpages::rowsOf(imaging::fromQImage(drawnPage(n, 1)));
    }
    // Only view 0 is read, and the tests keep to a single view.
    std::vector<std::string> onScreen() const
    {
        return testpages::rowsOf(view->ImgView(0)->control().handle());
    }
    std::vector<platform::PromptCall> boxes() { return env.prompts().messages(); }

    // The dialog is modal, so the handler has to be registered before IO_SplitPage, which only
    // returns after btnOK closes the dialog.
    void split(const char* option, const QString& pieces)
    {
        testenv::onNextModal([=](QWidget* w) {
            clickOn(w, QString::fromLatin1(option));
            typeInto(w, QStringLiteral("txtSplitNum"), pieces);
            clickOn(w, QStringLiteral("btnOK"));
        });
        view->IO_SplitPage();
    }
    // The option picks the direction, and the button picks the previous or the next page as the
    // partner.
    void merge(const char* option, const char* button)
    {
        testenv::onNextModal([=](QWidget* w) {
            clickOn(w, QString::fromLatin1(option));
            clickOn(w, QString::fromLatin1(button));
        });
        view->IO_MergePage();
    }

    testenv::TestEnv env;
    std::unique_ptr<ImageView> view;
};

// ---- Split -------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    int page;
    // The option is the name of the radio button to click. The tests pair optSplitType(0) with
    // bands and optSplitType(1) with strips.
    const char* option;
    int pieces;
    // When true, the pieces are stacked top to bottom; when false, each row is joined left to
    // right across the pieces.
    bool bands;
};

class SplitThePage : public SplitMergeTest, public ::testing::WithParamInterface<SplitCase> { };

TEST_P(SplitThePage, ReplacesItByItsPiecesInOrder)
{
    const SplitCase& c = GetParam();
    view->SelectPage(c.page);
    // An unsaved change on screen goes into the pieces.
    view->Rotate(180);
    const auto page = onScreen();
    split(c.option, QString::number(c.pieces));
    const QStringList l = listed();
    // The page is replaced by its pieces. For example, splitting page 5 into three bands leaves
    // seven pages.
    ASSERT_EQ(l.size(), 5 - 1 + c.pieces);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("P%1").arg(c.page))));
    expectNoOrphan();
    std::vector<std::string> joined;
    for (int k = 0; k < c.pieces; ++k) {
        // The pieces sit in the list at positions page to page+pieces-1. Splitting page 3 into two
        // strips puts them at l[2] and l[3].
        const auto rows = rowsOfFile(l[c.page - 1 + k]);
        if (c.bands) {
            joined.insert(joined.end(), rows.begin(), rows.end());
        } else {
            joined.resize(rows.size());
            for (std::size_t y = 0; y < rows.size(); ++y)
                joined[y] += rows[y];
        }
    }
    EXPECT_EQ(joined, page);
    EXPECT_EQ(view->SelectedPageNum(), c.page);
    EXPECT_EQ(onScreen(), rowsOfFile(l[c.page - 1])) << "the first piece is on screen";
    EXPECT_TRUE(boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Pages, SplitThePage,
    ::testing::Values(SplitCase { "MiddleIntoTwoStrips", 3, "optSplitType(1)", 2, false },
        SplitCase { "LastIntoThreeBands", 5, "optSplitType(0)", 3, true },
        SplitCase { "FirstIntoSevenBands", 1, "optSplitType(0)", 7, true },
        SplitCase { "OnePieceIsANewPage", 2, "optSplitType(0)", 1, true }),
    testenv::rowsNamedBy(&SplitCase::name));

TEST_F(SplitMergeTest, ASplitIntoNoPiecesChangesNoPage)
{
    const QStringList before = listed();
    // A count of 0 leaves the list as it was and shows no box.
    split("optSplitType(0)", QStringLiteral("0"));
    EXPECT_EQ(listed(), before);
    expectNoOrphan();
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SplitMergeTest, ACancelledSplitChangesNothing)
{
    const QStringList before = listed();
    // The cancel button is named btnCancle.
    testenv::onNextModal([](QWidget* w) { clickOn(w, QStringLiteral("btnCancle")); });
    view->IO_SplitPage();
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(pageFiles().size(), 5);
}

TEST_F(SplitMergeTest, ASplitWhosePieceCannotBeWrittenKeepsThePage)
{
    const QStringList before = listed();
    testenv::onNextModal([](QWidget* w) {
        typeInto(w, QStringLiteral("txtSplitNum"), QStringLiteral("3"));
        // The fault is injected only after the count is typed, so that only the split's own writes
        // are hit. No piece file may be left behind.
        platform::fs::injectFault(platform::fs::Op::Write, 2);
        clickOn(w, QStringLiteral("btnOK"));
    });
    view->IO_SplitPage();
    platform::fs::clearFaults();
    EXPECT_EQ(listed(), before);
    expectNoOrphan();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("分割页时出错,错误：")));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("错误"));
}

// ---- Merge -------------------------------------------------------------------------

TEST_F(SplitMergeTest, MergeWithThePreviousPageUpDown)
{
    // Page 3 is merged with page 2 into one new file at position 2, with page 2 above page 3. Both
    // old files are removed.
    merge("optType(0)", "btnOpPre");
    const QStringList l = listed();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], "P1");
    EXPECT_EQ(l.mid(2), (QStringList { "P4", "P5" }));
    EXPECT_FALSE(QFileInfo::exists(file("P2")));
    EXPECT_FALSE(QFileInfo::exists(file("P3")));
    expectNoOrphan();
    std::vector<std::string> expected = drawn(2);
    const auto third = drawn(3);
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_EQ(rowsOfFile(l[1]), expected);
    EXPECT_EQ(view->SelectedPageNum(), 2);
    EXPECT_EQ(onScreen(), expected);
}

TEST_F(SplitMergeTest, MergeWithTheNextPageLeftRightKeepsTheCorrectionOnScreen)
{
    view->Rotate(180);
    const auto page = onScreen();
    // The rotated page 3 goes on the left and drawn page 4 on the right. The rows must be equal in
    // number, and row y is page[y] followed by next[y].
    merge("optType(1)", "btnOpNext");
    const QStringList l = listed();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l.mid(0, 2), (QStringList { "P1", "P2" }));
    EXPECT_EQ(l[3], "P5");
    const auto merged = rowsOfFile(l[2]);
    const auto next = drawn(4);
    ASSERT_EQ(merged.size(), page.size());
    for (std::size_t y = 0; y < merged.size(); ++y)
        EXPECT_EQ(merged[y], page[y] + next[y]) << "row " << y;
    EXPECT_EQ(view->SelectedPageNum(), 3);
    expectNoOrphan();
}

TEST_F(SplitMergeTest, AOnePageDocumentCannotMerge)
{
    // The one-page document D2 triggers an information box, not an error.
    makeDocument(QStringLiteral("D2"), 1);
    view->LoadImage(QStringLiteral("D2"));
    view->IO_MergePage();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("只有一页，不能合并！"));
    EXPECT_EQ(boxes()[0].icon, platform::Icon::Information);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("提醒"));
}

TEST_F(SplitMergeTest, AMergeWhoseNeighbourWillNotLoadWritesNothing)
{
    // P4 holds bytes that do not decode, so a merge with the next page must fail before anything
    // is written.
    testenv::writeBytes(file("P4"), QByteArray("broken"));
    const QStringList before = listed();
    merge("optType(0)", "btnOpNext");
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(pageFiles().size(), 5);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("合并页失败，请退出重试！"));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("错误"));
}

TEST_F(SplitMergeTest, AMergedPageThatCannotBeSavedKeepsBothPages)
{
    const QStringList before = listed();
    testenv::onNextModal([](QWidget* w) {
        // The fault is set inside the dialog handler, so it hits only the save of the merged page.
        platform::fs::failAlways(platform::fs::Op::Write);
        clickOn(w, QStringLiteral("btnOpPre"));
    });
    view->IO_MergePage();
    platform::fs::clearFaults();
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(pageFiles().size(), 5);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes()[0].text, QStringLiteral("保存合并页时失败，请重试！"));
    // The views are reloaded from the files, so page 3 shows again as drawn page 3.
    EXPECT_EQ(onScreen(), drawn(3)) << "the views are reloaded from the files";
}

// ---- Outside editor ------------------------------------------------------------------

// Starts programs for real and records every box.
class RealStarts : public platform::ScriptedPrompts {
public:
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        // The base class records the call as a prompt of kind Program, and then the program is
        // really started.
        platform::ScriptedPrompts::startProgram(program, arguments);
        return real.startProgram(program, arguments);
    }
    ui::QtPrompts real;
};

TEST_F(SplitMergeTest, TheEditorGetsThePageFileAsItsOneArgument)
{
    // A document folder and an editor whose paths hold blanks and quotes.
    const QString odd = QStringLiteral("D \"q\" 'x'");
    QDir().mkpath(mdlGlobal::CurrentBatchPath + "/" + odd);
    QFile::copy(file("P1"), mdlGlobal::CurrentBatchPath + "/" + odd + "/P1.tif");
    testenv::writeBytes(mdlGlobal::CurrentBatchPath + "/" + odd + "/Doc.dat", "P1$");
    view->LoadImage(odd);
    const QString record = env.path(QStringLiteral("args.txt"));
    const QString editor = env.path(QStringLiteral("my \"editor\" 1.sh"));
    // The script writes each argument on its own line to a .part file and then renames it, so the
    // record file appears only once it is complete.
    testenv::writeBytes(editor,
        ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + ".part'\nmv '" + record
            + ".part' '" + record + "'\n")
            .toUtf8());
    QFile(editor).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RealStarts starts;
    // The prompts are swapped for the real starter and put back before the checks, so the wait
    // does not run with the test prompts missing.
    platform::setPrompts(&starts);
    EXPECT_TRUE(view->IO_ModifyPage(editor));
    // The wait is for up to 200 polls of 10 ms while the script runs on its own.
    for (int i = 0; i < 200 && !QFileInfo::exists(record); ++i)
        QThread::msleep(10);
    platform::setPrompts(&env.prompts());
    // The whole document path, with its blanks and quotes, must arrive as exactly one argument.
    EXPECT_EQ(
        QString::fromUtf8(testenv::readBytes(record)), mdlGlobal::CurrentBatchPath + "/" + odd + "/P1.tif\n");
    EXPECT_TRUE(starts.messages().empty());
}

TEST_F(SplitMergeTest, AMissingEditorGetsTheNotFoundBox)
{
    const QString plain = env.path(QStringLiteral("not-a-program.txt"));
    testenv::writeBytes(plain, "text");
    // A missing file, a plain text file without execute permission and an empty setting each
    // produce the same not-found box. The prompts are cleared between the three.
    for (const QString& exe : { env.path(QStringLiteral("missing.exe")), plain, QString() }) {
        env.prompts().clear();
        EXPECT_FALSE(view->IO_ModifyPage(exe));
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, QStringLiteral("调用PS编辑时出错！请检查电脑是否安装了Photoshop软件！"));
        EXPECT_EQ(boxes()[0].title, QStringLiteral("错误"));
        EXPECT_EQ(boxes()[0].icon, platform::Icon::Critical);
    }
}

// The program that is checked is the program that is started: a bare name
// is looked up on the search path (never in the working folder), any other
// path is started as the absolute path of the file checked.
struct EditorPathCase {
    const char* name;
    const char* setting; // ModifyPageExe as typed
    const char* started; // relative to the test folder; "" when nothing starts
};

class EditorPath : public SplitMergeTest, public ::testing::WithParamInterface<EditorPathCase> {
protected:
    // The only search path is bin and the working folder is work, so a bare name found only in
    // work shows whether the working folder is searched.
    void SetUp() override
    {
        SplitMergeTest::SetUp();
        for (const char* f : { "bin/tess-editor", "work/tess-here-only", "work/tools/edit.sh" }) {
            testenv::writeBytes(env.path(QLatin1String(f)), "#!/bin/sh\n");
            QFile(env.path(QLatin1String(f))).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(env.path(QStringLiteral("bin"))));
        oldFolder = QDir::currentPath();
        QDir::setCurrent(env.path(QStringLiteral("work")));
    }
    // The working folder and PATH are put back in the reverse order of SetUp.
    void TearDown() override
    {
        QDir::setCurrent(oldFolder);
        qputenv("PATH", oldPath);
        SplitMergeTest::TearDown();
    }
    QByteArray oldPath;
    QString oldFolder;
};

TEST_P(EditorPath, StartsTheFileItChecked)
{
    const EditorPathCase& c = GetParam();
    const bool starts = *c.started != '\0';
    EXPECT_EQ(view->IO_ModifyPage(QLatin1String(c.setting)), starts);
    // Only calls that start a program are counted. Message boxes are checked separately.
    QStringList programs;
    for (const auto& call : env.prompts().calls())
        if (call.kind == platform::PromptCall::Kind::Program)
            programs << call.text;
    if (starts) {
        EXPECT_EQ(programs, QStringList { env.path(QLatin1String(c.started)) });
        EXPECT_TRUE(boxes().empty());
    } else {
        EXPECT_TRUE(programs.isEmpty()) << programs.join(' ').toStdString();
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, QStringLiteral("调用PS编辑时出错！请检查电脑是否安装了Photoshop软件！"));
    }
}

// A bare name is looked up on PATH only. A path with a slash, including "./", is resolved from the
// working folder, so "./tess-here-only" starts work/tess-here-only.
INSTANTIATE_TEST_SUITE_P(Settings, EditorPath,
    ::testing::Values(EditorPathCase { "BareNameOnTheSearchPath", "tess-editor", "bin/tess-editor" },
        EditorPathCase { "BareNameOnlyInTheWorkingFolder", "tess-here-only", "" },
        EditorPathCase { "RelativePathFromTheWorkingFolder", "tools/edit.sh", "work/tools/edit.sh" },
        EditorPathCase { "DotSlashPath", "./tess-here-only", "work/tess-here-only" }),
    testenv::rowsNamedBy(&EditorPathCase::name));

TEST_F(SplitMergeTest, AFailedStartGetsItsBox)
{
    const QString editor = env.path(QStringLiteral("editor.sh"));
    testenv::writeBytes(editor, "#!/bin/sh\n");
    QFile(editor).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    // The program passes the checks but its start is reported as failed. The box then carries the
    // general error text without the Photoshop hint that a missing program gets.
    env.prompts().setProgramStarts(false);
    EXPECT_FALSE(view->IO_ModifyPage(editor));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("调用PS编辑时出错！")));
    EXPECT_FALSE(boxes()[0].text.contains(QStringLiteral("Photoshop")));
}

} // namespace
