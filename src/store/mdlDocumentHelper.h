#pragma once
// Names of new page files.
#include <QString>

namespace mdlDocumentHelper {

// "P" + local time "MMddHHmmss" + a counter of at least three digits
// ("000"), shared by every caller; the counter starts at 0 with the program
// and goes up by one per name. Names of one run never repeat.
QString CreatePageName();

// The next name whose page file does not already stand in documentFolder
// (compared without regard to case): names that would overwrite an existing
// file are skipped. Every writer of new pages uses this form.
QString CreatePageName(const QString& documentFolder);

// Test seam: sets the counter the next name takes.
void SetPageNameCounter(quint32 next);

} // namespace mdlDocumentHelper
