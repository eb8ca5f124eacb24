#pragma once
// What libtiff reads of one page of TIFF data, and a G4 page's coded data
// taken as it stands: a 1-bit CCITT G4 page goes into another TIFF or into a
// PDF without being decoded and coded again. The data may come from outside:
// it is read through tiffclient's handles (their allocation and page caps);
// tiffpages::count counts its pages.
#include <QByteArray>
#include <QString>

#include <optional>

namespace imaging::tiffdata {

// TIFF compression tag values, as libtiff reports them.
constexpr int kNone = 1;
constexpr int kG4 = 4;
constexpr int kLzw = 5;
constexpr int kJpeg = 7;
constexpr int kDeflate = 8;

struct PageInfo {
    int width = 0;
    int height = 0;
    int bitsPerSample = 0;
    int samplesPerPixel = 0;
    int compression = 0; // the tag value (kNone, kG4, ...)
    int photometric = 0; // 0 min-is-white, 1 min-is-black, 2 RGB, ...
    int strips = 0;
    float xResolution = 0; // dots per inch; 0 when the page carries none
};

// The page (from 0) as libtiff reads it; nullopt when it cannot.
std::optional<PageInfo> pageInfo(const QByteArray& tiff, int page);
// The coded data of the page (from 0) when it is a 1-bit, min-is-white G4
// page in one strip with the usual bit order: what a G4 coder would write
// for it. nullopt for any other page; *info is filled when given.
std::optional<QByteArray> g4Strip(const QByteArray& tiff, int page, PageInfo* info = nullptr);
// True when the page (from 0) decodes whole through libtiff's codec: every
// row, read one at a time into one row buffer (nothing of the picture is
// kept), with no error and no warning (a codec warns of a strip cut short
// or a row of the wrong length, and goes on). *why, when given, says what
// failed. A page copied without decoding is checked so first: what is
// copied must be a page that can be shown. The caller bounds the page's
// size first (withinPageBounds): the row buffer follows its width.
bool decodesWhole(const QByteArray& tiff, int page, QString* why = nullptr);
// A one-page PDF showing a G4 page (data from g4Strip), laid out as the PDF
// save lays out its G4 pages, so it can be continued and joined the same
// way. Empty (and *error set) when it cannot be made.
QByteArray g4PagePdf(const QByteArray& strip, const PageInfo& info, QString* error = nullptr);

} // namespace imaging::tiffdata
