// The batch work window as an operator meets it: shown and active, driven
// by clicks on its controls and keys to the widget that has the focus, with
// a scripted page source in place of the scanner.
#include "BatchTestSupport.h"
#include "batch/FrmScanMain.h"
#include "imaging/ImageControl.h"
#include "platform/MessagePump.h"
#include "scan/ScanView.h"
#include "scanner/FakePageSource.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/LogText.h"
#include "support/WindowSystemInput.h"
#include "viewer/PageView.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <stdexcept>

namespace {

using batchtest::child;

// A blank 8-bit page of 200 by 260 at 100 dpi; every scripted scan and every page of the fixture's
// documents is one of these.
imaging::PixHandle greyPage()
{
    imaging::PixHandle p = imaging::PixHandle::create(200, 260, 8);
    p.setResolution(100, 100);
    return p;
}

// Saves a grey page as a lossless TIFF and stops the calling test if the save reports an error.
void writeGreyPage(const QString& path)
{
    imaging::ImageControl c;
    c.assignHandle(greyPage());
    c.setSaveFileName(path);
    c.setSaveFileType(imaging::FileType::Tiff);
    c.setSaveCompression(imaging::Compression::Lossless);
    c.save();
    ASSERT_EQ(c.lastError(), 0) << path.toStdString();
}

// What the next scan does: deliver pages, jam, or throw out of the driver.
struct SourceScript {
    // Pages the next acquire delivers; the default two is why a new document scanned here has two
    // pages.
    int pages = 2;
    // -1 means no jam; any other value is passed to failAfter with the feeder-jam message.
    int jamAfter = -1;
    // When set, the next acquire throws DriverFault and clears the flag, so only that one scan
    // fails.
    bool throwOnce = false;
    // Read only when the source is built: it starts with no devices at all.
    bool noDevice = false;
};

// A driver that fails in a way no command expects: not a std::exception.
struct DriverFault { };

// Reads the test's script at each acquire rather than copying it, so changes a test makes after
// open() apply to the next scan.
class ScriptedSource : public scanner::FakePageSource {
public:
    explicit ScriptedSource(SourceScript& script)
        : m_script(script)
    {
        if (script.noDevice)
            setDevices({}, -1);
    }
    scanner::AcquireOutcome acquire(const PageCallback& onPage) override
    {
        // Pages queued by an earlier acquire are dropped first, so each scan delivers exactly
        // script.pages pages.
        setPages({});
        for (int i = 0; i < m_script.pages; ++i)
            addPage(greyPage());
        if (m_script.jamAfter >= 0)
            failAfter(m_script.jamAfter, QStringLiteral("Document feeder jammed"));
        if (m_script.throwOnce) {
            // Cleared before the throw, because nothing after the throw runs.
            m_script.throwOnce = false;
            throw DriverFault {};
        }
        return FakePageSource::acquire(onPage);
    }

private:
    // Refers to the fixture's member, so the fixture has to outlive every source the factory
    // makes.
    SourceScript& m_script;
};

// Types the number into the next document-number dialog and presses "确定".
void answerNumber(const QString& number)
{
    // Handles the next modal dialog when it comes up: the number replaces the proposed one and OK
    // closes the dialog.
    testenv::onNextModal([number](QWidget* d) {
        testenv::typeInto(d, QStringLiteral("txtInput"), number); // over the proposed number
        testenv::clickOn(d, "cmdOK");
    });
}

// Builds batch b1 under the working root with A1 (three pages) and A2 (two), five pages in all,
// and makes every scan in ScanView use a ScriptedSource reading this fixture's script.
class FrmScanMainOperatorTest : public ::testing::Test {
protected:
    FrmScanMainOperatorTest()
    {
        // Runs first, because BatchRootPath and IniFilePath used below come from it.
        mdlGlobal::InitGlobalVariable(env.appFolder());
        ScanView::setPageSourceFactory([this]() -> std::unique_ptr<scanner::PageSource> {
            return std::make_unique<ScriptedSource>(script);
        });
        batch = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        makeDocument(QStringLiteral("A1"), 3);
        makeDocument(QStringLiteral("A2"), 2);
        mdlGlobal::CurrentBatchPath = batch;
        // The settings name the fake scanner and set ShowScanner=0; the tests read this name back
        // from the scanner label and from the file after the window closes.
        testenv::writeBytes(mdlGlobal::IniFilePath,
            "[ScanView]\r\nScannerName=Tessaroll Fake Scanner\r\nShowScanner=0\r\n"
            "[SaneScanner]\r\nDevice=fake:0\r\n");
    }
    ~FrmScanMainOperatorTest() override
    {
        // The window goes first, while the factory still refers to this fixture; then the factory
        // and batch path are cleared so the next test starts without them.
        window.reset();
        ScanView::setPageSourceFactory(nullptr);
        mdlGlobal::CurrentBatchPath.clear();
    }

    void makeDocument(const QString& name, int pages)
    {
        QDir().mkpath(batch + QLatin1Char('/') + name);
        QByteArray list;
        for (int i = 1; i <= pages; ++i) {
            // Pages are named P1, P2, … and listed in that order as "P1$P2$…" in Doc.dat.
            writeGreyPage(batch + QStringLiteral("/%1/P%2.tif").arg(name).arg(i));
            list += "P" + QByteArray::number(i) + "$";
        }
        testenv::writeBytes(batch + QLatin1Char('/') + name + QStringLiteral("/Doc.dat"), list);
    }

    // The window on batch b1, shown and active, as the start window opens it.
    FrmScanMain& open()
    {
        window = std::make_unique<FrmScanMain>();
        window->OpenBatch();
        window->show();
        window->activateWindow();
        // The window has to be active because the tests send keys to the focused widget.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    template <typename T = QWidget> T* find(const char* name) { return child<T>(window.get(), name); }
    ScanView& workspace() { return *find<ScanView>("ScanView1"); }
    QString panel(int n) { return find<QLabel>(qPrintable(QStringLiteral("Panel(%1)").arg(n)))->text(); }
    QString ini() const { return QString::fromUtf8(testenv::readBytes(mdlGlobal::IniFilePath)); }
    QString logText() const { return testenv::logText(env); }
    QWidget* toolButton(const char* key)
    {
        auto* bar = find<QToolBar>("tlMain");
        // widgetForAction gives the toolbar's button for the action, so a mouse click lands where
        // an operator's would.
        return bar->widgetForAction(bar->findChild<QAction*>(QLatin1String(key)));
    }
    void clickRow(int row)
    {
        auto* list = find<QTreeWidget>("lstView");
        // Clicks the middle of the row's rectangle on the viewport, where the tree takes mouse
        // input.
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    // Sends the key to whatever widget has the focus, as the keyboard does, and fails the test if
    // none has it.
    static void pressOnFocus(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    }
    // True when any one of the four append or insert scan buttons is enabled.
    bool appendOrInsertEnabled()
    {
        bool any = false;
        for (const char* b : { "btnScanAppendPage", "btnScanInsertPage", "btnDoubleScanAppendPage",
                 "btnDoubleScanInsertPage" })
            any = any || find<QPushButton>(b)->isEnabled();
        return any;
    }

    testenv::TestEnv env;
    SourceScript script;
    QString batch;
    std::unique_ptr<FrmScanMain> window;
};

// Records every modal window that comes up (and closes it), for as long as
// it lives.
class ModalWatch {
public:
    ModalWatch()
    {
        // Every 5 ms the active modal widget is checked; a QDialog has its object name recorded
        // and is rejected, so no test is left waiting on it.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_seen << d->objectName();
                d->reject();
            }
        });
        m_timer.start();
    }
    const QStringList& seen() const { return m_seen; }

private:
    QTimer m_timer;
    QStringList m_seen;
};

} // namespace

// ---- Enter and the scanner label ---------------------------------------------

TEST_F(FrmScanMainOperatorTest, EnterReachesOnlyTheFocusedControlAndOpensNoScannerPicker)
{
    open();
    auto* label = find<QLabel>("lblCurrentScannerName");
    ASSERT_EQ(label->text(), QStringLiteral("Tessaroll Fake Scanner"));
    ModalWatch modals;
    auto* zoom = find<QComboBox>("cboZoom");
    // In the zoom box, in the document list and on a page view.
    QTest::mouseClick(zoom->lineEdit(), Qt::LeftButton);
    pressOnFocus(Qt::Key_Return);
    clickRow(1);
    pressOnFocus(Qt::Key_Return);
    pressOnFocus(Qt::Key_Enter);
    QTest::mouseClick(workspace().imageView()->ImgView(0), Qt::LeftButton);
    pressOnFocus(Qt::Key_Return);
    // Gives the watch's timer time to catch a dialog that came up late.
    QTest::qWait(20);
    EXPECT_TRUE(modals.seen().isEmpty()) << modals.seen().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(label->text(), QStringLiteral("Tessaroll Fake Scanner"));
    EXPECT_TRUE(find<QPushButton>("btnScanNewDoc")->isEnabled());
    EXPECT_TRUE(appendOrInsertEnabled());
    // No push button is the default one, so an Enter cannot press a button by default.
    for (QPushButton* b : window->findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    // Closing writes the settings, which must still name the scanner.
    window->close();
    EXPECT_TRUE(ini().contains(QStringLiteral("ScannerName=Tessaroll Fake Scanner\r\n")))
        << ini().toStdString();
}

// Keys pressed while a key's command runs wait until it ends: they are
// dropped then, not run one after another. Save-and-next (Space) here, with
// a page delete (whose question would come) pressed meanwhile.
TEST_F(FrmScanMainOperatorTest, KeysPressedWhileAKeysCommandRunsAreDropped)
{
    open();
    clickRow(0);
    const QByteArray listed = testenv::readBytes(batch + QStringLiteral("/A1/Doc.dat"));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Delete, pressed now, reaches the window only after the Space.
    testenv::postWindowSystemKey(focus, Qt::Key_Delete, QString(), testenv::madeNow());
    pressOnFocus(Qt::Key_Space);
    QApplication::processEvents();
    // Page 2 is selected: Space saved page 1 and moved on once, and the Delete ran no delete.
    EXPECT_EQ(workspace().imageView()->SelectedPageNum(), 2) << "saved and moved on once";
    // An unchanged Doc.dat and a P2.tif still on disk show that no page was deleted.
    EXPECT_EQ(testenv::readBytes(batch + QStringLiteral("/A1/Doc.dat")), listed);
    EXPECT_TRUE(QFileInfo::exists(batch + QStringLiteral("/A1/P2.tif")));
    // No message at all: the delete's question never came.
    EXPECT_TRUE(env.prompts().messages().empty()) << testenv::describeCalls(env.prompts());
}

TEST_F(FrmScanMainOperatorTest, AScannerPickerThatFindsNoScannerLeavesTheStoredNameAlone)
{
    script.noDevice = true;
    open();
    ModalWatch modals; // cancels the picker
    QTest::mouseClick(find<QPushButton>("btnSelectScanner"), Qt::LeftButton);
    // Only the scanner picker came up, and the watch cancelled it.
    EXPECT_EQ(modals.seen(), QStringList { QStringLiteral("SelectSourceDialog") });
    EXPECT_EQ(find<QLabel>("lblCurrentScannerName")->text(), QStringLiteral("选择的扫描仪不可用!"));
    EXPECT_FALSE(find<QPushButton>("btnScanNewDoc")->isEnabled());
    window->close();
    EXPECT_TRUE(ini().contains(QStringLiteral("ScannerName=Tessaroll Fake Scanner\r\n")))
        << ini().toStdString();
    // The not-available text is shown on the label but not written to the settings.
    EXPECT_FALSE(ini().contains(QStringLiteral("不可用")));
}

// ---- The zoom box --------------------------------------------------------------

struct TypedZoom {
    const char* name;
    const char* typed;
    // A factor of zero means the row expects the text refused with one message and the zoom left
    // as it was.
    float factor; // 0: refused with the box
};

// Failure messages name the row, not its bytes.
void PrintTo(const TypedZoom& row, std::ostream* os)
{
    *os << row.name;
}

class FrmScanMainZoomTest : public FrmScanMainOperatorTest,
                            public ::testing::WithParamInterface<TypedZoom> { };

TEST_P(FrmScanMainZoomTest, ATypedZoomAndEnterInTheZoomBox)
{
    const TypedZoom& c = GetParam();
    open();
    viewer::ImageView* viewer = workspace().imageView();
    auto* zoom = find<QComboBox>("cboZoom");
    // Clicks into the box, then End and twelve Backspaces clear what it held before the text is
    // typed and Enter pressed.
    const auto typeIntoZoomBox = [&](const QString& typed) {
        QTest::mouseClick(zoom->lineEdit(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), zoom);
        pressOnFocus(Qt::Key_End);
        for (int i = 0; i < 12; ++i)
            pressOnFocus(Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        pressOnFocus(Qt::Key_Return);
    };
    // Setting 50 first gives a known zoom of 0.5, so a refused row can show that the zoom did not
    // change.
    typeIntoZoomBox(QStringLiteral("50"));
    ASSERT_FLOAT_EQ(viewer->ZoomFactor(), 0.5f);
    ASSERT_TRUE(env.prompts().messages().empty()) << testenv::describeCalls(env.prompts());
    typeIntoZoomBox(QString::fromLatin1(c.typed));
    const auto messages = env.prompts().messages();
    if (c.factor > 0) {
        EXPECT_FLOAT_EQ(viewer->ZoomFactor(), c.factor);
        EXPECT_TRUE(messages.empty());
    } else {
        EXPECT_FLOAT_EQ(viewer->ZoomFactor(), 0.5f);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("输入的不是有效的数字值!"));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, FrmScanMainZoomTest,
    ::testing::Values(TypedZoom { "Percent", "150%", 1.5f }, TypedZoom { "Number", "150", 1.5f },
        TypedZoom { "PrefixOfAnEntry", "20", 0.2f }, TypedZoom { "LettersTheKeyMapLeaves", "dgk", 0 }),
    testenv::rowsNamedBy(&TypedZoom::name));

// ---- The page total -------------------------------------------------------------

TEST_F(FrmScanMainOperatorTest, ThePageTotalStaysTheBatchsPagesThroughRowsScansAndRefreshes)
{
    open();
    // Panel(6) holds the batch's page total: 3 + 2 = 5, whichever row is shown.
    EXPECT_EQ(panel(6), QStringLiteral("5"));
    clickRow(1);
    clickRow(0);
    EXPECT_EQ(panel(6), QStringLiteral("5"));
    // A new document of two pages, scanned while A1 (three pages) is shown.
    answerNumber(QStringLiteral("B7"));
    QTest::mouseClick(find<QPushButton>("btnScanNewDoc"), Qt::LeftButton);
    ASSERT_EQ(find<QTreeWidget>("lstView")->topLevelItemCount(), 3);
    // B7 brings two scripted pages: 5 + 2 = 7.
    EXPECT_EQ(panel(6), QStringLiteral("7"));
    clickRow(0);
    EXPECT_EQ(panel(6), QStringLiteral("7"));
    // Pages appended to A1 count once they are in.
    QTest::mouseClick(find<QPushButton>("btnScanAppendPage"), Qt::LeftButton);
    EXPECT_EQ(workspace().PageCount(), 5);
    // Two pages appended to A1 make it 3 + 2 = 5, and the total 7 + 2 = 9.
    EXPECT_EQ(panel(6), QStringLiteral("9"));
    QTest::mouseClick(toolButton("ScanDocument"), Qt::LeftButton); // any command refreshes too
    EXPECT_EQ(panel(6), QStringLiteral("9"));
}

// ---- Scan buttons after a failed scan ----------------------------------------------

TEST_F(FrmScanMainOperatorTest, AJammedNewDocumentScanLeavesNoAppendOrInsertButtonEnabled)
{
    open();
    ASSERT_TRUE(appendOrInsertEnabled());
    // The next scan fails through failAfter(0, …); the test expects one scanner-error message and
    // no page selected.
    script.jamAfter = 0;
    answerNumber(QStringLiteral("J1"));
    QTest::mouseClick(find<QPushButton>("btnScanNewDoc"), Qt::LeftButton);
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_TRUE(env.prompts().messages()[0].text.startsWith(QStringLiteral("扫描仪出错：")));
    EXPECT_EQ(workspace().SelectedPageNum(), -1);
    EXPECT_FALSE(appendOrInsertEnabled());
    EXPECT_TRUE(find<QPushButton>("btnScanNewDoc")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("btnDoubleScanNewDoc")->isEnabled());
    // F3 on the disabled button appends nothing anywhere.
    QTest::mouseClick(find<QPushButton>("btnScanAppendPage"), Qt::LeftButton);
    // A1's folder still has its four entries: Doc.dat and three pages.
    EXPECT_EQ(batchtest::tree(batch + QStringLiteral("/A1")).size(), 4); // Doc.dat and three pages
}

// ---- Commands that fail in a way nobody expected -----------------------------------------

TEST_F(FrmScanMainOperatorTest, AScanWhoseDriverThrowsLeavesTheWindowUsable)
{
    open();
    script.throwOnce = true;
    answerNumber(QStringLiteral("T1"));
    QTest::mouseClick(find<QPushButton>("btnScanNewDoc"), Qt::LeftButton);
    // The failed scan must not leave the busy state set.
    EXPECT_FALSE(platform::BusyGuard::busy());
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("扫描时出错 Err:未知错误"));
    EXPECT_EQ(env.prompts().messages()[0].icon, platform::Icon::Critical);
    EXPECT_TRUE(logText().contains(QStringLiteral("ScanButton-Err:未知错误")));
    EXPECT_TRUE(workspace().imageView()->isVisible());
    EXPECT_FALSE(workspace().scanImgView()->isVisible());
    EXPECT_TRUE(find<QPushButton>("btnScanNewDoc")->isEnabled());
    // The viewer was emptied for the new document, so append and insert stay off.
    EXPECT_FALSE(appendOrInsertEnabled()); // the viewer was emptied for the new document

    // The next scan runs as if nothing had happened.
    answerNumber(QStringLiteral("T2"));
    // throwOnce was cleared by the failed scan, so this one delivers the script's two pages.
    QTest::mouseClick(find<QPushButton>("btnDoubleScanNewDoc"), Qt::LeftButton);
    EXPECT_EQ(workspace().DocumentID(), QStringLiteral("T2"));
    EXPECT_EQ(workspace().PageCount(), 2);
    EXPECT_TRUE(appendOrInsertEnabled());
}

namespace {

// Prompts whose question before the export fails, as a broken dialog would.
class FailingQuestion : public platform::ScriptedPrompts {
public:
    platform::Answer message(
        platform::Icon icon, const QString& title, const QString& text, platform::Buttons buttons) override
    {
        // Only the commit question throws; every other message is recorded as usual.
        if (text.startsWith(QStringLiteral("确认完成档案包")))
            throw std::runtime_error("the question could not be asked");
        return ScriptedPrompts::message(icon, title, text, buttons);
    }
};

} // namespace

TEST_F(FrmScanMainOperatorTest, AToolbarCommandThatFailsIsToldAndTheToolbarComesBack)
{
    open();
    FailingQuestion prompts;
    // Replaces the environment's prompts for this test; the last line puts them back.
    platform::setPrompts(&prompts);
    // Clicks at (8, 8) inside the CommitBatch button rather than at its centre.
    QTest::mouseClick(toolButton("CommitBatch"), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(
        prompts.messages()[0].text, QStringLiteral("完成档案包时出错 Err:the question could not be asked"));
    EXPECT_EQ(prompts.messages()[0].icon, platform::Icon::Critical);
    EXPECT_TRUE(logText().contains(QStringLiteral("tlMain_ButtonClick-Err:the question could not be asked")));
    EXPECT_TRUE(find<QToolBar>("tlMain")->isEnabled());
    EXPECT_TRUE(toolButton("CommitBatch")->isEnabled());
    EXPECT_TRUE(window->isVisible());
    platform::setPrompts(&env.prompts());
}
