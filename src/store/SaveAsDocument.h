#pragma once
// Exporting one document of the open batch: every page, in list order, to
// TIFF, JPEG or PDF, as one file per page or one file for the document, in
// the output folder or in a folder of its own (see exportTargets for the
// layout). Exported files are written whole: a page file through a temporary
// file renamed over its name, the one file of a document in a hidden file
// beside it that takes its name only when every page is in. A 1-bit G4 page
// exported compressed keeps its coded data (no decoding, no coding again).
#include "imaging/ImageControl.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace mdlDocumentHelper {

// Told as an export goes: page (from 1) of pages has been written.
using PageWritten = std::function<void(int page, int pages)>;

// The output folder an export writes into for SavePath: a relative path is
// taken from the application folder, "." and ".." are resolved, and the
// result ends in "/".
QString exportFolder(const QString& SavePath);

// True when folder (existing or not) is the batch root or the backup root or
// lies inside one, as it stands on disk: names found without regard to case,
// links followed. An export never writes there: its files could take the
// names of a batch's pages.
bool isInsideBatchRoots(const QString& folder);
// The text that refuses such a folder.
extern const QString kInsideBatchRoots;

// ".tif" for 0, ".jpg" for 1, ".pdf" for any other SaveFileType.
QString exportExtension(int SaveFileType);

// The files an export of a document of pageCount pages writes, in page
// order: with SubFolderType "1" in the folder exportFolder(SavePath) +
// NewDocumentID + "/" (page files "1.ext", "2.ext", ...), otherwise directly
// in exportFolder(SavePath) (page files NewDocumentID + "1.ext", ...); one
// file NewDocumentID + ext when IsPageFile is false. Empty when SubFolderType is not a number. Folders
// named here are created lower-case, so paths compare without regard to case.
QStringList exportTargets(const QString& SavePath, int SaveFileType, bool IsPageFile,
    const QString& SubFolderType, const QString& NewDocumentID, int pageCount);

// Exports document DocumentID of the open batch under NewDocumentID (see
// above): CompressionType 0 compresses (G4 for 1-bit pages, the JPEG factor
// of CompressionRatios 0, 1 or 2 for deeper ones), any other value does not
// (lossless PDF pages, uncompressed TIFF, JPEG at its best quality).
// ImgControl is the work image; it ends empty. True when every page has
// been written (a document without pages writes nothing, not even its
// folder). Before it writes, what an export cut short made goes and the
// working files it will make are recorded (ExportWorkingRecord). A failure logs
// one line "DocumentHelper-SaveAsDocument-..." (source the application
// title) and gives false: in one-file mode no file is left under the
// target's name (an older file of that name stays as it was); in page-file
// mode the pages written before stay and the failed page's target is
// deleted (FileDelete with its box), an older file of that name included.
// A folder inside the batch roots (isInsideBatchRoots) is refused before
// anything is written.
// JPEG holds one image per file: a JPEG export into one file is refused.
//
// pageWritten, when given, is told after each page is written (before the
// messages are let through), with the page's number and the page count.
bool SaveAsDocument(imaging::ImageControl& ImgControl, const QString& DocumentID, int SaveFileType,
    bool IsPageFile, int CompressionType, int CompressionRatios, const QString& SavePath,
    const QString& SubFolderType, const QString& NewDocumentID, const PageWritten& pageWritten = {});

} // namespace mdlDocumentHelper
