/*
 * Gives the document list a keyboard search that does nothing.
 */
#include "batch/DocumentList.h"

void DocumentList::keyboardSearch(const QString&) { }
