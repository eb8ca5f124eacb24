#pragma once
// A small open batch "b1" for the viewer's widget tests: documents of drawn
// pages (lines and boxes), each page a single-page TIFF named "P<n>".
// Page n carries n short bars down its left edge, so a screenshot tells the
// pages apart; every page has a black 40 x 40 box at (10, 10).
#include "imaging/ImageControl.h"
#include "imaging/PixImage.h"
#include "store/mdlGlobal.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace viewertest {

inline QImage drawnPage(int n, int depth, QSize size = QSize(120, 160))
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(depth == 24 ? QColor(0, 0, 200) : QColor(Qt::black));
    p.drawRect(10, 10, 40, 40);
    p.setBrush(depth == 8 ? QColor(90, 90, 90) : QColor(Qt::black));
    for (int i = 0; i < n && 60 + i * 8 < size.height() - 4; ++i)
        p.drawRect(10, 60 + i * 8, 60, 4);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(1, 1, size.width() - 3, size.height() - 3);
    p.end();
    if (depth == 1)
        return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    if (depth == 8)
        return img.convertToFormat(QImage::Format_Grayscale8);
    return img;
}

// Writes an image as a page file by the page-file rule (G4 for 1 bit).
inline bool writePage(const QString& path, const QImage& image)
{
    imaging::ImageControl c;
    c.assignHandle(imaging::fromQImage(image));
    c.setResolution(300, 300);
    const bool bitonal = c.bitsPerPixel() == 1;
    c.setSaveFileName(path);
    c.setSaveFileType(bitonal ? imaging::FileType::TiffBitonal : imaging::FileType::Tiff);
    c.setSaveCompression(bitonal ? imaging::Compression::Group4 : imaging::Compression::Lossless);
    c.save();
    return c.lastError() == 0;
}

// Opens batch "b1" in the test's application folder.
inline void openBatch(const testenv::TestEnv& env)
{
    mdlGlobal::InitGlobalVariable(env.appFolder());
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
    QDir().mkpath(mdlGlobal::CurrentBatchPath);
}

// A document of `pages` drawn pages; depthOf(n) gives page n's depth.
template <typename DepthOf> inline void makeDocument(const QString& name, int pages, DepthOf depthOf)
{
    const QString folder = mdlGlobal::CurrentBatchPath + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    QByteArray list;
    for (int n = 1; n <= pages; ++n) {
        const QString page = QStringLiteral("P%1").arg(n);
        writePage(folder + QLatin1Char('/') + page + QStringLiteral(".tif"), drawnPage(n, depthOf(n)));
        list += page.toUtf8() + '$';
    }
    testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), list);
}

inline void makeDocument(const QString& name, int pages)
{
    makeDocument(name, pages, [](int) { return 1; });
}

} // namespace viewertest
