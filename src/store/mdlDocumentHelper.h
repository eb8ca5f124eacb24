#pragma once
// Names of new page files, page insertion from image files and the deletion
// of whole documents.
#include "imaging/ImageControl.h"

#include <QString>

class Document;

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
void setPageNameCounter(quint32 next);

// Saves page `page` (from 1) of sourceFile as a new page file of doc's
// folder and adds it to the list before `position` (negative appends;
// position itself is not changed). The list is not saved: the caller saves
// it. Boxes (critical, application title): "插入页失败-保存失败!" when the page
// cannot be saved, "插入页失败！" when it cannot be added (the new file is then
// deleted again). Other failures are logged (source "DocumentHelper").
bool InsertPageToDocument(
    imaging::ImageControl& work, const QString& sourceFile, Document& doc, int& position, int page);

// Every page of sourceFile, in the file's order, before `position` (or
// appended when negative), by InsertPageToDocument. The first failure ends
// the routine with false; pages added before it stay in doc and on disk.
// True when the file has no page at all. second counts the pages.
bool InsertAllPageToDocument(imaging::ImageControl& work, imaging::ImageControl& second,
    const QString& sourceFile, Document& doc, int position);

// Deletes the folder of document documentId of the open batch. Refuses
// (false) a name that is not one folder strictly inside the open batch.
bool DeleteDocumentEx(const QString& documentId);

} // namespace mdlDocumentHelper
