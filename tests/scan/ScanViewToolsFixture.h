/*
 * Holds the helpers and fixtures the tool-tab tests share. RecordingTarget takes the place of the
 * viewer behind setToolTarget and turns each command into a string in calls, so a test compares
 * what a click or key produced with a literal. The free helpers find widgets by object name, click
 * a tab or button at its centre, and write the editor program into the ini. ScanViewToolsFixture
 * attaches a recorder to a shown workspace, while ScanViewToolsOnDocumentTest writes a three-page
 * batch to disk and loads it into a workspace with no target set.
 */
#pragma once
// A shown workspace whose tool panels and key map call a recording tool
// target, and one that shows a three-page document in the real viewer: what
// the tests of the tool tabs and of the key map drive.
#include "scan/ScanView.h"
#include "scan/ToolTarget.h"
#include "store/mdlGlobal.h"
#include "store/mdlINI.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scantest {

// Records the viewer commands that the panels and the key map call.
class RecordingTarget : public ToolTarget {
public:
    // Each command appends one entry in call order. Tests may clear the log to examine only what
    // follows.
    std::vector<std::string> calls;
    // This is the value IO_ModifyPage returns; false stands for an editor that did not start.
    bool editorStarts = true;

    void IO_Rotate(int iRotate, bool bBatch) override
    {
        // The angle is logged as given, so negative turns stay negative, as in
        // IO_Rotate(-1,False).
        add("IO_Rotate(" + std::to_string(iRotate) + "," + flag(bBatch) + ")");
    }
    void IO_BackClear(bool b) override { add("IO_BackClear(" + flag(b) + ")"); }
    void IO_Despeckle(bool b) override { add("IO_Despeckle(" + flag(b) + ")"); }
    void IO_Deskew(bool b) override { add("IO_Deskew(" + flag(b) + ")"); }
    void IO_RemovalBlob(bool b) override { add("IO_RemovalBlob(" + flag(b) + ")"); }
    void IO_RemovalLine(bool b) override { add("IO_RemovalLine(" + flag(b) + ")"); }
    void IO_SoftenFont(bool b) override { add("IO_SoftenFont(" + flag(b) + ")"); }
    void IO_SharpenFont(bool b) override { add("IO_SharpenFont(" + flag(b) + ")"); }
    void IO_AdjustFontBlack(bool b) override { add("IO_AdjustFontBlack(" + flag(b) + ")"); }
    void IO_Background_Color(bool b) override { add("IO_Background_Color(" + flag(b) + ")"); }
    void IO_Brightness(bool b) override { add("IO_Brightness(" + flag(b) + ")"); }
    void IO_ToBW(bool b) override { add("IO_ToBW(" + flag(b) + ")"); }
    void IO_FlagSelectColor() override { add("IO_FlagSelectColor"); }
    void IO_SaveGotoNextPage() override { add("IO_SaveGotoNextPage"); }
    void IO_CancleProcess() override { add("IO_CancleProcess"); }
    void IO_SplitPage() override { add("IO_SplitPage"); }
    void IO_MergePage() override { add("IO_MergePage"); }
    bool IO_ModifyPage(const QString& exe) override
    {
        add("IO_ModifyPage(" + exe.toStdString() + ")");
        return editorStarts;
    }
    // Logs the key and Shift but leaves KeyCode as it was, so a key that ends up here comes back
    // non-zero to the caller, which the key table counts as not consumed.
    void UserControl_KeyDown(int& KeyCode, int Shift) override
    {
        add("viewer(" + std::to_string(KeyCode) + "," + std::to_string(Shift) + ")");
    }

    // Gives the only entry, or "calls: N" for zero or several entries. For example, an empty log
    // gives "calls: 0", which never equals a command string.
    std::string only() const
    {
        return calls.size() == 1 ? calls[0] : "calls: " + std::to_string(calls.size());
    }

private:
    static std::string flag(bool b) { return b ? "True" : "False"; }
    void add(const std::string& s) { calls.push_back(s); }
};

// Looks up a descendant of the view by type and object name. A miss records a non-fatal failure
// naming the widget and returns nullptr.
template <class T = QWidget> T* child(const ScanView& view, const char* name)
{
    auto* w = view.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A click on the tab, as the operator brings a panel into view.
inline void chooseTab(const ScanView& view, int index)
{
    // Clicks the centre of the tab's rectangle, as the mouse would. A failed index check ends only
    // this helper, because an ASSERT in a void function returns from that function, not from the
    // test.
    auto* bar = child<QTabBar>(view, "tabIOBar");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(bar->currentIndex(), index);
}

inline void clickButton(const ScanView& view, const char* name)
{
    // The click lands at the button's centre and goes through the widget's own mouse handling, so
    // a disabled button emits nothing.
    auto* b = child<QPushButton>(view, name);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

inline QString buttonText(const ScanView& view, const char* name)
{
    return child<QPushButton>(view, name)->text();
}

inline void setEditor(const QString& program)
{
    // Writes the program into ModifyPageExe in the ScanView section of the ini at IniFilePath, the
    // value the edit button passes on.
    mdlINI::WriteINI(
        mdlGlobal::IniFilePath, QStringLiteral("ScanView"), QStringLiteral("ModifyPageExe"), program);
}

// The notice each refused tool or key shows while editing runs. It is declared inline so every
// test shares one definition.
inline const QString kEditingNotice
    = QStringLiteral("目前正在使用PhotoShop编辑图像，请等退出PhotoShop后再操作！");

class ScanViewToolsFixture {
protected:
    // Members are built before this body in the order env, target, view, so InitGlobalVariable
    // runs after the view already exists. The target is attached last, after the view is sized and
    // shown with the scan profile visible.
    ScanViewToolsFixture()
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        view.resize(1200, 900);
        view.setShowScanProfile(true);
        view.show();
        view.setToolTarget(&target);
    }
    // Detaches the target from the view before the members are destroyed in reverse order: view,
    // target, env.
    ~ScanViewToolsFixture() { view.setToolTarget(nullptr); }

    void chooseTab(int index) { scantest::chooseTab(view, index); }
    void clickButton(const char* name) { scantest::clickButton(view, name); }

    testenv::TestEnv env;
    RecordingTarget target;
    ScanView view;
};

class ScanViewToolsTest : public ScanViewToolsFixture, public ::testing::Test { };

// The real viewer: Q turns the page on screen, Ctrl+Q asks for the pages.
class ScanViewToolsOnDocumentTest : public ::testing::Test {
protected:
    // Builds b1/D1 under BatchRootPath with pages P1 to P3, each a 60x100 1-bit Group 4 TIFF, plus
    // a Doc.dat listing "P1$P2$P3$". It then loads D1, so page 1 is shown.
    ScanViewToolsOnDocumentTest()
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        const QString folder = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1");
        QDir().mkpath(folder);
        QByteArray list;
        for (int i = 1; i <= 3; ++i) {
            list += "P" + QByteArray::number(i) + "$";
            imaging::ImageControl page;
            page.assignHandle(imaging::PixHandle::create(60, 100, 1));
            page.setSaveFileName(folder + QStringLiteral("/P%1.tif").arg(i));
            page.setSaveFileType(imaging::FileType::TiffBitonal);
            page.setSaveCompression(imaging::Compression::Group4);
            page.save();
        }
        testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), list);
        view.resize(1200, 900);
        view.show();
        view.LoadImage(QStringLiteral("D1"));
    }
    // Reads the shown page's width; a quarter turn of a 60x100 page makes it 100.
    std::optional<int> width() const { return view.imageView()->ImageWidth(); }

    testenv::TestEnv env;
    ScanView view;
};

} // namespace scantest
