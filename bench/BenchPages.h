#pragma once
// Scanned-looking A4 300 dpi pages for the correction benchmarks: a sheet of
// text turned on a dark lid (skewed, bordered), with two punch holes, ruled
// lines and specks, at depth 1, 8 or 32.
#include "imaging/ImageControl.h"
#include "imaging/TestPages.h"

#include <QString>

namespace benchpages {

inline imaging::PixHandle scannedA4(int depth, double skewCcw = 1.7)
{
    testpages::Canvas c = testpages::scannedPage(skewCcw, 40, depth == 32, depth != 1);
    c.disc(160, 1200, 35, 20); // 6 mm holes
    c.disc(160, 2300, 35, 20);
    for (int y = 600; y < 3300; y += 900)
        c.box(260, y, 1960, 5, 30);
    unsigned seed = 4711;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = 300 + int((seed >> 8) % 1900);
        seed = seed * 1103515245u + 12345u;
        const int y = 300 + int((seed >> 8) % 2900);
        c.box(x, y, 2, 2, 10);
    }
    return c.toPix(depth);
}

// Saves a 1-bit page at 300 dpi as a G4 TIFF file, as scanning saves its
// pages; false when the save failed.
inline bool saveG4(const imaging::PixHandle& page, const QString& path)
{
    imaging::ImageControl c;
    c.assignHandle(page.copy());
    c.setResolution(300, 300);
    c.setSaveFileName(path);
    c.setSaveFileType(imaging::FileType::TiffBitonal);
    c.setSaveCompression(imaging::Compression::Group4);
    c.save();
    return c.lastError() == 0;
}

} // namespace benchpages
