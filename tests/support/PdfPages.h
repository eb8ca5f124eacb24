#pragma once
// The page count of a PDF file as poppler's pdfinfo reads it back, or -1 when
// pdfinfo cannot read the file (or does not finish within half a minute).
#include <QString>

namespace testenv {

int pdfPageCount(const QString& path);

} // namespace testenv
