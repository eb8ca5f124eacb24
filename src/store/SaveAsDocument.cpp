#include "store/SaveAsDocument.h"

#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "platform/MessagePump.h"
#include "platform/NameRule.h"
#include "platform/PathCase.h"
#include "store/Document.h"
#include "store/ExportWorkingRecord.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

namespace mdlDocumentHelper {

namespace {

void log(const QString& text)
{
    mdlLog::WriteLog(QStringLiteral("DocumentHelper-SaveAsDocument-") + text, platform::appTitle());
}

bool subFolderNumber(const QString& text, int* value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

bool isPdf(int SaveFileType)
{
    return SaveFileType != 0 && SaveFileType != 1;
}

// Where the export of one document writes: the folder by SubFolderType and
// the name of each file. The files checked before a run and the files
// written are both named here.
struct Layout {
    QString folder; // ends in "/"
    QString documentFile; // the one file of the document
    QString pagePrefix; // a page file is pagePrefix + page number + ext
    QString ext;
    QString pageFile(int k) const { return pagePrefix + QString::number(k) + ext; }
};

// Folder 1 is a folder of the document's own, and its page files are its
// page numbers; any other value writes into the output folder itself, and
// only 0 puts the export name before each page number. nullopt when
// SubFolderType is not a number.
std::optional<Layout> layoutOf(
    const QString& SavePath, int SaveFileType, const QString& SubFolderType, const QString& NewDocumentID)
{
    int sub = 0;
    if (!subFolderNumber(SubFolderType, &sub))
        return std::nullopt;
    const QString ext = exportExtension(SaveFileType);
    const QString base = exportFolder(SavePath);
    return Layout { sub == 1 ? base + NewDocumentID + QLatin1Char('/') : base, NewDocumentID + ext,
        sub != 0 ? QString() : NewDocumentID, ext };
}

// The record goes when the export of the document ends, however it ends:
// by then every working file it named is renamed in or removed.
struct RecordCleared {
    ~RecordCleared() { ExportWorkingRecord::cleanUp(); }
};

void emptyWork(imaging::ImageControl& work)
{
    work.load(QString());
    work.clearPicture();
}

const QString kBuildingSuffix = QStringLiteral(".export");

// The hidden file in which the one file of a document is built; it takes the
// target's name once it is complete. Its name is short and of one length, so
// any target name the file system takes can be built.
QString buildingName(const QString& folder, const QString& name)
{
    return folder + platform::fs::workingName(name, kBuildingSuffix);
}

// The working files the export of one document may make in folder: the
// building file and its pending working file in one-file mode, each page's
// temporary file in page-file mode.
QStringList workingFiles(const QString& folder, const Layout& layout, bool IsPageFile, int pages)
{
    if (!IsPageFile) {
        const QString building = buildingName(folder, layout.documentFile);
        return { building, folder + platform::fs::partialName(building.mid(folder.size())) };
    }
    QStringList out;
    for (int k = 1; k <= pages; ++k)
        out << folder + platform::fs::partialName(layout.pageFile(k));
    return out;
}

// Removes what a failed one-file export built. A clean-up delete that fails
// shows its box; a file that was never written needs none.
void dropBuilding(const QString& building)
{
    if (building.isEmpty())
        return;
    mdlImageProcess::discardMultiPageFile(building);
    if (mdlFolderAndFile::FileExist(building))
        mdlFolderAndFile::FileDelete(building, true);
}

} // namespace

const QString kInsideBatchRoots
    = QStringLiteral("导出文件夹不能在档案包或备份档案包的文件夹之内，请选择其他文件夹!");

QString exportExtension(int SaveFileType)
{
    if (SaveFileType == 0)
        return QStringLiteral(".tif");
    if (SaveFileType == 1)
        return QStringLiteral(".jpg");
    return QStringLiteral(".pdf");
}

QString exportFolder(const QString& SavePath)
{
    const QString absolute = QDir::isAbsolutePath(SavePath)
        ? SavePath
        : mdlFolderAndFile::AddBackslash(platform::appFolder()) + SavePath;
    return mdlFolderAndFile::AddBackslash(QDir::cleanPath(absolute));
}

bool isInsideBatchRoots(const QString& folder)
{
    for (const QString& root : { mdlGlobal::BatchRootPath, mdlGlobal::CommittedBatchRootPath }) {
        if (!root.isEmpty() && mdlFolderAndFile::IsWithinFolder(folder, root))
            return true;
    }
    return false;
}

QStringList exportTargets(const QString& SavePath, int SaveFileType, bool IsPageFile,
    const QString& SubFolderType, const QString& NewDocumentID, int pageCount)
{
    const std::optional<Layout> layout = layoutOf(SavePath, SaveFileType, SubFolderType, NewDocumentID);
    if (!layout)
        return {};
    if (!IsPageFile)
        return { layout->folder + layout->documentFile };
    QStringList out;
    for (int k = 1; k <= pageCount; ++k)
        out << layout->folder + layout->pageFile(k);
    return out;
}

bool SaveAsDocument(imaging::ImageControl& ImgControl, const QString& DocumentID, int SaveFileType,
    bool IsPageFile, int CompressionType, int CompressionRatios, const QString& SavePath,
    const QString& SubFolderType, const QString& NewDocumentID, const PageWritten& pageWritten)
{
    const bool compress = CompressionType == 0;
    const bool pdf = isPdf(SaveFileType);
    QString building;
    auto failed = [&](const QString& description) {
        emptyWork(ImgControl);
        dropBuilding(building);
        log(description);
        return false;
    };
    try {
        if (!IsPageFile && SaveFileType == 1)
            return failed(QStringLiteral("JPEG 文件只能保存一页，不能保存为一个多页文件"));
        // The export name becomes a file or folder name inside SavePath.
        if (!platform::isValidName(NewDocumentID))
            return failed(QStringLiteral("导出的文档名不是合法的文件名：") + NewDocumentID);
        const std::optional<Layout> layout = layoutOf(SavePath, SaveFileType, SubFolderType, NewDocumentID);
        if (!layout)
            return failed(QStringLiteral("子文件夹类型不是数字：") + SubFolderType);
        // Missing folders are created lower-case; folder then holds the path
        // as it stands on disk.
        QString folder = layout->folder;
        // Nothing of a batch, working or backed up, is ever written over.
        if (isInsideBatchRoots(folder))
            return failed(kInsideBatchRoots + QLatin1Char(' ') + folder);
        Document doc;
        if (!doc.LoadDocument(DocumentID))
            return false;
        // A document without pages writes nothing, not even its folder.
        const int pages = doc.PageCount();
        if (pages == 0)
            return true;
        if (!mdlFolderAndFile::CreateFolderTree(folder))
            return failed(QStringLiteral("无法创建文件夹 ") + folder);
        folder = mdlFolderAndFile::AddBackslash(folder);
        // What an export cut short made goes; then what this one will make
        // is recorded before it is made.
        ExportWorkingRecord::cleanUp();
        ExportWorkingRecord::write(workingFiles(folder, *layout, IsPageFile, pages));
        const RecordCleared cleared;

        if (!IsPageFile) {
            building = buildingName(folder, layout->documentFile);
            for (int k = 1; k <= pages; ++k) {
                const QString source = mdlGlobal::GetPagePath(DocumentID, doc.GetPage(k));
                const bool saved = pdf ? mdlImageProcess::SavePDF(
                                       ImgControl, source, 1, building, compress, CompressionRatios, k > 1)
                                       : mdlImageProcess::SaveImage(ImgControl, source, 1, building, compress,
                                           CompressionRatios, k > 1);
                if (!saved)
                    return failed(QStringLiteral("按文档保存时出错。页码：") + QString::number(k));
                if (pageWritten)
                    pageWritten(k, pages);
                platform::pumpMessages();
            }
            if (pages > 1 && !mdlImageProcess::finishMultiPageFile(building))
                return failed(QStringLiteral("无法写入文件 ") + folder + layout->documentFile);
            // An existing file of that name in another case keeps its entry.
            const QString existing = platform::findEntry(folder, layout->documentFile);
            const QString target = folder + (existing.isEmpty() ? layout->documentFile : existing);
            QString why;
            if (!platform::fs::renameFile(building, target, &why))
                return failed(why + QLatin1Char(' ') + target);
            building.clear();
            return true;
        }

        for (int k = 1; k <= pages; ++k) {
            const QString source = mdlGlobal::GetPagePath(DocumentID, doc.GetPage(k));
            const QString target = folder + layout->pageFile(k);
            // Each page file is written whole or not at all: a failed page
            // leaves nothing half-written to clean up.
            const bool saved = pdf
                ? mdlImageProcess::SavePDF(ImgControl, source, 1, target, compress, CompressionRatios, false)
                : mdlImageProcess::SaveImage(
                    ImgControl, source, 1, target, compress, CompressionRatios, false);
            if (!saved) {
                emptyWork(ImgControl);
                // An older file of that name (another export's page) must not
                // stand beside this document's pages as if it were one.
                if (mdlFolderAndFile::FileExist(target))
                    mdlFolderAndFile::FileDelete(target, true);
                log(QStringLiteral("按页保存时出错。页码：") + QString::number(k));
                return false;
            }
            if (pageWritten)
                pageWritten(k, pages);
            platform::pumpMessages();
        }
        return true;
    } catch (const std::exception& e) {
        return failed(QString::fromUtf8(e.what()));
    }
}

} // namespace mdlDocumentHelper
