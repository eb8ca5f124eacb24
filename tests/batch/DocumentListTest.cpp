// The batch work window's document list, inside the window as the start
// window opens it.
#include "batch/DocumentList.h"

#include "ShownWorkWindow.h"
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

class DocumentListTest : public ShownWorkWindow { };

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
