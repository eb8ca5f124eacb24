// The batch work window's keys: the page keys page whatever has the focus,
// every other key goes to the workspace's key map first.
#include "FrmScanMainFixture.h"
#include "support/DialogDriver.h"
#include "support/WindowFocus.h"

namespace {

using namespace frmscanmaintest;

TEST_F(FrmScanMainTest, PageKeysPageWhateverHasTheFocusAndOtherKeysGoToTheWorkspace)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D1"), 3);
    auto w = open(batch);
    QWidget* focus = testenv::focusOn(w.get(), list(*w));
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->window(), w.get());

    key(focus, Qt::Key_PageDown);
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), 2);
    EXPECT_EQ(panel(*w, 10), QStringLiteral("2/3"));
    // The list did not move its row: the window took the key.
    EXPECT_EQ(list(*w)->currentItem()->text(0), QStringLiteral("D1"));
    key(focus, Qt::Key_PageDown);
    key(focus, Qt::Key_PageDown);
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), 3);
    key(focus, Qt::Key_PageUp);
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), 2);
    // "," and "." are the viewer's: they reach it through the workspace.
    key(focus, Qt::Key_Period);
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), 3);
    key(focus, Qt::Key_Comma);
    key(focus, Qt::Key_Comma);
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), 1);
    // Esc does not close the window.
    key(focus, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    w->close();
}

// Q turns the page on screen, Space saves it and goes on, W and H turn and
// undo, M moves the page: the keyboard alone, with the focus in the list.
TEST_F(FrmScanMainTest, TheOperatorCorrectsADocumentWithTheKeyboardAlone)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D1"), 3);
    auto w = open(batch);
    QWidget* focus = testenv::focusOn(w.get(), list(*w));
    ASSERT_NE(focus, nullptr);
    ScanView* ws = workspace(*w);
    const auto width = [ws] { return ws->imageView()->ImageWidth().value_or(0); };
    ASSERT_EQ(width(), 160);

    key(focus, Qt::Key_Q);
    EXPECT_EQ(width(), 220);
    key(focus, Qt::Key_Space);
    EXPECT_EQ(ws->SelectedPageNum(), 2);
    imaging::ImageControl saved;
    saved.load(batch + QStringLiteral("/D1/P121501010001.tif"));
    ASSERT_EQ(saved.lastError(), 0);
    EXPECT_EQ(saved.width(), 220);

    key(focus, Qt::Key_W);
    EXPECT_EQ(width(), 220);
    key(focus, Qt::Key_H);
    EXPECT_EQ(width(), 160);

    onNextModal<QDialog>([](QDialog* d) {
        testenv::typeInto(d, QStringLiteral("txtInput"), QStringLiteral("1"));
        QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("txtInput")), Qt::Key_Return);
    });
    key(focus, Qt::Key_M);
    EXPECT_EQ(testenv::readBytes(batch + QStringLiteral("/D1/Doc.dat")),
        QByteArray("P121501010002$P121501010001$P121501010003$"));
    EXPECT_EQ(ws->SelectedPageNum(), 1);
    EXPECT_TRUE(env.prompts().messages().empty()) << testenv::describeCalls(env.prompts());
    // The list kept its row: the workspace took the letters.
    EXPECT_EQ(list(*w)->currentItem()->text(0), QStringLiteral("D1"));
    w->close();
}

} // namespace
