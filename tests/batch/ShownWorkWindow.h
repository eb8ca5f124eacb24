/*
 * Gives tests one shared window fixture. The constructor makes a batch in a fresh test
 * environment, keeps its path and adds document D1 to it. open() builds the work window, sets the
 * global current batch back to the kept path, opens the batch, shows the window and waits until it
 * is active. The remaining helpers look up the window's named children, its scan view's image
 * viewer and the status panel labels, or send a key to the focused widget.
 */
#pragma once
// The batch work window on a batch holding the five-page document D1,
// opened, shown and active as the start window opens it (open()); more
// documents may be made before.
#include "BatchTestSupport.h"
#include "batch/FrmScanMain.h"
#include "scan/ScanView.h"
#include "store/mdlGlobal.h"
#include "support/TestEnv.h"
#include "viewer/ImageView.h"
#include "viewer/ViewerTestDocument.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

class ShownWorkWindow : public ::testing::Test {
protected:
    ShownWorkWindow()
    {
        viewertest::openBatch(env);
        // The path is kept here so that open() can put it back in the global, whatever has changed
        // the global in between.
        batch = mdlGlobal::CurrentBatchPath;
        viewertest::makeDocument(QStringLiteral("D1"), 5);
    }
    ~ShownWorkWindow() override
    {
        // The window is destroyed before the global is cleared, so it is torn down while the path
        // it opened is still set.
        window.reset();
        mdlGlobal::CurrentBatchPath.clear();
    }

    void open()
    {
        window = std::make_unique<FrmScanMain>();
        mdlGlobal::CurrentBatchPath = batch;
        window->OpenBatch();
        window->show();
        window->activateWindow();
        // An ASSERT in this void helper returns only from open(), so a test that calls it goes on
        // running after a failed wait unless it checks for a fatal failure.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename T = QWidget> T* find(const char* name)
    {
        return batchtest::child<T>(window.get(), name);
    }
    viewer::ImageView& viewer() { return *find<ScanView>("ScanView1")->imageView(); }
    // For example, panel(13) looks up the label named "Panel(13)" and returns its current text.
    QString panel(int n) { return find<QLabel>(qPrintable(QStringLiteral("Panel(%1)").arg(n)))->text(); }
    static void pressOnFocus(Qt::Key key)
    {
        // The key goes to whichever widget has application focus, and the test fails if no widget
        // has it.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    }

    testenv::TestEnv env;
    QString batch;
    std::unique_ptr<FrmScanMain> window;
};
