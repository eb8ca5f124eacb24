#pragma once
// What outside readers say of a PDF file: poppler's pdfinfo and qpdf.
#include <QString>

namespace testenv {

// The page count as pdfinfo reads it back, or -1 when pdfinfo cannot read
// the file (or does not finish within half a minute).
int pdfPageCount(const QString& path);

// What qpdf --check says of the file beyond its plain facts: every warning
// and error with its exit status, "" only for a file without either.
QString qpdfComplaints(const QString& path);

} // namespace testenv
