// The about box as the start window's "系统帮助" opens it: Enter and Esc
// close it as its button does, and the start window takes input again.
#include "batch/frmAbout.h"

#include "BatchTestSupport.h"
#include "batch/frmMain.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// name gives the generated test its name through rowsNamedBy, and key is the key pressed while the
// box is up.
struct CloseKey {
    const char* name;
    Qt::Key key;
};

class AboutBox : public ::testing::TestWithParam<CloseKey> {
protected:
    AboutBox() { mdlGlobal::InitGlobalVariable(env.appFolder()); }

    testenv::TestEnv env;
};

TEST_P(AboutBox, KeyClosesTheBox)
{
    frmMain start;
    start.show();
    bool stillUp = true;
    // The handler is registered before the click because the click on btnHelp returns only after
    // the modal box closes; the handler runs inside that modal loop.
    testenv::onNextModal<frmAbout>([&](frmAbout* box) {
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the focused widget if it lies inside the box, and otherwise to the box
        // itself.
        QWidget* target = focus && box->isAncestorOf(focus) ? focus : box;
        QTest::keyClick(target, GetParam().key);
        stillUp = box->isVisible();
        // A box that is still up after the key is rejected, so the modal call returns and the test
        // reports the failure instead of hanging.
        if (stillUp)
            box->reject();
    });
    testenv::clickOn(&start, "btnHelp");
    EXPECT_FALSE(stillUp) << "the box stayed up after the key";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(start.isVisible());
    // Closing the box must raise no prompt of any kind.
    EXPECT_TRUE(env.prompts().calls().empty()) << testenv::describeCalls(env.prompts());
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutBox,
    ::testing::Values(CloseKey { "Enter", Qt::Key_Return }, CloseKey { "Escape", Qt::Key_Escape }),
    testenv::rowsNamedBy(&CloseKey::name));

} // namespace
