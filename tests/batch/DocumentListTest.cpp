// The batch work window's document list, inside the window as the start
// window opens it.
#include "batch/DocumentList.h"

#include "BatchTestSupport.h"
#include "batch/FrmScanMain.h"
#include "scan/ScanView.h"
#include "store/mdlGlobal.h"
#include "viewer/ImageView.h"
#include "viewer/ViewerTestDocument.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

using batchtest::child;

class DocumentListTest : public ::testing::Test {
protected:
    DocumentListTest()
    {
        viewertest::openBatch(env);
        batch = mdlGlobal::CurrentBatchPath;
        viewertest::makeDocument(QStringLiteral("D1"), 5);
    }
    ~DocumentListTest() override
    {
        window.reset();
        mdlGlobal::CurrentBatchPath.clear();
    }

    // The window on the batch, shown and active, as the start window opens it.
    void open()
    {
        window = std::make_unique<FrmScanMain>();
        mdlGlobal::CurrentBatchPath = batch;
        window->OpenBatch();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename T = QWidget> T* find(const char* name) { return child<T>(window.get(), name); }
    viewer::ImageView& viewer() { return *find<ScanView>("ScanView1")->imageView(); }
    QString panel(int n) { return find<QLabel>(qPrintable(QStringLiteral("Panel(%1)").arg(n)))->text(); }
    static void pressOnFocus(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    }

    testenv::TestEnv env;
    QString batch;
    std::unique_ptr<FrmScanMain> window;
};

// Letters typed in the document list go to the key map, never to a search
// of the list: "O" is no command and leaves the document on screen.
TEST_F(DocumentListTest, LettersInTheDocumentListDoNotSwitchDocuments)
{
    viewertest::makeDocument(QStringLiteral("one"), 2);
    viewertest::makeDocument(QStringLiteral("two"), 3);
    open();
    auto* list = find<QTreeWidget>("lstView");
    ASSERT_EQ(batchtest::names(list), (QStringList { "D1", "one", "two" }));
    const QRect row = list->visualItemRect(list->topLevelItem(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    ASSERT_EQ(QApplication::focusWidget(), list);
    ASSERT_EQ(panel(8), QStringLiteral("two"));
    for (Qt::Key key : { Qt::Key_O, Qt::Key_D, Qt::Key_N })
        pressOnFocus(key);
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("two"));
    EXPECT_EQ(panel(8), QStringLiteral("two"));
    EXPECT_EQ(viewer().Document()->DocName(), QStringLiteral("two"));
    EXPECT_EQ(viewer().PageCount(), 3);
    EXPECT_TRUE(env.prompts().calls().empty()) << testenv::describeCalls(env.prompts());
}

} // namespace
