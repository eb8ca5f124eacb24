// The batch work window's document and batch deletes, driven from its
// toolbar: the questions, the row that takes a deleted row's place, the
// boxes of a delete that fails on disk, and the viewer once the batch's last
// document is gone.
#include "BatchTestSupport.h"
#include "WorkWindowDriver.h"
#include "batch/FrmScanMain.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "scan/ScanView.h"
#include "scan/frmInput.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/ForeignFailure.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"
#include "viewer/ViewerTestDocument.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct DeleteCase {
    const char* name;
    const char* button; // toolbar key
    const char* selected; // "" for no row selected
    platform::Answer answer; // to the question
    bool failRemove; // the folder delete fails on disk
    QStringList rowsAfter;
    const char* shownAfter; // the row selected afterwards, "" for none
    QStringList foldersAfter;
    bool closed; // the window closed (the batch is no longer open)
    QStringList boxes; // every box, question first, as "title|text"
};

// Failure messages name the row, not its bytes.
void PrintTo(const DeleteCase& row, std::ostream* os)
{
    *os << row.name;
}

class FrmScanMainBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewertest::openBatch(env);
        for (const char* d : { "D1", "D2", "D3" })
            viewertest::makeDocument(QLatin1String(d), 2);
        batch = mdlGlobal::CurrentBatchPath;
        window = std::make_unique<FrmScanMain>();
        mdlGlobal::CurrentBatchPath = batch;
        window->OpenBatch();
        list = window->findChild<QTreeWidget*>(QStringLiteral("lstView"));
    }
    void TearDown() override { platform::fs::clearFaults(); }
    QAction* button(const char* key) const
    {
        return window->findChild<QToolBar*>(QStringLiteral("tlMain"))
            ->findChild<QAction*>(QLatin1String(key));
    }
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            r << list->topLevelItem(i)->text(0);
        return r;
    }
    QStringList folders() const
    {
        return QDir(batch).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    testenv::TestEnv env;
    QString batch;
    std::unique_ptr<FrmScanMain> window;
    QTreeWidget* list = nullptr;
};

class FrmScanMainCommandsTest : public FrmScanMainBatchTest,
                                public ::testing::WithParamInterface<DeleteCase> { };

// A failure of any kind inside the batch delete is told in the delete's own
// box; the batch and the window stay.
TEST_F(FrmScanMainBatchTest, AForeignFailureOfTheBatchDeleteIsToldInItsOwnBox)
{
    batchtest::clickToolbar(window.get(), "ScanDocument");
    {
        testenv::ForeignFailureAt fail(
            env.prompts(), testenv::ForeignFailureAt::Call::Box, QStringLiteral("确认删除档案包"));
        batchtest::clickToolbar(window.get(), "DeleteBatch");
        EXPECT_TRUE(fail.thrown());
    }
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(boxes[0].icon, platform::Icon::None);
    EXPECT_EQ(boxes[0].title, platform::appTitle());
    EXPECT_EQ(boxes[0].text, QStringLiteral("删除档案包出错 [错误-未知错误]"));
    EXPECT_EQ(folders(), (QStringList { "D1", "D2", "D3" }));
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, batch);
    EXPECT_EQ(rows(), (QStringList { "D1", "D2", "D3" }));
    EXPECT_TRUE(button("Exit")->isEnabled());
}

// The quality check of no document is told in the check's own box, and the
// operation panel is cleared.
TEST_F(FrmScanMainBatchTest, TheQualityCheckWithoutASelectedRowIsToldInItsOwnBox)
{
    ASSERT_TRUE(batchtest::unselectDocumentRow(window.get()));
    ASSERT_TRUE(button("ImageProcess")->isEnabled());
    batchtest::clickToolbar(window.get(), "ImageProcess");
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(boxes[0].icon, platform::Icon::Critical);
    EXPECT_EQ(boxes[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("档案图像批量处理操作失败 [错误-没有选定的档案]"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Panel(13)"))->text(), QString());
    EXPECT_TRUE(button("ImageProcess")->isEnabled());
}

TEST_P(FrmScanMainCommandsTest, DeletesAsAskedAndTellsFailures)
{
    const DeleteCase& c = GetParam();
    ASSERT_EQ(rows(), (QStringList { "D1", "D2", "D3" }));
    batchtest::showAsTheProgramDoes(window.get());
    if (*c.selected)
        ASSERT_TRUE(batchtest::select(list, QLatin1String(c.selected)));
    else
        ASSERT_TRUE(batchtest::unselectDocumentRow(window.get()));
    // The batch delete is offered only while the scan panel is hidden.
    if (qstrcmp(c.button, "DeleteBatch") == 0) {
        EXPECT_FALSE(button("DeleteBatch")->isEnabled());
        batchtest::clickToolbar(window.get(), "ScanDocument");
    }
    ASSERT_TRUE(button(c.button)->isEnabled());
    env.prompts().answer(c.answer);
    if (c.failRemove)
        platform::fs::failAlways(platform::fs::Op::Remove);

    batchtest::clickToolbar(window.get(), c.button);
    platform::fs::clearFaults();

    QStringList boxes;
    for (const auto& m : env.prompts().messages())
        boxes << m.title + QLatin1Char('|') + m.text;
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_FALSE(env.prompts().hadUnexpected());
    EXPECT_EQ(folders(), c.foldersAfter);
    EXPECT_EQ(mdlGlobal::CurrentBatchPath.isEmpty(), c.closed);
    if (c.closed)
        return;
    EXPECT_EQ(rows(), c.rowsAfter);
    const auto sel = list->selectedItems();
    EXPECT_EQ(sel.isEmpty() ? QString() : sel.first()->text(0), QLatin1String(c.shownAfter));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Panel(13)"))->text(), QString());
    EXPECT_EQ(
        window->findChild<QLabel*>(QStringLiteral("Panel(4)"))->text(), QString::number(c.rowsAfter.size()));
    EXPECT_TRUE(button("Exit")->isEnabled());
}

const QString kTitle = platform::appTitle();
using P = platform::Answer;

INSTANTIATE_TEST_SUITE_P(Deletes, FrmScanMainCommandsTest,
    ::testing::Values(DeleteCase { "MiddleRowGivesItsPlaceToTheNext", "DeleteDocument", "D2", P::Yes, false,
                          { "D1", "D3" }, "D3", { "D1", "D3" }, false, { "删除档案|确认删除档案[D2]?" } },
        DeleteCase { "LastRowGivesItsPlaceToTheNewLast", "DeleteDocument", "D3", P::Yes, false,
            { "D1", "D2" }, "D2", { "D1", "D2" }, false, { "删除档案|确认删除档案[D3]?" } },
        DeleteCase { "DeclinedDocumentStays", "DeleteDocument", "D1", P::No, false, { "D1", "D2", "D3" },
            "D1", { "D1", "D2", "D3" }, false, { "删除档案|确认删除档案[D1]?" } },
        DeleteCase { "FailedDocumentDeleteKeepsItsRow", "DeleteDocument", "D2", P::Yes, true,
            { "D1", "D2", "D3" }, "D2", { "D1", "D2", "D3" }, false,
            { "删除档案|确认删除档案[D2]?", kTitle + "|删除档案失败!" } },
        DeleteCase { "DeletedBatchClosesTheWindow", "DeleteBatch", "D1", P::Yes, false, {}, "", {}, true,
            { kTitle + "|确认删除档案包[b1]?" } },
        DeleteCase { "DeclinedBatchStays", "DeleteBatch", "D1", P::No, false, { "D1", "D2", "D3" }, "D1",
            { "D1", "D2", "D3" }, false, { kTitle + "|确认删除档案包[b1]?" } },
        DeleteCase { "FailedBatchDeleteIsToldAndKeepsTheWindow", "DeleteBatch", "D1", P::Yes, true,
            { "D1", "D2", "D3" }, "D1", { "D1", "D2", "D3" }, false,
            { kTitle + "|确认删除档案包[b1]?", "提醒|删除档案包【b1】失败！" } }),
    testenv::rowsNamedBy(&DeleteCase::name));

// ---- After the last document ----------------------------------------------

// How the batch's only document went, the paging input that follows, and the
// page command after it.
enum class Gone { DeletedFromTheToolbar, RemovedOutsideThenRefreshed };

struct AfterLastCase {
    const char* name;
    Gone gone;
    const char* viewButton; // clicked while the document was still shown; "" for none
    std::vector<Qt::Key> paging; // keys to the focus after it went
    Qt::Key command; // M (answered "1") or a correction key
    QString box; // the command's one box, "title|text"
};

void PrintTo(const AfterLastCase& row, std::ostream* os)
{
    *os << row.name;
}

class FrmScanMainAfterLastDocumentTest : public ::testing::TestWithParam<AfterLastCase> {
protected:
    void SetUp() override
    {
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 5);
        batch = mdlGlobal::CurrentBatchPath;
        window = std::make_unique<FrmScanMain>();
        mdlGlobal::CurrentBatchPath = batch;
        window->OpenBatch();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        mdlGlobal::CurrentBatchPath.clear();
    }
    template <typename T = QWidget> T* find(const char* name)
    {
        return batchtest::child<T>(window.get(), name);
    }
    viewer::ImageView& viewer() { return *find<ScanView>("ScanView1")->imageView(); }
    QWidget* toolButton(QToolBar* bar, const char* key)
    {
        return bar->widgetForAction(bar->findChild<QAction*>(QLatin1String(key)));
    }
    void pressOnFocus(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    }
    // The document's folder goes as the operator makes it go.
    void makeTheDocumentGo(Gone gone)
    {
        if (gone == Gone::DeletedFromTheToolbar) {
            env.prompts().answer(platform::Answer::Yes);
            QTest::mouseClick(toolButton(find<QToolBar>("tlMain"), "DeleteDocument"), Qt::LeftButton);
        } else {
            ASSERT_TRUE(QDir(batch + QStringLiteral("/D1")).removeRecursively());
            // "刷新" from the list's context menu.
            ASSERT_TRUE(batchtest::chooseFromListMenu(window.get(), "mnuReflash"));
        }
        ASSERT_TRUE(find<QTreeWidget>("lstView")->topLevelItemCount() == 0);
        env.prompts().clear();
    }

    testenv::TestEnv env;
    QString batch;
    std::unique_ptr<FrmScanMain> window;
};

// Nothing is selected by any paging; each page command finds no page and
// says so in its own box; no list of the document is written again.
TEST_P(FrmScanMainAfterLastDocumentTest, PagingSelectsNothingAndPageCommandsFindNoPage)
{
    const AfterLastCase& c = GetParam();
    if (*c.viewButton)
        QTest::mouseClick(toolButton(find<QToolBar>("tlPage"), c.viewButton), Qt::LeftButton);
    makeTheDocumentGo(c.gone);
    ASSERT_EQ(viewer().SelectedPageNum(), -1);

    // The focus is where the operator left it, or on the empty page view.
    QTest::mouseClick(viewer().ImgView(0), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    for (Qt::Key key : c.paging)
        pressOnFocus(key);
    EXPECT_EQ(viewer().SelectedPageNum(), -1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(viewer().ImgView(i)->tag(), QString()) << i;
    EXPECT_EQ(find<QComboBox>("cboPage")->count(), 0);
    EXPECT_TRUE(env.prompts().messages().empty()) << testenv::describeCalls(env.prompts());

    if (c.command == Qt::Key_M) {
        testenv::onNextModal<frmInput>([](frmInput* d) {
            testenv::typeInto(d, QStringLiteral("txtInput"), QStringLiteral("1"));
            testenv::clickOn(d, "cmdOK");
        });
    }
    pressOnFocus(c.command);
    QStringList boxes;
    for (const auto& m : env.prompts().messages())
        boxes << m.title + QLatin1Char('|') + m.text;
    EXPECT_EQ(boxes, QStringList { c.box });
    EXPECT_EQ(env.prompts().messages().front().icon, platform::Icon::Critical);
    EXPECT_FALSE(QFileInfo::exists(batch + QStringLiteral("/D1")));
    EXPECT_EQ(QDir(batch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

const QString kMoveFailed = kTitle + QStringLiteral("|移动第1页图片出错.");
const QString kTurnFailed = QStringLiteral("修图|旋转图像时失败 [错误-Rotate: 没有图像]");
constexpr Gone kDeleted = Gone::DeletedFromTheToolbar;

INSTANTIATE_TEST_SUITE_P(Inputs, FrmScanMainAfterLastDocumentTest,
    ::testing::Values(AfterLastCase { "MoveStraightAfter", kDeleted, "", {}, Qt::Key_M, kMoveFailed },
        AfterLastCase { "PageDownThenMove", kDeleted, "", { Qt::Key_PageDown }, Qt::Key_M, kMoveFailed },
        AfterLastCase { "PageUpThenMove", kDeleted, "", { Qt::Key_PageUp }, Qt::Key_M, kMoveFailed },
        AfterLastCase { "PeriodThenMove", kDeleted, "", { Qt::Key_Period }, Qt::Key_M, kMoveFailed },
        AfterLastCase { "CommaThenMove", kDeleted, "", { Qt::Key_Comma }, Qt::Key_M, kMoveFailed },
        AfterLastCase { "FourPageViewPeriodThenMove", kDeleted, "FourPageView",
            { Qt::Key_Period, Qt::Key_Period }, Qt::Key_M, kMoveFailed },
        AfterLastCase { "TwoPageViewPageDownThenMove", kDeleted, "TwoPageView", { Qt::Key_PageDown },
            Qt::Key_M, kMoveFailed },
        AfterLastCase { "TurnStraightAfter", kDeleted, "", {}, Qt::Key_Q, kTurnFailed },
        AfterLastCase { "PageDownThenTurn", kDeleted, "", { Qt::Key_PageDown }, Qt::Key_Q, kTurnFailed },
        AfterLastCase { "RefreshedPageDownThenMove", Gone::RemovedOutsideThenRefreshed, "",
            { Qt::Key_PageDown }, Qt::Key_M, kMoveFailed }),
    testenv::rowsNamedBy(&AfterLastCase::name));

} // namespace
