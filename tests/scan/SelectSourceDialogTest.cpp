// The source dialog of "选择扫描仪", answered by clicks as the operator does.
#include "scan/SelectSourceDialog.h"

#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each row's text is the display name, two spaces, then the backend name in parentheses, for
// example "Acme One  (a:0)".
const QList<scanner::DeviceInfo> kTwoScanners
    = { { QStringLiteral("a:0"), QStringLiteral("Acme"), QStringLiteral("One"), {} },
          { QStringLiteral("b:0"), QStringLiteral("Acme"), QStringLiteral("Two"), {} } };

// Looks the list up by object name. A null result lets a script skip its mouse work instead of
// crashing.
QListWidget* sources(QDialog* d)
{
    return testenv::child<QListWidget>(d, QStringLiteral("lstSources"));
}

QPoint rowCentre(QListWidget* list, int row)
{
    // Clicks are aimed at the row's visual centre in viewport coordinates, which is where the list
    // takes mouse events from.
    return list->visualItemRect(list->item(row)).center();
}

// Runs the dialog with the script acting on it; the row it returns. A
// dialog the script left open is cancelled.
int choose(const QList<scanner::DeviceInfo>& devices, int current, std::function<void(QDialog*)> script)
{
    // The script runs once the modal dialog is shown. A dialog the script leaves open is rejected,
    // so choose can never block, and the rejection yields -1.
    testenv::onNextModal<QDialog>([script](QDialog* d) {
        script(d);
        if (d->isVisible())
            d->reject();
    });
    // Blocks in the dialog's modal loop until the queued script answers it.
    return SelectSourceDialog::choose(devices, current, nullptr);
}

TEST(SelectSourceDialog, ListsEveryScannerStartsOnTheCurrentOneAndGivesTheClickedRow)
{
    testenv::TestEnv env;
    const int chosen = choose(kTwoScanners, 1, [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("选择扫描仪"));
        QListWidget* list = sources(d);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2);
        // Two scanners of one model differ by their device names.
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Acme One  (a:0)"));
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("Acme Two  (b:0)"));
        // The tooltip holds the bare backend name.
        EXPECT_EQ(list->item(1)->toolTip(), QStringLiteral("b:0"));
        // The list starts on row 1 because current was 1.
        EXPECT_EQ(list->currentRow(), 1);
        // Row 0 is clicked before OK, so the returned row is the clicked one rather than the
        // starting one.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 0));
        testenv::clickOn(d, QStringLiteral("cmdOK"));
    });
    EXPECT_EQ(chosen, 0);
}

struct StartCase {
    const char* what;
    int current;
};

class SelectSourceDialogStart : public ::testing::TestWithParam<StartCase> { };

// Both -1 and 2 (one past the last of two rows) are outside the list, so the dialog starts on row
// 0 and OK returns 0.
TEST_P(SelectSourceDialogStart, ACurrentThatIsNoRowStartsOnTheFirst)
{
    testenv::TestEnv env;
    const int chosen = choose(kTwoScanners, GetParam().current, [](QDialog* d) {
        if (QListWidget* list = sources(d)) {
            EXPECT_EQ(list->currentRow(), 0);
        }
        testenv::clickOn(d, QStringLiteral("cmdOK"));
    });
    EXPECT_EQ(chosen, 0);
}

// rowsNamedBy names each instance after its what field.
INSTANTIATE_TEST_SUITE_P(Rows, SelectSourceDialogStart,
    ::testing::Values(StartCase { "none", -1 }, StartCase { "past the end", 2 }),
    testenv::rowsNamedBy(&StartCase::what));

TEST(SelectSourceDialog, ADoubleClickedRowIsChosen)
{
    testenv::TestEnv env;
    const int chosen = choose(kTwoScanners, 0, [](QDialog* d) {
        // A double click: the first click's press and release, then the
        // second press as the double click.
        if (QListWidget* list = sources(d)) {
            // mouseDClick sends only the second press as a double click, so the mouseClick before
            // it supplies the first press and release.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 1));
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 1));
        }
        // If the double click did not close the dialog, the failure is reported and the dialog is
        // rejected so the test does not hang.
        if (d->isVisible()) {
            ADD_FAILURE() << "the double click did not answer the dialog";
            d->reject();
        }
    });
    EXPECT_EQ(chosen, 1);
}

TEST(SelectSourceDialog, CancelOrCloseChoosesNothing)
{
    testenv::TestEnv env;
    EXPECT_EQ(choose(kTwoScanners, 1,
                  [](QDialog* d) {
                      if (QListWidget* list = sources(d))
                          QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 0));
                      testenv::clickOn(d, QStringLiteral("cmdCancel"));
                  }),
        -1);
    EXPECT_EQ(choose(kTwoScanners, 1, [](QDialog* d) { d->close(); }), -1);
}

// With no scanner found, "确定" cannot be clicked: only "取消" answers.
TEST(SelectSourceDialog, WithoutScannersOnlyCancelAnswers)
{
    testenv::TestEnv env;
    // An empty list with current 0 leaves no row to start on.
    const int chosen = choose({}, 0, [](QDialog* d) {
        auto* ok = testenv::child<QPushButton>(d, QStringLiteral("cmdOK"));
        ASSERT_NE(ok, nullptr);
        EXPECT_FALSE(ok->isEnabled());
        // Clicking the disabled button does nothing, so the dialog must still be visible
        // afterwards.
        testenv::clickOn(d, QStringLiteral("cmdOK"));
        EXPECT_TRUE(d->isVisible());
        testenv::clickOn(d, QStringLiteral("cmdCancel"));
    });
    EXPECT_EQ(chosen, -1);
}

} // namespace
