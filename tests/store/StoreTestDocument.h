#pragma once
// A small open batch for the store tests: batch "b1" under the test's
// application folder, image files drawn with boxes, documents written page by
// page, and readers of what a document folder holds.
#include "imaging/ImageControl.h"
#include "imaging/TestPages.h"
#include "store/Document.h"
#include "store/DocumentHelper.h"
#include "store/mdlGlobal.h"
#include "support/LogText.h"
#include "support/TestEnv.h"
#include "support/TiffTags.h"

#include <QDir>
#include <QFile>

#include <map>

#include <gtest/gtest.h>

namespace storetest {

// Page k's picture: a 1-bit page with a box whose place tells the pages apart.
inline imaging::PixHandle markedPage(int k, int w = 41, int h = 31, int depth = 1)
{
    testpages::Canvas c(w, h, depth == 32);
    c.box(1 + (k * 3) % (w - 4), 1 + (k * 2) % (h - 4), 3, 3);
    return c.toPix(depth);
}

// markedPage(k) for each k.
inline std::vector<imaging::PixHandle> markedPages(std::initializer_list<int> ks)
{
    std::vector<imaging::PixHandle> v;
    for (int k : ks)
        v.push_back(markedPage(k));
    return v;
}

inline std::vector<imaging::PixHandle> onePage(imaging::PixHandle pix)
{
    std::vector<imaging::PixHandle> v;
    v.push_back(std::move(pix));
    return v;
}

// Writes pages as one image file (a multi-page TIFF when more than one).
inline bool writeImageFile(const QString& path, const std::vector<imaging::PixHandle>& pages)
{
    imaging::ImageControl img;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        img.assignHandle(pages[i].copy());
        img.setSaveFileName(path);
        img.setSaveFileType(
            img.bitsPerPixel() == 1 ? imaging::FileType::TiffBitonal : imaging::FileType::Tiff);
        img.setSaveCompression(
            img.bitsPerPixel() == 1 ? imaging::Compression::Group4 : imaging::Compression::Lossless);
        img.setAppend(i > 0);
        img.save();
        if (img.lastError() != 0)
            return false;
    }
    return pages.size() < 2 || imaging::ImageControl::finishAppendedFile(path);
}

// Makes the value of a tag of the n-th page (from 1) of a little-endian TIFF
// something no reader takes (by default, compression 9999).
inline bool breakTiffPage(
    const QString& path, int n, quint16 tag = tifftag::Compression, quint16 value = 9999)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray b = f.readAll();
    auto u16 = [&](qint64 at) { return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8); };
    auto u32 = [&](qint64 at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    if (b.size() < 8 || b[0] != 'I')
        return false;
    qint64 ifd = u32(4);
    for (int page = 1; page < n && ifd; ++page)
        ifd = u32(ifd + 2 + 12 * u16(ifd));
    if (!ifd)
        return false;
    for (int e = 0; e < u16(ifd); ++e) {
        const qint64 at = ifd + 2 + 12 * e;
        if (u16(at) == tag) {
            b[at + 8] = char(value & 0xff);
            b[at + 9] = char(value >> 8);
            f.seek(0);
            return f.write(b) == b.size();
        }
    }
    return false;
}

class OpenBatch {
public:
    explicit OpenBatch(testenv::TestEnv& env)
        : m_env(env)
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        QDir().mkpath(mdlGlobal::CurrentBatchPath);
    }
    ~OpenBatch() { mdlGlobal::CurrentBatchPath.clear(); }

    QString folder(const QString& doc) const { return mdlGlobal::CurrentBatchPath + QLatin1Char('/') + doc; }

    // Document doc with pages named names, page k drawn as markedPage(k).
    void makeDocument(const QString& doc, const QStringList& names) const
    {
        QDir(folder(doc)).removeRecursively();
        QDir().mkpath(folder(doc));
        QByteArray list;
        for (int k = 0; k < names.size(); ++k) {
            writeImageFile(folder(doc) + QLatin1Char('/') + names[k] + QStringLiteral(".tif"),
                onePage(markedPage(k + 1)));
            list += names[k].toUtf8() + '$';
        }
        testenv::writeBytes(folder(doc) + QStringLiteral("/Doc.dat"), list);
    }

    // The "Doc.dat" of doc as a list of names.
    QStringList listed(const QString& doc) const
    {
        const QByteArray b = testenv::readBytes(folder(doc) + QStringLiteral("/Doc.dat"));
        QStringList l = QString::fromUtf8(b).split(QLatin1Char('$'));
        l.removeLast();
        return l;
    }

    // Every entry of the document folder (hidden ones too) with its bytes.
    std::map<QString, QByteArray> files(const QString& doc) const
    {
        std::map<QString, QByteArray> m;
        const QDir d(folder(doc));
        for (const QString& e : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
            m[e] = testenv::readBytes(d.filePath(e));
        return m;
    }

    // The page files of the folder without ".tif", in name order.
    QStringList pageFiles(const QString& doc) const
    {
        QStringList l;
        for (const auto& [name, bytes] : files(doc)) {
            if (name.endsWith(QStringLiteral(".tif")))
                l << name.chopped(4);
        }
        return l;
    }

    QString logText() const { return testenv::logText(m_env); }

private:
    testenv::TestEnv& m_env;
};

inline QStringList pagesOf(const Document& d)
{
    QStringList l;
    for (int i = 1; i <= d.PageCount(); ++i)
        l << d.GetPage(i);
    return l;
}

// Page k's picture read from a file, as rows of '#' and '.'.
inline std::vector<std::string> rowsOfFile(const QString& path)
{
    imaging::ImageControl img;
    img.load(path);
    return img.hasImage() ? testpages::rowsOf(img.handle()) : std::vector<std::string>();
}

// Batch "b1" open in the test's folder, and the import worker of the
// windows without image controls.
class ImportTest : public ::testing::Test {
protected:
    // A three-page TIFF of pages 7, 8, 9.
    QString threePages()
    {
        const QString p = env.path(QStringLiteral("in/three.tif"));
        QDir().mkpath(env.path(QStringLiteral("in")));
        EXPECT_TRUE(writeImageFile(p, markedPages({ 7, 8, 9 })));
        return p;
    }
    // For each listed page of doc, the markedPage number it shows (0 when none).
    std::vector<int> shown(const QString& doc)
    {
        std::vector<int> v;
        for (const QString& name : batch.listed(doc)) {
            const auto rows
                = rowsOfFile(batch.folder(doc) + QLatin1Char('/') + name + QStringLiteral(".tif"));
            int found = 0;
            for (int k = 1; k <= 12 && !found; ++k)
                if (rows == testpages::rowsOf(markedPage(k)))
                    found = k;
            v.push_back(found);
        }
        return v;
    }

    testenv::TestEnv env;
    OpenBatch batch { env };
    DocumentHelper helper;
};

} // namespace storetest
