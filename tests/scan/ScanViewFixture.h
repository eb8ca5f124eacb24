#pragma once
// A workspace on its own, in its own application folder, with no page source
// installed: what the tests of its parts drive it through.
#include "scan/ScanView.h"
#include "store/mdlGlobal.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace scantest {

inline const char* const kScanButtons[] = { "btnScanNewDoc", "btnScanAppendPage", "btnScanInsertPage",
    "btnDoubleScanNewDoc", "btnDoubleScanAppendPage", "btnDoubleScanInsertPage" };
inline const char* const kAppendInsert[]
    = { "btnScanAppendPage", "btnScanInsertPage", "btnDoubleScanAppendPage", "btnDoubleScanInsertPage" };

class ScanViewTest : public ::testing::Test {
protected:
    ScanViewTest() { mdlGlobal::InitGlobalVariable(env.appFolder()); }

    template <class T = QWidget> T* child(const char* name)
    {
        auto* w = view.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    bool enabled(const char* name) { return child<QPushButton>(name)->isEnabled(); }
    // The workspace shown with its scan panel beside the viewer, where the
    // operator's clicks reach the panel's controls.
    void showPanel()
    {
        view.resize(1200, 900);
        view.setShowScanProfile(true);
        view.show();
    }
    // A click on the control of that name as the operator gives it: on a
    // button its middle, on a check box or an option its indicator.
    void click(const char* name)
    {
        QWidget* w = child(name);
        if (!w)
            return;
        const QPoint at = qobject_cast<QPushButton*>(w) ? w->rect().center() : QPoint(6, w->height() / 2);
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    }
    QString ini() { return QString::fromUtf8(testenv::readBytes(mdlGlobal::IniFilePath)); }
    QString log() { return testenv::logText(env); }
    // A batch "b1" with one document "D1" of the given number of pages, open.
    void openBatchWithDocument(int pages)
    {
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        const QString folder = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1");
        QDir().mkpath(folder);
        QByteArray list;
        for (int i = 1; i <= pages; ++i) {
            list += "P" + QByteArray::number(i) + "$";
            imaging::ImageControl page;
            page.assignHandle(imaging::PixHandle::create(40 + 10 * i, 60, 1));
            page.setSaveFileName(folder + QStringLiteral("/P%1.tif").arg(i));
            page.setSaveFileType(imaging::FileType::TiffBitonal);
            page.setSaveCompression(imaging::Compression::Group4);
            page.save();
            ASSERT_EQ(page.lastError(), 0);
        }
        testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), list);
    }

    testenv::TestEnv env;
    ScanView view;
};

} // namespace scantest
