#pragma once
// The codes a page is saved by: file type, compression, JPEG factor and PDF
// compression, as the callers set them on an ImageControl.

namespace imaging {

// Save file-type codes (saveFileType).
namespace FileType {
constexpr int TiffUncompressed = 4; // TIFF, no compression
constexpr int Jpeg = 8; // JFIF; a 1-bit page is written as 8-bit grey
constexpr int TiffBitonal = 15; // TIFF for 1-bit pages (CCITT G4 with code 3)
constexpr int Tiff = 18; // TIFF for deeper pages (lossless with code 6)
constexpr int Pdf = 40; // PDF, one page per save (see the append contract)
} // namespace FileType

// Save compression codes (saveCompression).
namespace Compression {
constexpr int None = 0;
constexpr int Group4 = 3; // CCITT G4; for a deeper page it falls back to Lossless
constexpr int Lossless = 6; // the lossless TIFF codec chosen by measurement
} // namespace Compression

// PDF compression codes (savePdfCompression).
namespace PdfCompression {
constexpr int Flate = 0; // lossless, any depth
constexpr int Group4 = 4; // 1-bit pages; a deeper page falls back to Flate
constexpr int Jpeg = 6; // deeper pages at the JPEG quality; a 1-bit page gets G4
} // namespace PdfCompression

// The JPEG factor when none was set: quality 90.
constexpr int kDefaultJpegFactor = 10;

struct SaveCodes {
    int fileType = FileType::Tiff;
    int compression = Compression::Lossless;
    // The JPEG factor (quality is 100 - factor), used when jpegFactorSet.
    int jpegFactor = kDefaultJpegFactor;
    bool jpegFactorSet = false;
    int pdfCompression = PdfCompression::Flate;
};

} // namespace imaging
