#pragma once
// The batch work window as the start window opens it, on batches made by
// hand under the working root: its controls found by name, keys sent to a
// widget.
#include "WorkWindowDriver.h"
#include "batch/FrmScanMain.h"
#include "imaging/ImageControl.h"
#include "scan/ScanView.h"
#include "store/mdlGlobal.h"
#include "support/LogText.h"
#include "support/OnNextModal.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include <sys/stat.h>

namespace frmscanmaintest {

using platform::Answer;
using testenv::onNextModal;

// A batch under the working root, made by hand: each document is a folder
// with its page list and one small page file per entry.
inline QString makeBatch(const QString& name)
{
    const QString path = mdlGlobal::BatchRootPath + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

// A small 1-bit page: a frame with n bars inside, so pages tell apart.
inline void writePage(const QString& path, int n)
{
    constexpr int w = 160, h = 220;
    imaging::PixHandle pix = imaging::PixHandle::create(w, h, 1);
    std::vector<std::uint8_t> row(w / 8);
    for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0);
        const bool edge = y < 4 || y >= h - 4;
        const bool bar = y >= 30 && (y - 30) % 24 < 8 && (y - 30) / 24 < n;
        for (int x = 0; x < w; ++x) {
            const bool black = edge || x < 4 || x >= w - 4 || (bar && x >= 24 && x < w - 24);
            if (black)
                row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        }
        pix.setRow(y, row.data());
    }
    imaging::ImageControl c;
    c.assignHandle(std::move(pix));
    c.setSaveFileName(path);
    c.setSaveFileType(imaging::FileType::TiffBitonal);
    c.setSaveCompression(imaging::Compression::Group4);
    c.save();
    ASSERT_EQ(c.lastError(), 0) << path.toStdString();
}

inline void makeDocument(const QString& batch, const QString& name, int pages)
{
    const QString folder = batch + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    QByteArray list;
    for (int i = 1; i <= pages; ++i) {
        const QByteArray page = "P12150101000" + QByteArray::number(i);
        list += page + "$";
        writePage(folder + QLatin1Char('/') + QString::fromLatin1(page) + QStringLiteral(".tif"), i);
    }
    testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), list);
}

class FrmScanMainTest : public ::testing::Test {
protected:
    FrmScanMainTest() { mdlGlobal::InitGlobalVariable(env.appFolder()); }

    // A window opened on a batch, as the start window opens one.
    std::unique_ptr<FrmScanMain> open(const QString& batchPath)
    {
        mdlGlobal::CurrentBatchPath = batchPath;
        auto w = std::make_unique<FrmScanMain>();
        w->OpenBatch();
        return w;
    }
    static QAction* button(FrmScanMain& w, const char* key)
    {
        return w.findChild<QToolBar*>(QStringLiteral("tlMain"))->findChild<QAction*>(QLatin1String(key));
    }
    // Clicks the toolbar button `key` as an operator does.
    static bool press(FrmScanMain& w, const char* key) { return batchtest::clickToolbar(&w, key); }
    static QString panel(FrmScanMain& w, int n)
    {
        return w.findChild<QLabel*>(QStringLiteral("Panel(%1)").arg(n))->text();
    }
    static QTreeWidget* list(FrmScanMain& w) { return w.findChild<QTreeWidget*>(QStringLiteral("lstView")); }
    static QStringList rows(FrmScanMain& w)
    {
        QStringList r;
        for (int i = 0; i < list(w)->topLevelItemCount(); ++i)
            r << list(w)->topLevelItem(i)->text(0);
        return r;
    }
    static ScanView* workspace(FrmScanMain& w) { return w.findChild<ScanView*>(QStringLiteral("ScanView1")); }
    static void key(QWidget* target, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, mods);
        QApplication::sendEvent(target, &press);
    }
    QString ini() { return QString::fromUtf8(testenv::readBytes(mdlGlobal::IniFilePath)); }

    testenv::TestEnv env;
};

} // namespace frmscanmaintest
