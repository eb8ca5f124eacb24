/*
 * Drives the scan commands (new document, append and insert) through a fixture that has a scripted
 * scan source, a workspace stub that records its calls, and a page handler that writes pages under
 * the batch folder. Each test loads pages with addPages or drawPage, sets the workspace's answers
 * and options, and runs a command on flow. It then checks the source's call list, the names in the
 * document's "Doc.dat" (docNames), the page files on disk (pageFiles), the events raised and the
 * boxes shown. Disk faults injected through platform::fs must be cleared after the command so that
 * later checks and teardown can write.
 */
#include "ScanFlowFixture.h"
#include "ScanTestPages.h"

#include "imaging/Corrections.h"
#include "imaging/PixImage.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "platform/MessagePump.h"
#include "support/CaseName.h"
#include "support/LogText.h"
#include "support/OnNextModal.h"
#include "ui/QtPrompts.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace scantest;
using platform::Icon;

// ---- The acquisition -------------------------------------------------------

TEST_F(ScanFlowTest, StartScanCallsTheSourceInItsOrder)
{
    addPages(2);
    workspace.showDlg = true;
    flow.setScanDuplex(1);
    source.setDuplexSupported(true);
    flow.setDocumentID(QStringLiteral("A7"));
    handler.setScanMode(ScanPageHandler::NewDocument);
    Document doc;
    doc.CreateDocument(QStringLiteral("A7"));
    handler.setTargetDocument(&doc);
    // Clears the source's calls so that only those made by StartScan are compared.
    source.clearCalls();

    ASSERT_TRUE(flow.StartScan());

    // The order is part of what is checked: settings are restored and capabilities set after open
    // and before acquire.
    EXPECT_EQ(source.calls(),
        (QStringList { QStringLiteral("setShowUI(true)"), QStringLiteral("open"),
            QStringLiteral("restoreStartSettings"), QStringLiteral("setCapability(24,1)"),
            QStringLiteral("setAcquisitionSettings(4,false)"), QStringLiteral("acquire"),
            QStringLiteral("optionsDialog") }));
    // The document folder is the ID lowercased: "A7" gives "a7" under the batch folder, and
    // ImageFullPath ends with a slash.
    EXPECT_TRUE(QDir(batch + QStringLiteral("/a7")).exists());
    EXPECT_EQ(flow.ImageFullPath(), batch + QStringLiteral("/a7/"));
    EXPECT_EQ(handler.ScanPageCount(), 2);
    EXPECT_EQ(doc.PageCount(), 2);

    // Every acquisition counts its pages from 0, and an unticked box turns
    // the driver dialog off whatever was set before.
    workspace.showDlg = false;
    // The connection's own flag is set to true, yet workspace.showDlg being false wins, so
    // setShowUI(false) comes first.
    connection.setShowScanUI(true);
    source.clearCalls();
    ASSERT_TRUE(flow.StartScan());
    EXPECT_EQ(source.calls().first(), QStringLiteral("setShowUI(false)"));
    // ScanPageCount is 2 again because it counts only this acquisition, while the document holds
    // the pages of both runs (2 + 2 = 4).
    EXPECT_EQ(handler.ScanPageCount(), 2);
    EXPECT_EQ(doc.PageCount(), 4);
}

struct ModelCase {
    const char* name;
    const char* label;
    bool extraCapabilities;
};

class ScanModelTest : public ScanFlowTest, public ::testing::WithParamInterface<ModelCase> { };

TEST_P(ScanModelTest, A9800LabelGetsThreeMoreCapabilities)
{
    // The label decides the three extra settings. In these cases every label containing "9800"
    // gets them (the model name, "98001" and the Chinese label), while "GT-980" and "" do not.
    workspace.label = QString::fromUtf8(GetParam().label);
    // Nothing mode handles no pages, so only the source's call sequence is compared.
    handler.setScanMode(ScanPageHandler::Nothing);
    source.clearCalls();
    ASSERT_TRUE(flow.StartScan());
    QStringList expected { QStringLiteral("setShowUI(false)"), QStringLiteral("open"),
        QStringLiteral("restoreStartSettings"), QStringLiteral("setCapability(24,0)") };
    // The three extra settings sit between setCapability(24,0) and setAcquisitionSettings.
    if (GetParam().extraCapabilities)
        expected << QStringLiteral("setCapability(11,200)") << QStringLiteral("setCapability(12,200)")
                 << QStringLiteral("setCapability(6,2)");
    expected << QStringLiteral("setAcquisitionSettings(4,false)") << QStringLiteral("acquire");
    EXPECT_EQ(source.calls(), expected);
}

INSTANTIATE_TEST_SUITE_P(Labels, ScanModelTest,
    ::testing::Values(ModelCase { "ModelName", "EPSON GT-9800F", true },
        ModelCase { "LongerNumber", "98001", true }, ModelCase { "ChineseLabel", "扫描仪9800", true },
        ModelCase { "ShorterNumber", "GT-980", false }, ModelCase { "Empty", "", false }),
    testenv::rowsNamedBy(&ModelCase::name));

TEST_F(ScanFlowTest, ARefusedDuplexIsLoggedAndTheStackStillScans)
{
    addPages(3);
    // The source refuses the capability, the refusal is logged with its type and value, and all
    // three pages are still scanned.
    source.setDuplexSupported(false);
    workspace.newDocumentId = QStringLiteral("D1");
    flow.setScanDuplex(1);
    EXPECT_TRUE(flow.ScanNewDocument());
    EXPECT_EQ(docNames(QStringLiteral("D1")).size(), 3);
    const QString log = testenv::logText(env);
    EXPECT_TRUE(log.contains(QStringLiteral("ScanView:SetTwain1CapOut-Err:")));
    EXPECT_TRUE(log.contains(QStringLiteral(" eType=24 value=1")));
}

TEST_F(ScanFlowTest, AFolderThatCannotBeCreatedEndsTheCommandBeforeTheStackIsFed)
{
    addPages(2);
    workspace.newDocumentId = QStringLiteral("F1");
    env.prompts().answer(platform::Answer::Ok);
    QDir().mkpath(env.path(QStringLiteral("Log"))); // the log line still gets written
    // From here every directory creation fails until the clearFaults call right after the command,
    // so the fault cannot touch the checks below.
    platform::fs::failAlways(platform::fs::Op::MakeDir);
    source.clearCalls();
    EXPECT_FALSE(flow.ScanNewDocument());
    platform::fs::clearFaults();
    // Neither open nor acquire was called. The command stops before it touches the source, keeps
    // no document ID, raises no event, and its last workspace call turns the preview off.
    EXPECT_FALSE(source.calls().contains(QStringLiteral("acquire")));
    EXPECT_FALSE(source.calls().contains(QStringLiteral("open")));
    EXPECT_EQ(flow.DocumentID(), QString());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(workspace.calls.last(), QStringLiteral("ShowPreview(0)"));
    EXPECT_TRUE(testenv::logText(env).contains(QStringLiteral("ScanNewDocument-Err:")));
}

TEST_F(ScanFlowTest, AScannerThatDoesNotOpenDeliversNoPage)
{
    addPages(2);
    // Open fails, so no page arrives: the "n1" folder gets no Doc.dat, no box is shown, and only
    // the log line tells of it.
    source.setOpenFails(true);
    workspace.newDocumentId = QStringLiteral("N1");
    EXPECT_FALSE(flow.ScanNewDocument());
    EXPECT_EQ(flow.DocumentID(), QString());
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(QFile::exists(batch + QStringLiteral("/n1/Doc.dat")));
    EXPECT_TRUE(testenv::logText(env).contains(QStringLiteral("StartScan-Err:")));
}

// ---- New document ----------------------------------------------------------

TEST_F(ScanFlowTest, ANewDocumentGetsEveryPageSavedNamedAndShown)
{
    addPages(4);
    workspace.newDocumentId = QStringLiteral("Doc42");
    EXPECT_TRUE(flow.ScanNewDocument());

    // docNames reads the names listed in Doc.dat, and pageFiles counts the files in the folder.
    // Both must be 4.
    const QStringList names = docNames(QStringLiteral("Doc42"));
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(pageFiles(QStringLiteral("Doc42")).size(), 4);
    for (const QString& n : names) {
        EXPECT_TRUE(n.startsWith(QLatin1Char('P')));
        EXPECT_TRUE(QFile::exists(mdlGlobal::GetPagePath(QStringLiteral("Doc42"), n)));
    }
    // The names are unique, because a set built from them has the same size.
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
    EXPECT_EQ(flow.DocumentID(), QStringLiteral("Doc42"));
    EXPECT_EQ(events, QStringList { QStringLiteral("ScanedNewDocumentEvent") });
    // The workspace calls come in this order: ask for the ID, clear, turn the preview on, refresh
    // the buttons, load page 0 of the new document, turn the preview off.
    EXPECT_EQ(workspace.calls,
        (QStringList { QStringLiteral("GetNewDocumentID"), QStringLiteral("ClearAll"),
            QStringLiteral("ShowPreview(1)"), QStringLiteral("RefreshScanButtons"),
            QStringLiteral("LoadImage(Doc42,0)"), QStringLiteral("ShowPreview(0)") }));
    EXPECT_EQ(source.calls().last(), QStringLiteral("close"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ScanFlowTest, ACancelledNumberChangesNothing)
{
    addPages(1);
    // An empty ID stands for a cancelled prompt. The previous ID "Old" stays, and the source is
    // never called.
    workspace.newDocumentId.clear();
    flow.setDocumentID(QStringLiteral("Old"));
    source.clearCalls();
    EXPECT_FALSE(flow.ScanNewDocument());
    EXPECT_EQ(flow.DocumentID(), QStringLiteral("Old"));
    EXPECT_TRUE(source.calls().isEmpty());
    EXPECT_EQ(workspace.calls, QStringList { QStringLiteral("GetNewDocumentID") });
}

TEST_F(ScanFlowTest, ANewDocumentWithoutPagesLeavesAnEmptyFolderAndNoEvent)
{
    // With no pages added, the folder "empty" (the ID lowercased) is made but stays empty, no ID
    // is kept and no page is loaded.
    workspace.newDocumentId = QStringLiteral("Empty");
    EXPECT_FALSE(flow.ScanNewDocument());
    EXPECT_EQ(flow.DocumentID(), QString());
    EXPECT_TRUE(QDir(batch + QStringLiteral("/empty")).exists());
    EXPECT_TRUE(QDir(batch + QStringLiteral("/empty")).isEmpty());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(workspace.calls.join(QLatin1Char(' ')).contains(QStringLiteral("LoadImage")));
}

TEST_F(ScanFlowTest, AFailedDocDatSaveIsToldAndRaisesNoEvent)
{
    addPages(2);
    workspace.newDocumentId = QStringLiteral("S1");
    // From the workspace's refresh on, every write fails. The command then shows one box for the
    // failed Doc.dat save and raises no event.
    workspace.onRefresh = [] { platform::fs::failAlways(platform::fs::Op::Write); };
    env.prompts().answer(platform::Answer::Ok);
    EXPECT_FALSE(flow.ScanNewDocument());
    platform::fs::clearFaults();
    const auto b = boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].icon, Icon::Critical);
    EXPECT_EQ(b[0].title, platform::appTitle());
    EXPECT_EQ(b[0].text, QStringLiteral("保存档案数据文件失败！"));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(flow.DocumentID(), QString());
}

// The list is on disk after every kept page: when page k arrives, "Doc.dat"
// already names the k - 1 pages before it. A new document has no "Doc.dat"
// before its first page is kept; the host hears of the document only at the
// end.
TEST_F(ScanFlowTest, TheListIsSavedAfterEveryKeptPage)
{
    addPages(4);
    workspace.newDocumentId = QStringLiteral("S1");
    QList<int> listed;
    // Records how many names Doc.dat holds each time the preview changes, using -1 while the file
    // does not exist yet. A value equal to the last one recorded is not added again.
    workspace.onPreviewChanged = [&] {
        const QString file = mdlGlobal::GetDocumentDataFile(QStringLiteral("S1"));
        const int n = QFileInfo(file).isFile() ? int(docNames(QStringLiteral("S1")).size()) : -1;
        if (listed.isEmpty() || listed.last() != n)
            listed << n;
        EXPECT_TRUE(events.isEmpty());
    };
    EXPECT_TRUE(flow.ScanNewDocument());
    // With four pages the record reads -1 before the first page is kept, then 1, 2 and 3. The
    // fourth name is seen only after the command, in the check below.
    EXPECT_EQ(listed, (QList<int> { -1, 1, 2, 3 }));
    EXPECT_EQ(docNames(QStringLiteral("S1")).size(), 4);
    EXPECT_EQ(events, QStringList { QStringLiteral("ScanedNewDocumentEvent") });
    EXPECT_TRUE(boxes().empty());
}

// A list that cannot be written (a folder stands where "Doc.dat" goes): the
// failure in the middle of the stack is told once for the whole command (the
// final save that fails as well adds no second box), and every page is still
// scanned and saved.
TEST_F(ScanFlowTest, AFailedSaveInTheStackIsToldOnceAndTheScanGoesOn)
{
    addPages(3);
    workspace.newDocumentId = QStringLiteral("S1");
    // A directory standing at the Doc.dat path makes every list write fail, while the page files
    // still get written.
    QDir().mkpath(batch + QStringLiteral("/s1/Doc.dat"));
    env.prompts().answer(platform::Answer::Ok);
    EXPECT_FALSE(flow.ScanNewDocument());
    const auto b = boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].icon, Icon::Critical);
    EXPECT_EQ(b[0].title, platform::appTitle());
    EXPECT_EQ(b[0].text, QStringLiteral("保存档案数据文件失败！"));
    EXPECT_EQ(pageFiles(QStringLiteral("S1")).size(), 3);
    // The handler saved all three pages despite the failing list.
    EXPECT_EQ(handler.savedPageCount(), 3);
    EXPECT_TRUE(events.isEmpty());
}

// Each scan command with its "Doc.dat" writes failing on disk: those after
// the pages of the stack, the command's own final save, or both. Whichever
// fail, the command tells it in one box; every scanned page stays on disk,
// and a final save that stands names them all.
enum class ListFails { InTheStack, AtTheEnd, Both };

struct ListSaveCase {
    const char* name;
    int mode;
    ListFails fails;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const ListSaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScanListSaveTest : public ScanFlowTest, public ::testing::WithParamInterface<ListSaveCase> {
protected:
    // Through the fault seam: after a page's preview, its own page file is
    // the next write and its list the one after; the command's final save
    // comes right after the last page's list.
    void failListWrites(int pages, ListFails fails)
    {
        // The preview count is held by a shared pointer, so that every copy of the lambda updates
        // the same count.
        auto shown = std::make_shared<int>(0);
        workspace.onPreviewChanged = [shown, pages, fails] {
            ++*shown;
            // Each preview arms a fault on the second write from then on, which by the note above
            // is that page's list.
            if (fails != ListFails::AtTheEnd)
                platform::fs::injectFault(platform::fs::Op::Write, 2, QStringLiteral("磁盘已满"));
            // On the last page the third write, the command's final save, is made to fail as well.
            if (fails != ListFails::InTheStack && *shown == pages)
                platform::fs::injectFault(platform::fs::Op::Write, 3, QStringLiteral("磁盘已满"));
        };
    }
    // Clearing faults in the destructor keeps a fault that was armed but never hit from reaching
    // later tests.
    ~ScanListSaveTest() override { platform::fs::clearFaults(); }
};

TEST_P(ScanListSaveTest, TellsAFailedListOncePerCommandAndKeepsEveryPage)
{
    const ListSaveCase& c = GetParam();
    // A new document gets "S1", while append and insert work on a shown document "A" that holds PA
    // and PB.
    const QString id = c.mode == ScanPageHandler::NewDocument ? QStringLiteral("S1") : QStringLiteral("A");
    const QStringList before { QStringLiteral("PA"), QStringLiteral("PB") };
    if (c.mode == ScanPageHandler::NewDocument)
        workspace.newDocumentId = id;
    else
        showDocument(id, before, 1);
    addPages(3);
    failListWrites(3, c.fails);

    if (c.mode == ScanPageHandler::NewDocument)
        flow.ScanNewDocument();
    else if (c.mode == ScanPageHandler::Append)
        flow.AppendPageFromScan();
    else
        flow.InsertPageFromScan();
    platform::fs::clearFaults();

    const auto b = boxes();
    ASSERT_EQ(b.size(), 1u) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(b[0].icon, Icon::Critical);
    EXPECT_EQ(b[0].title, platform::appTitle());
    EXPECT_EQ(b[0].text, QStringLiteral("保存档案数据文件失败！"));
    EXPECT_EQ(handler.savedPageCount(), 3);
    EXPECT_EQ(pageFiles(id).size(), 3);
    const QStringList listed
        = QFileInfo::exists(mdlGlobal::GetDocumentDataFile(id)) ? docNames(id) : QStringList();
    // The list already holds two names for append and insert, and none for a new document.
    const int listedBefore = c.mode == ScanPageHandler::NewDocument ? 0 : 2;
    // Only a final save that succeeds leaves the whole list on disk and raises the event. For
    // example, append with failures in the stack ends with 2 + 3 = 5 names.
    if (c.fails == ListFails::InTheStack) {
        // The final save stands: the command went as a good one does.
        EXPECT_EQ(listed.size(), listedBefore + 3);
        EXPECT_EQ(events.size(), 1);
    } else {
        EXPECT_TRUE(events.isEmpty());
    }
    // Every list on disk is whole: the one from before, or a later one.
    if (c.mode != ScanPageHandler::NewDocument) {
        EXPECT_GE(listed.size(), 2);
        EXPECT_TRUE(listed.contains(QStringLiteral("PA")) && listed.contains(QStringLiteral("PB")));
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ScanListSaveTest,
    ::testing::Values(
        ListSaveCase { "NewDocumentInTheStack", ScanPageHandler::NewDocument, ListFails::InTheStack },
        ListSaveCase { "NewDocumentAtTheEnd", ScanPageHandler::NewDocument, ListFails::AtTheEnd },
        ListSaveCase { "NewDocumentBoth", ScanPageHandler::NewDocument, ListFails::Both },
        ListSaveCase { "AppendInTheStack", ScanPageHandler::Append, ListFails::InTheStack },
        ListSaveCase { "AppendAtTheEnd", ScanPageHandler::Append, ListFails::AtTheEnd },
        ListSaveCase { "AppendBoth", ScanPageHandler::Append, ListFails::Both },
        ListSaveCase { "InsertInTheStack", ScanPageHandler::Insert, ListFails::InTheStack },
        ListSaveCase { "InsertAtTheEnd", ScanPageHandler::Insert, ListFails::AtTheEnd },
        ListSaveCase { "InsertBoth", ScanPageHandler::Insert, ListFails::Both }),
    testenv::rowsNamedBy(&ListSaveCase::name));

// The boxes the page handler shows in the middle of the stack are real
// boxes the operator closes: a scan drops user input while it runs, but not
// the keys to its own box.
TEST_F(ScanFlowTest, TheOperatorClosesTheBoxOfAFailedListWithTheKeyboard)
{
    // Records each message the way the scripted prompts do, then shows a real Qt box and returns
    // its answer.
    class RealBoxes : public platform::ScriptedPrompts {
    public:
        platform::Answer message(
            Icon icon, const QString& title, const QString& text, platform::Buttons buttons) override
        {
            platform::ScriptedPrompts::message(icon, title, text, buttons);
            return real.message(icon, title, text, buttons);
        }
        ui::QtPrompts real;
    };
    addPages(2);
    workspace.newDocumentId = QStringLiteral("S1");
    QDir().mkpath(batch + QStringLiteral("/s1/Doc.dat"));
    RealBoxes shown;
    platform::setPrompts(&shown);
    // Each box that comes up gets Return; one the key does not close is
    // closed by the test.
    QStringList closed;
    // Every 5 ms the timer looks for an active modal message box and presses Return on it.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&closed] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        QTest::keyClick(box, Qt::Key_Return);
        // Notes whether Return closed the box. The test expects exactly one box, closed by the
        // key.
        closed << (box->isVisible() ? QStringLiteral("not by the key") : QStringLiteral("by the key"));
        if (box->isVisible()) {
            // Past the scan's own input drop, which holds its close too.
            platform::BusyPause pause;
            box->done(QMessageBox::Ok);
        }
    });
    closer.start();
    EXPECT_FALSE(flow.ScanNewDocument());
    closer.stop();
    // The scripted prompts are put back before the checks.
    platform::setPrompts(&env.prompts());
    EXPECT_EQ(closed, QStringList { QStringLiteral("by the key") });
    ASSERT_EQ(shown.messages().size(), 1u);
    EXPECT_EQ(shown.messages()[0].text, QStringLiteral("保存档案数据文件失败！"));
    EXPECT_EQ(pageFiles(QStringLiteral("S1")).size(), 2);
}

// A page the list refuses (an insert position past its end) is told with its
// number, and its page file, saved already, stays in the document folder:
// a scanned sheet is never deleted for a list; the log names the file.
TEST_F(ScanFlowTest, APageTheListRefusesKeepsItsFileOnDisk)
{
    showDocument(QStringLiteral("I"), { QStringLiteral("PA"), QStringLiteral("PB") }, 2);
    // Page 5 lies past the end of a two-page document, so each insert is refused and its box names
    // the scanned page's number.
    workspace.selected = 5;
    addPages(2);
    flow.InsertPageFromScan();
    QStringList texts;
    for (const auto& box : boxes())
        texts << box.text;
    EXPECT_EQ(
        texts, (QStringList { QStringLiteral("插入页【1】失败！"), QStringLiteral("插入页【2】失败！") }));
    EXPECT_EQ(docNames(QStringLiteral("I")), (QStringList { QStringLiteral("PA"), QStringLiteral("PB") }));
    // Both scanned page files stay in the folder although the list is unchanged, and the log names
    // each one by its full path.
    const QStringList kept = pageFiles(QStringLiteral("I"));
    ASSERT_EQ(kept.size(), 2);
    const QString log = testenv::logText(env);
    for (const QString& file : kept)
        EXPECT_TRUE(log.contains(
            QStringLiteral("页文件不在页列表中，已保留：") + batch + QStringLiteral("/I/") + file))
            << log.toStdString();
}

TEST_F(ScanFlowTest, AScannerFailureMidStackKeepsThePagesAndSaysSo)
{
    addPages(6);
    // The source fails after three of its six pages. The command still succeeds and keeps three
    // pages, and one box gives the error text and that count.
    source.failAfter(3, QStringLiteral("Document feeder jammed"));
    workspace.newDocumentId = QStringLiteral("J1");
    env.prompts().answer(platform::Answer::Ok);
    EXPECT_TRUE(flow.ScanNewDocument());
    EXPECT_EQ(docNames(QStringLiteral("J1")).size(), 3);
    EXPECT_EQ(pageFiles(QStringLiteral("J1")).size(), 3);
    const auto b = boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].icon, Icon::Critical);
    EXPECT_EQ(b[0].title, platform::appTitle());
    EXPECT_EQ(b[0].text, QStringLiteral("扫描仪出错：Document feeder jammed，已保存3页。"));
    EXPECT_TRUE(testenv::logText(env).contains(QStringLiteral("StartScan-Err:Document feeder jammed")));
    EXPECT_EQ(events, QStringList { QStringLiteral("ScanedNewDocumentEvent") });
}

// ---- One command at a time -------------------------------------------------

TEST_F(ScanFlowTest, NoSecondScanStartsInsideARunningOne)
{
    addPages(2);
    workspace.newDocumentId = QStringLiteral("R1");
    bool busyInside = false;
    bool secondStarted = true;
    // The hook clears itself before starting a second command, so it runs once. That second
    // command must return false while the first holds the busy guard.
    workspace.onPreviewShown = [&] {
        busyInside = platform::BusyGuard::busy();
        workspace.onPreviewShown = nullptr;
        secondStarted = flow.ScanNewDocument();
    };
    EXPECT_TRUE(flow.ScanNewDocument());
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(secondStarted);
    // A single ID prompt shows that the second command stopped before it asked for anything.
    EXPECT_EQ(workspace.calls.count(QStringLiteral("GetNewDocumentID")), 1);
    // Once the command is done, both the busy flag and the scanning state are released.
    EXPECT_FALSE(platform::BusyGuard::busy());
    EXPECT_FALSE(flow.scanning());
}

// ---- Append and insert -----------------------------------------------------

TEST_F(ScanFlowTest, AppendPutsThePagesAfterTheLastPage)
{
    // A three-page document is shown at page 2. The two appended pages become pages 4 and 5, and
    // the view loads and selects page 5.
    showDocument(
        QStringLiteral("A"), { QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PC") }, 2);
    addPages(2);
    flow.AppendPageFromScan();
    const QStringList names = docNames(QStringLiteral("A"));
    ASSERT_EQ(names.size(), 5);
    EXPECT_EQ(
        names.mid(0, 3), (QStringList { QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PC") }));
    // pageFiles finds only the two scanned files.
    EXPECT_EQ(pageFiles(QStringLiteral("A")).size(), 2);
    EXPECT_EQ(workspace.calls.last(), QStringLiteral("LoadImage(A,5)"));
    EXPECT_EQ(workspace.selected, 5);
    EXPECT_EQ(flow.DocumentID(), QStringLiteral("A"));
    EXPECT_EQ(events, QStringList { QStringLiteral("AppendPageScanedEvent") });
}

TEST_F(ScanFlowTest, InsertPutsThePagesInScanOrderBeforeTheSelectedPage)
{
    // With page 2 selected, the three new pages go before PB at indices 1 to 3, which moves PB and
    // PC to indices 4 and 5.
    showDocument(
        QStringLiteral("I"), { QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PC") }, 2);
    addPages(3);
    flow.InsertPageFromScan();
    const QStringList names = docNames(QStringLiteral("I"));
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(names[0], QStringLiteral("PA"));
    EXPECT_EQ(names[4], QStringLiteral("PB"));
    EXPECT_EQ(names[5], QStringLiteral("PC"));
    // Names made in one run sort in the order they were made.
    EXPECT_LT(names[1], names[2]);
    EXPECT_LT(names[2], names[3]);
    EXPECT_EQ(handler.InsertAt(), 0);
    // The view stays on page 2, which is now the first inserted page.
    EXPECT_EQ(workspace.calls.last(), QStringLiteral("LoadImage(I,2)"));
    EXPECT_EQ(workspace.selected, 2);
    EXPECT_EQ(events, QStringList { QStringLiteral("InsertPageScanedEvent") });
}

TEST_F(ScanFlowTest, AppendAndInsertNeedAShownDocument)
{
    addPages(2);
    source.clearCalls();
    // With no document shown, neither command reaches the source or raises an event.
    flow.AppendPageFromScan();
    flow.InsertPageFromScan();
    // A bound document whose views were cleared shows no page either.
    showDocument(QStringLiteral("C"), { QStringLiteral("PA") }, 1);
    // A selection of -1 stands for cleared views.
    workspace.selected = -1;
    flow.AppendPageFromScan();
    EXPECT_TRUE(source.calls().isEmpty());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(docNames(QStringLiteral("C")), QStringList { QStringLiteral("PA") });
}

TEST_F(ScanFlowTest, TheKeepFirstRuleKeepsOnlyTheFirstAppendedPage)
{
    showDocument(QStringLiteral("K"), { QStringLiteral("PA") }, 1);
    // With appendAll false only the first of four scanned pages is appended, so the document ends
    // with 2 names and 1 file.
    workspace.appendAll = false;
    addPages(4);
    flow.AppendPageFromScan();
    EXPECT_EQ(docNames(QStringLiteral("K")).size(), 2);
    EXPECT_EQ(pageFiles(QStringLiteral("K")).size(), 1);
}

// ---- Per page --------------------------------------------------------------

struct BlankCase {
    const char* description;
    int duplex;
    bool deleteBlank;
    int pagesKept;
};

class BlankPageTest : public ScanFlowTest, public ::testing::WithParamInterface<BlankCase> { };

TEST_P(BlankPageTest, BlankPagesGoOnlyInDoubleSidedScansWithTheBoxTicked)
{
    ScannedPageShape blank;
    blank.content = false;
    // Content and blank pages alternate, as the fronts and backs of two sheets.
    source.addPage(drawPage(ScannedPageShape()));
    source.addPage(drawPage(blank));
    source.addPage(drawPage(ScannedPageShape()));
    source.addPage(drawPage(blank));
    source.setDuplexSupported(true);
    workspace.options.deleteBlankPage = GetParam().deleteBlank;
    workspace.newDocumentId = QStringLiteral("B1");
    flow.setScanDuplex(GetParam().duplex);
    EXPECT_TRUE(flow.ScanNewDocument());
    EXPECT_EQ(docNames(QStringLiteral("B1")).size(), GetParam().pagesKept);
    EXPECT_EQ(pageFiles(QStringLiteral("B1")).size(), GetParam().pagesKept);
    EXPECT_EQ(handler.ScanPageCount(), GetParam().pagesKept);
}

// Blanks are dropped only in the double-sided case with the box ticked: 4 pages minus 2 blanks
// leaves 2. Every other case keeps all 4.
INSTANTIATE_TEST_SUITE_P(Cases, BlankPageTest,
    ::testing::Values(BlankCase { "DoubleSidedTicked", 1, true, 2 },
        BlankCase { "DoubleSidedUnticked", 1, false, 4 }, BlankCase { "SingleSidedTicked", 0, true, 4 }),
    testenv::rowsNamedBy(&BlankCase::description));

namespace {

// Share of dark pixels (below mid-grey) in a strip along the four edges.
double darkEdgeShare(const imaging::PixHandle& page, int strip)
{
    // Converting to 8-bit grey makes each pixel one byte that can be compared against 128.
    const QImage img = imaging::toQImage(page).convertToFormat(QImage::Format_Grayscale8);
    long dark = 0, all = 0;
    for (int y = 0; y < img.height(); ++y) {
        const uchar* row = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            // Pixels inside the strip-wide margin are skipped, so only the frame is counted.
            if (x >= strip && x < img.width() - strip && y >= strip && y < img.height() - strip)
                continue;
            ++all;
            if (row[x] < 128)
                ++dark;
        }
    }
    // An image with no pixels gives 0 rather than a division by zero.
    return all ? double(dark) / all : 0;
}

} // namespace

TEST_F(ScanFlowTest, BorderAndSkewAreRemovedFromEveryPage)
{
    ScannedPageShape shape;
    shape.width = 1000;
    shape.height = 1300;
    shape.border = 40;
    // A 1000x1300 page with a 40-pixel border, tilted 3 degrees.
    shape.skewDegrees = 3.0;
    shape.resolution = 150;
    source.addPage(drawPage(shape));
    workspace.options.backClear = true;
    workspace.options.autoDeskew = true;
    workspace.newDocumentId = QStringLiteral("BS");
    ASSERT_TRUE(flow.ScanNewDocument());
    const QStringList names = docNames(QStringLiteral("BS"));
    ASSERT_EQ(names.size(), 1);

    imaging::ImageControl saved;
    saved.load(mdlGlobal::GetPagePath(QStringLiteral("BS"), names[0]));
    ASSERT_EQ(saved.lastError(), 0);
    EXPECT_EQ(saved.bitsPerPixel(), 8);

    double before = 0, after = 0;
    double confidence = 0;
    // Skew is measured on a fresh drawing of the same page and on the saved file. The drawing must
    // read about 3 degrees and the saved page under half a degree.
    before = imaging::corrections::measureSkew(drawPage(shape), 100, 7, &confidence);
    after = imaging::corrections::measureSkew(saved.handle(), 100, 7, &confidence);
    EXPECT_NEAR(std::abs(before), 3.0, 0.5);
    EXPECT_LT(std::abs(after), 0.5);
    EXPECT_GT(confidence, 0);
    // In a 20-pixel strip, over 90% of the pixels are dark before the correction and under 5%
    // after it, so the border was removed.
    EXPECT_GT(darkEdgeShare(drawPage(shape), 20), 0.9);
    EXPECT_LT(darkEdgeShare(saved.handle(), 20), 0.05);
}

TEST_F(ScanFlowTest, APageSavedButNotEnteredStaysOnDiskAndIsTold)
{
    // The handler is driven directly, with no scan: document E1 has no pages, and its folder is
    // made by hand.
    Document doc;
    doc.CreateDocument(QStringLiteral("E1"));
    QDir().mkpath(batch + QStringLiteral("/e1"));
    handler.setTargetDocument(&doc);
    handler.setScanMode(ScanPageHandler::Insert);
    handler.setInsertAt(0); // a position the document refuses
    handler.beginAcquisition();
    handler.handlePage(drawPage(ScannedPageShape()));
    // The page file is written before the insert is refused, so the file stays on disk while the
    // document still has no pages.
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_EQ(pageFiles(QStringLiteral("E1")).size(), 1);
    const auto b = boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].icon, Icon::Critical);
    EXPECT_EQ(b[0].title, platform::appTitle());
    EXPECT_EQ(b[0].text, QStringLiteral("插入页【1】失败！"));
}
