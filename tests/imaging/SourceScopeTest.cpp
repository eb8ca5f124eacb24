// Pages taken from one reading of a source file: inside a SourceScope every
// page of a multi-page TIFF loads and copies as it does without one, in any
// order, and a file that changes on disk meanwhile is read anew.
#include "imaging/SourceScope.h"

#include "TiffFiles.h"
#include "imaging/ImageControl.h"
#include "imaging/TiffPages.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdint>
#include <vector>

using imaging::ImageControl;
namespace tiffpages = imaging::tiffpages;

namespace {

using tifffiles::fixture;
using tifffiles::Loaded;
using tifffiles::loadPage;
using tifffiles::readFile;
using tifffiles::writeFile;

// Page `page` of source copied without decoding into a G4 TIFF file.
QByteArray copiedUnchanged(const testenv::TestEnv& env, const QString& source, int page)
{
    const QString target = env.path(QStringLiteral("copy.tif"));
    QFile::remove(target);
    ImageControl img;
    img.setSaveFileName(target);
    img.setSaveFileType(imaging::FileType::TiffBitonal);
    img.setSaveCompression(imaging::Compression::Group4);
    EXPECT_TRUE(img.saveUnchanged(source, page));
    EXPECT_EQ(img.lastError(), 0);
    return readFile(target);
}

// A 1-bit page with n bars saved as the program saves G4 pages.
QByteArray g4Page(const testenv::TestEnv& env, int n)
{
    constexpr int w = 96, h = 80;
    imaging::PixHandle pix = imaging::PixHandle::create(w, h, 1);
    std::vector<std::uint8_t> row(w / 8);
    for (int y = 0; y < h; ++y) {
        const bool bar = y % 10 < 4 && y / 10 < n;
        std::fill(row.begin(), row.end(), bar ? 0xF0 : 0x01);
        pix.setRow(y, row.data());
    }
    const QString path = env.path(QStringLiteral("g4.tif"));
    ImageControl c;
    c.assignHandle(std::move(pix));
    c.setSaveFileName(path);
    c.setSaveFileType(imaging::FileType::TiffBitonal);
    c.setSaveCompression(imaging::Compression::Group4);
    c.save();
    EXPECT_EQ(c.lastError(), 0);
    return readFile(path);
}

// Pages of every kind the fixtures hold: G4 in both bit orders, G3, LZW,
// Deflate RGB, JPEG, tiles, and pages of a big-endian file.
QByteArray mixedFile(const testenv::TestEnv& env)
{
    const QByteArray g4 = g4Page(env, 2), otherG4 = g4Page(env, 5);
    static const QByteArray lsb = fixture("g4-lsb.tif"), g3 = fixture("g3-2d.tif"),
                            lzw = fixture("lzw-predictor.tif"), rgb = fixture("zip-predictor-rgb.tif"),
                            jpeg = fixture("jpeg-grey.tif"), big = fixture("packbits-be-3pages.tif");
    QString why;
    const QByteArray joined
        = tiffpages::join({ { &g4, 0 }, { &g3, 0 }, { &lzw, 0 }, { &rgb, 0 }, { &jpeg, 0 }, { &otherG4, 0 },
                              { &lsb, 0 }, { &big, 0 }, { &big, 1 } },
            &why);
    EXPECT_FALSE(joined.isEmpty()) << why.toStdString();
    return joined;
}

TEST(SourceScope, EveryPageLoadsAndCopiesAsWithoutAScopeInAnyOrder)
{
    testenv::TestEnv env;
    const QString path = env.path(QStringLiteral("mixed.tif"));
    writeFile(path, mixedFile(env));
    ImageControl counter;
    const int pages = counter.pageCount(path);
    ASSERT_EQ(pages, 9);
    std::vector<Loaded> want;
    for (int page = 1; page <= pages; ++page)
        want.push_back(loadPage(path, page));
    const QByteArray g4First = copiedUnchanged(env, path, 1);
    const QByteArray g4Later = copiedUnchanged(env, path, 6);
    ASSERT_FALSE(g4First.isEmpty());

    imaging::SourceScope scope;
    EXPECT_EQ(counter.pageCount(path), pages);
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(loadPage(path, page), want[size_t(page - 1)]) << "page " << page;
    // Backwards and by leaps: each page is found from wherever the reading stands.
    for (const int page : { 9, 2, 7, 7, 1, 8 })
        EXPECT_EQ(loadPage(path, page), want[size_t(page - 1)]) << "page " << page;
    EXPECT_EQ(copiedUnchanged(env, path, 6), g4Later);
    EXPECT_EQ(copiedUnchanged(env, path, 1), g4First);
    EXPECT_EQ(loadPage(path, 10).error, loadPage(path, 0).error);
    EXPECT_NE(loadPage(path, 10).error, 0);
}

TEST(SourceScope, AFileChangedOnDiskMeanwhileIsReadAnew)
{
    testenv::TestEnv env;
    const QString path = env.path(QStringLiteral("source.tif"));
    const QByteArray big = fixture("packbits-be-3pages.tif");
    const QByteArray g4 = fixture("g4-lsb.tif");
    writeFile(path, big);
    const Loaded bigSecond = loadPage(path, 2);
    writeFile(path, g4);
    const Loaded g4First = loadPage(path, 1);
    const Loaded missing = loadPage(env.path(QStringLiteral("none.tif")), 1);
    ASSERT_NE(missing.error, 0);

    writeFile(path, big);
    imaging::SourceScope scope;
    ImageControl counter;
    EXPECT_EQ(counter.pageCount(path), 3);
    EXPECT_EQ(loadPage(path, 2), bigSecond);
    // Another file under the name, of another size: its own pages count.
    writeFile(path, g4);
    EXPECT_EQ(counter.pageCount(path), 1);
    EXPECT_EQ(loadPage(path, 1), g4First);
    EXPECT_NE(loadPage(path, 2).error, 0);
    // A file that went fails as a missing file does.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(loadPage(path, 1).error, missing.error);
}

} // namespace
