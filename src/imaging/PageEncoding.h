#pragma once
// A page encoded to the bytes of a whole file by its save codes, in memory:
// the caller decides where the bytes go (a file, a pending multi-page file).
#include "imaging/PixHandle.h"
#include "imaging/SaveCodes.h"

#include <QByteArray>

namespace imaging {

// TIFF (FileType::TiffUncompressed, TiffBitonal, Tiff): a 1-bit page in CCITT
// G4 unless compression is None or the type is TiffUncompressed; a deeper
// page in lossless Deflate, or uncompressed likewise. Jpeg: JFIF at quality
// 100 - factor (95 when compression is None); a 1-bit page as 8-bit grey.
// Pdf: one page; a 1-bit page in G4 unless the PDF code is Flate, a deeper
// page in JPEG when the PDF code is Jpeg, else Flate; a page without a
// resolution is placed at 300 dpi. The resolution of the page is kept.
// Throws ImagingError ("Save: ...": NoImage for a null page, WriteFailed
// when encoding fails); never returns empty bytes.
QByteArray encodePage(const PixHandle& page, const SaveCodes& codes);

} // namespace imaging
