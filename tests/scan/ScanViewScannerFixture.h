#pragma once
// A workspace whose page source a test installs: a scripted source the test
// keeps a pointer to, in an application folder with one open batch "b1".
#include "scan/ScanView.h"
#include "scanner/FakePageSource.h"
#include "store/mdlGlobal.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace scantest {

// Installs a factory that hands the workspace a fake source the test keeps
// a pointer to.
struct FakeFactory {
    explicit FakeFactory(QList<scanner::DeviceInfo> devices
        = { { QStringLiteral("fake:0"), QStringLiteral("Tessaroll"), QStringLiteral("Fake Scanner"), {} } },
        int current = 0)
    {
        ScanView::setPageSourceFactory([this, devices, current]() -> std::unique_ptr<scanner::PageSource> {
            auto f = std::make_unique<scanner::FakePageSource>(devices, current);
            source = f.get();
            if (prepare)
                prepare(*f);
            return f;
        });
    }
    ~FakeFactory() { ScanView::setPageSourceFactory(nullptr); }
    scanner::FakePageSource* source = nullptr;
    std::function<void(scanner::FakePageSource&)> prepare;
};

class ScanViewScannerBoxTest : public ::testing::Test {
protected:
    ScanViewScannerBoxTest()
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        QDir().mkpath(mdlGlobal::CurrentBatchPath);
    }
    ~ScanViewScannerBoxTest() override { mdlGlobal::CurrentBatchPath.clear(); }

    template <class T = QWidget> T* child(ScanView& v, const char* name)
    {
        auto* w = v.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    bool enabled(ScanView& v, const char* name) { return child<QPushButton>(v, name)->isEnabled(); }
    QColor labelColour(ScanView& v)
    {
        return child<QLabel>(v, "lblCurrentScannerName")->palette().color(QPalette::WindowText);
    }

    testenv::TestEnv env;
};

} // namespace scantest
