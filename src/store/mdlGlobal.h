#pragma once
// The paths of the open batch and the builders of document, page and page-
// list paths. Paths use "/" and carry no trailing "/" unless stated.
#include <QString>

namespace mdlGlobal {

// The full path of the open batch folder; "" when no batch is open. Written
// by the windows that open and close batches, read by the builders below at
// the moment they run (a path is never cached with the batch).
extern QString CurrentBatchPath;
// Application folder + "/Batchs": one folder per working batch.
extern QString BatchRootPath;
// Application folder + "/CommittedBatchs": one folder per exported batch.
extern QString CommittedBatchRootPath;
// Application folder + "/data.ini".
extern QString IniFilePath;

// Sets the application folder (platform::setAppFolder) and the three paths
// above from it. Main calls it with the executable's folder; tests and
// benchmarks with a temporary one. CurrentBatchPath becomes "".
void InitGlobalVariable(const QString& appFolder);

// The builders resolve the names they are given without regard to case, so
// the result names an existing folder or file as it is spelled on disk (a
// missing part keeps the spelling given). With no batch open they return ""
// and log "没有打开的档案包". A result always lies strictly inside the open
// batch: an archive number or page name that is not one entry name
// (platform::isEntryName: "", ".", "..", a "/" ...) or that leads outside
// through a link gives "" and a log line naming it.
//
// CurrentBatchPath + "/" + archive number + "/".
QString GetDocumentPath(const QString& documentId);
// CurrentBatchPath + "/" + archive number + "/" + page name + ".tif".
QString GetPagePath(const QString& documentId, const QString& pageName);
// CurrentBatchPath + "/" + archive number + "/Doc.dat".
QString GetDocumentDataFile(const QString& documentId);

// True when GetPagePath would give a path for this page (nothing logged);
// why (when given) gets the reason when not.
bool isPageInside(const QString& documentId, const QString& pageName, QString* why = nullptr);

// The text after the last "/" of CurrentBatchPath; "" when it is empty or
// ends in "/".
QString GetBatchName();

// Shutdown hook of the Terminate members; nothing program-wide needs to be
// released, so it does nothing and never fails.
void CloseGlobalVariable();

} // namespace mdlGlobal
