#pragma once
// The TIFF files of the imaging tests: the fixtures made by other programs
// (tests/imaging/tiff), files written and read whole, pages saved with the
// save settings, files of numbered G4 pages, and a page as the program sees
// it after loading.
#include "imaging/ImageControl.h"
#include "imaging/TestPages.h"
#include "support/TestEnv.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

namespace tifffiles {

inline QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(TIFF_FIXTURES "/") + QString::fromUtf8(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

inline void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Saves img's page to path with the given save settings (the file type,
// compression and append codes of ImageControl).
inline void save(
    imaging::ImageControl& img, const QString& path, int type, int compression, bool append = false)
{
    img.setSaveFileName(path);
    img.setSaveFileType(type);
    img.setSaveCompression(compression);
    img.setAppend(append);
    img.save();
}

// A file `name` in env's folder of the numbered pages (testpages) in the
// order given, each saved as the program saves G4 pages, and a multi-page
// file finished.
inline QString g4File(const testenv::TestEnv& env, const QString& name, std::initializer_list<int> pages)
{
    const QString path = env.path(name);
    imaging::ImageControl img;
    bool first = true;
    for (const int k : pages) {
        img.assignHandle(testpages::numberedPage(k, 1));
        save(img, path, imaging::FileType::TiffBitonal, imaging::Compression::Group4, !first);
        first = false;
    }
    if (pages.size() > 1) {
        EXPECT_TRUE(imaging::ImageControl::finishAppendedFile(path)) << name.toStdString();
    }
    return path;
}

// What a load gives: its error code and, when it loaded, the size, the depth
// and every pixel.
struct Loaded {
    int error = 0;
    int width = 0, height = 0, depth = 0;
    std::vector<std::uint32_t> pixels;
    bool operator==(const Loaded&) const = default;
};

inline Loaded loadPage(const QString& path, int page)
{
    imaging::ImageControl img;
    img.setPageNumber(page);
    img.load(path);
    Loaded out;
    out.error = img.lastError();
    if (out.error != 0 || !img.hasImage())
        return out;
    const imaging::PixHandle& pix = img.handle();
    out.width = pix.width();
    out.height = pix.height();
    out.depth = pix.depth();
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels.push_back(pix.pixel(x, y));
    return out;
}

// The same for a file's data, written first to "probe.tif" in env's folder.
inline Loaded loadPage(const testenv::TestEnv& env, const QByteArray& data, int page)
{
    const QString path = env.path(QStringLiteral("probe.tif"));
    writeFile(path, data);
    return loadPage(path, page);
}

} // namespace tifffiles
