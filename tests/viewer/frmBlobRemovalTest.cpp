/*
 * Runs frmBlobRemoval modally, ticks one of the location options and closes it with OK, Cancel or
 * the close box, then checks IsSuccess, iSelectIndex and what the INI file holds afterwards. A
 * second test writes a stored location first and shows the dialog still opens on option 0.
 */
#include "viewer/frmBlobRemoval.h"

#include "store/mdlGlobal.h"
#include "store/mdlINI.h"
#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace testenv;

namespace {

// One row: option ticked, closing button, expected result fields and the text expected after
// "Local=".
struct BlobCase {
    const char* name;
    int option; // -1: leave "全部" as it opens
    const char* button; // nullptr: the close box
    bool success;
    int index;
    const char* stored; // "" when nothing is written
};

class BlobRemoval : public ::testing::TestWithParam<BlobCase> {
protected:
    // InitGlobalVariable points IniFilePath into this test's app folder, so each test reads its
    // own INI file.
    void SetUp() override { mdlGlobal::InitGlobalVariable(env.appFolder()); }
    testenv::TestEnv env;
};

TEST_P(BlobRemoval, ResultAndSetting)
{
    const BlobCase& c = GetParam();
    frmBlobRemoval dlg;
    testenv::onNextModal([&](QWidget* w) {
        answerWith(w, c.option >= 0 ? QStringLiteral("optLocation(%1)").arg(c.option) : QString(), c.button);
    });
    dlg.exec();
    EXPECT_EQ(dlg.IsSuccess, c.success);
    EXPECT_EQ(dlg.iSelectIndex, c.index);
    // The whole INI file is read after exec so the check can look for the key or the section as a
    // whole.
    const QByteArray ini = testenv::readBytes(mdlGlobal::IniFilePath);
    // Cancel and the close box must not create the section at all, and they report index 0 even
    // though option 3 was ticked.
    if (*c.stored)
        EXPECT_TRUE(ini.contains(QByteArray("Local=") + c.stored)) << ini.toStdString();
    else
        EXPECT_FALSE(ini.contains("[BlobRemoval]")) << ini.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locations, BlobRemoval,
    ::testing::Values(BlobCase { "whole_page_as_opened", -1, "btnOK", true, 0, "0" },
        BlobCase { "left", 1, "btnOK", true, 1, "1" }, BlobCase { "right", 2, "btnOK", true, 2, "2" },
        BlobCase { "top", 3, "btnOK", true, 3, "3" }, BlobCase { "bottom", 4, "btnOK", true, 4, "4" },
        BlobCase { "cancel", 3, "btnCancle", false, 0, "" },
        BlobCase { "close_box", 3, nullptr, false, 0, "" }),
    testenv::rowsNamedBy(&BlobCase::name));

TEST(BlobRemovalDialog, EveryUseOpensOnWholePage)
{
    testenv::TestEnv env;
    mdlGlobal::InitGlobalVariable(env.appFolder());
    // Local=3 is stored before the dialog is built, yet option 0 is still the checked one.
    mdlINI::WriteINI(
        mdlGlobal::IniFilePath, QStringLiteral("BlobRemoval"), QStringLiteral("Local"), QStringLiteral("3"));
    frmBlobRemoval dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("装书孔设置"));
    EXPECT_TRUE(dlg.findChild<QAbstractButton*>(QStringLiteral("optLocation(0)"))->isChecked());
    EXPECT_EQ(
        dlg.findChild<QAbstractButton*>(QStringLiteral("optLocation(4)"))->text(), QStringLiteral("底部"));
}

} // namespace
