#pragma once
// Page files as the imaging layer reads them: the format found from the data
// (TIFF, JPEG, PNG, BMP, GIF, PNM), one page of a multi-page TIFF, the page
// count, and a page deleted from a multi-page TIFF. The files come from
// outside: a truncated or malformed one fails with a reason, never with a
// partial or blank page. Every function throws ImagingError naming its
// operation ("Load", "PageCount", "DeletePage").
#include "imaging/PixHandle.h"

#include <QByteArray>
#include <QString>

namespace imaging::pagefile {

// Page `page` (from 1) of the file, normalised (see Normalise.h). Codes:
// FileNotFound, ReadFailed (unreadable, unknown, damaged, a JPEG cut short,
// a declared size past the page bounds of DeclaredSize.h, checked before
// decoding), PageOutOfRange.
PixHandle read(const QString& fileName, int page);
// The same for file data in memory; fileName only names it in the texts.
PixHandle decode(const QByteArray& data, int page, const QString& fileName);
// Pages of the file: a TIFF's count, 1 for the single-image formats.
int pageCount(const QString& fileName);
// Deletes page `page` (from 1) of a multi-page TIFF, rewriting the file
// through a temporary file. Deleting its only page fails (BadArgument).
void deletePage(const QString& fileName, int page);

} // namespace imaging::pagefile
