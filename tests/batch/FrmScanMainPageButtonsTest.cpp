// The batch work window's four page buttons act on the page on screen of the
// shown document and rewrite its page list at once.
#include "BatchTestSupport.h"
#include "WorkWindowDriver.h"
#include "batch/FrmScanMain.h"
#include "platform/AppFolder.h"
#include "scan/FileDialogs.h"
#include "scan/ScanView.h"
#include "scan/frmInput.h"
#include "store/StoreTestDocument.h"
#include "support/CaseName.h"
#include "viewer/ViewerTestDocument.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

// One row for each of the four page buttons, all acting on page 2 of D1. `listAfter` is the list
// the row expects in Doc.dat after the click. `boxes` holds every message box the click shows, in
// order, and is empty when none is expected.
struct PageButtonCase {
    const char* name;
    const char* key;
    QStringList listAfter; // "Doc.dat" entries, "new" for the page made from the file
    QStringList boxes; // "title|text"
};

// Failure messages name the row, not its bytes.
void PrintTo(const PageButtonCase& row, std::ostream* os)
{
    *os << row.name;
}

// The window on batch b1 with a document D1 of three pages.
template <typename Row> class PageButtonsWindow : public ::testing::TestWithParam<Row> {
protected:
    // Every row starts from batch b1 holding one document, D1, with three pages, and from a start
    // folder reset for the file dialogs.
    void SetUp() override
    {
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 3);
        FileDialogs::resetStartFolder();
    }
    void TearDown() override { mdlGlobal::CurrentBatchPath.clear(); }

    // Opens the window and pages to page 2 of D1.
    ScanView* openOnPageTwo()
    {
        // The batch path is read before the window is built and written back afterwards. This way
        // OpenBatch opens b1 whatever the constructor left in `CurrentBatchPath`.
        const QString batch = mdlGlobal::CurrentBatchPath;
        window = std::make_unique<FrmScanMain>();
        mdlGlobal::CurrentBatchPath = batch;
        window->OpenBatch();
        window->show();
        auto* scan = window->findChild<ScanView*>();
        // PageDown goes from page 1 to page 2. The check is EXPECT rather than ASSERT because
        // gtest's ASSERT macros need a void function, and this one returns the view.
        QTest::keyClick(window.get(), Qt::Key_PageDown);
        EXPECT_EQ(scan->SelectedPageNum(), 2);
        return scan;
    }
    QAction* toolbarButton(const char* key) const
    {
        return window->findChild<QToolBar*>(QStringLiteral("tlMain"))
            ->findChild<QAction*>(QLatin1String(key));
    }

    testenv::TestEnv env;
    std::unique_ptr<FrmScanMain> window;
};

class FrmScanMainPageButtonsTest : public PageButtonsWindow<PageButtonCase> { };

TEST_P(FrmScanMainPageButtonsTest, ActsOnThePageOnScreen)
{
    const PageButtonCase& c = GetParam();
    const QString batch = mdlGlobal::CurrentBatchPath;
    const QString file = env.path(QStringLiteral("in/extra.tif"));
    QDir().mkpath(env.path(QStringLiteral("in")));
    // The file the *FromFile buttons read is a single drawn page.
    ASSERT_TRUE(viewertest::writePage(file, viewertest::drawnPage(5, 1)));
    ScanView* scan = openOnPageTwo();
    auto* toolbar = window->findChild<QToolBar*>(QStringLiteral("tlMain"));
    QAction* button = toolbarButton(c.key);
    ASSERT_TRUE(button->isEnabled());

    // Each answer is set up before the click, because the command asks during it. The *FromFile
    // rows get the file. Delete gets "Yes" to its question. Move types 1 into its dialog, which
    // puts page 2 before page 1, giving P2, P1, P3.
    const QString key = QLatin1String(c.key);
    if (key.endsWith(QLatin1String("FromFile")))
        env.prompts().answerFiles({ file });
    if (key == QLatin1String("DeletePage"))
        env.prompts().answer(platform::Answer::Yes);
    if (key == QLatin1String("MovePage")) {
        batchtest::onNextModal<frmInput>([](frmInput* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("移动页"));
            testenv::typeInto(d, QStringLiteral("txtInput"), QStringLiteral("1"));
            testenv::clickOn(d, "cmdOK");
        });
    }
    batchtest::clickToolbar(window.get(), c.key);

    QStringList boxes;
    // Each box the command showed is recorded as "title|text", so it can be compared with the
    // row's `boxes`.
    for (const auto& m : env.prompts().messages())
        boxes << m.title + QLatin1Char('|') + m.text;
    EXPECT_EQ(boxes, c.boxes);
    // Doc.dat is split on '$', and the empty piece after the trailing '$' is dropped. An entry is
    // kept only if it starts with "P" and has at most two characters. Any other entry, such as the
    // generated name of the added page, becomes "new". For example, three old pages and one added
    // page read as P1, P2, P3, new.
    QStringList list = QString::fromUtf8(testenv::readBytes(batch + QStringLiteral("/D1/Doc.dat")))
                           .split(QLatin1Char('$'), Qt::SkipEmptyParts);
    for (QString& entry : list) {
        if (!entry.startsWith(QLatin1String("P")) || entry.size() > 2)
            entry = QStringLiteral("new");
    }
    EXPECT_EQ(list, c.listAfter);
    // The view must count as many pages as the list, and the toolbar and button must be usable
    // again after the command.
    EXPECT_EQ(scan->PageCount(), c.listAfter.size());
    EXPECT_TRUE(toolbar->isEnabled());
    EXPECT_TRUE(button->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Buttons, FrmScanMainPageButtonsTest,
    ::testing::Values(
        PageButtonCase { "AppendFromFile", "AppendPageFromFile", { "P1", "P2", "P3", "new" }, {} },
        PageButtonCase { "InsertFromFile", "InsertPageFromFile", { "P1", "new", "P2", "P3" }, {} },
        PageButtonCase { "Move", "MovePage", { "P2", "P1", "P3" }, {} },
        PageButtonCase { "Delete", "DeletePage", { "P1", "P3" }, { "删除页|确认删除第【2】页?" } }),
    testenv::rowsNamedBy(&PageButtonCase::name));

// A file whose third page cannot be read: appending or inserting all its
// pages adds none of them, and the document stays as "Doc.dat" holds it.
struct BrokenFileCase {
    const char* name;
    const char* key;
    const char* failure; // the command's failure box, the last box shown
};

void PrintTo(const BrokenFileCase& row, std::ostream* os)
{
    *os << row.name;
}

class FrmScanMainBrokenFileTest : public PageButtonsWindow<BrokenFileCase> { };

TEST_P(FrmScanMainBrokenFileTest, AddsNoPageOfAFileThatFailsPartWay)
{
    const BrokenFileCase& c = GetParam();
    const QString batch = mdlGlobal::CurrentBatchPath;
    const QString file = env.path(QStringLiteral("in/five.tif"));
    QDir().mkpath(env.path(QStringLiteral("in")));
    // The file has five marked pages, and its third page is then made unreadable.
    ASSERT_TRUE(storetest::writeImageFile(file, storetest::markedPages({ 7, 8, 9, 10, 11 })));
    ASSERT_TRUE(storetest::breakTiffPage(file, 3));
    // The batch folder is snapshotted before the window opens, so any page file the failed command
    // leaves behind shows up as a difference.
    const QStringList before = batchtest::tree(batch);
    ScanView* scan = openOnPageTwo();
    env.prompts().answerFiles({ file });
    batchtest::clickToolbar(window.get(), c.key);

    // The failure box is the last message shown. It is asserted to exist before its fields are
    // read.
    const platform::PromptCall* failure = batchtest::lastMessage(env.prompts());
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->text, QString::fromUtf8(c.failure));
    EXPECT_EQ(failure->title, platform::appTitle());
    EXPECT_EQ(failure->icon, platform::Icon::Critical);
    EXPECT_EQ(batchtest::tree(batch), before) << "no new page file is left";
    // Doc.dat must be byte for byte what it was. The view, the selection and the page combo must
    // still show three pages with page 2 selected.
    EXPECT_EQ(testenv::readBytes(batch + QStringLiteral("/D1/Doc.dat")), QByteArray("P1$P2$P3$"));
    EXPECT_EQ(scan->PageCount(), 3);
    EXPECT_EQ(scan->SelectedPageNum(), 2);
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("cboPage"))->count(), 3);
}

INSTANTIATE_TEST_SUITE_P(Buttons, FrmScanMainBrokenFileTest,
    ::testing::Values(BrokenFileCase { "Append", "AppendPageFromFile", "追加页失败！" },
        BrokenFileCase { "Insert", "InsertPageFromFile", "插入页失败！" }),
    testenv::rowsNamedBy(&BrokenFileCase::name));

} // namespace
