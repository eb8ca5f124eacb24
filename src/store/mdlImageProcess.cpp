/*
 * Saves pages through image controls the caller owns, merges two pages, cuts pieces out of one,
 * counts pages and builds a document from an image file. SaveImage and SavePDF share saveOnePage,
 * which turns a target into its real path through landing and picks the save codes. split ends in
 * SaveImageEx, which forwards to SaveImageEx2. CreateDocumentForImage counts pages with
 * TifPagesCount and saves each page with SaveImage into a hidden folder that is swapped in only at
 * the end. After each successful save or merge, the working control is emptied with load("") and
 * clearPicture, so the next call starts with no image in it.
 */
#include "store/mdlImageProcess.h"

#include "imaging/SourceScope.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "platform/ListingScope.h"
#include "platform/MessagePump.h"
#include "platform/NameRule.h"
#include "platform/PathCase.h"
#include "store/Document.h"
#include "store/mdlDocumentHelper.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"

#include <QFileInfo>

#include <cmath>

namespace mdlImageProcess {

namespace Compression = imaging::Compression;
namespace FileType = imaging::FileType;
using imaging::ImagingError;
namespace PdfCompression = imaging::PdfCompression;

namespace {

void log(const QString& text)
{
    mdlLog::WriteLog(text, platform::appTitle());
}

// Creates the target's folder and gives the path the file is written to: the
// folder as it stands on disk (created folders are lower-case), and the name
// of an existing file of that name in any case, else the name as given.
bool landing(const QString& target, QString* path)
{
    // The head of the path; name is everything after it, so "a/b/p.tif" splits into the folder
    // part and "p.tif".
    QString folder = mdlFolderAndFile::GetPathHead(target, QStringLiteral("/"));
    const QString name = target.mid(folder.size());
    // A target with no folder part is used as given and succeeds when it has a name; a target with
    // no name, such as one ending in "/", fails.
    if (folder.isEmpty() || name.isEmpty()) {
        *path = target;
        return !name.isEmpty();
    }
    if (!mdlFolderAndFile::CreateFolderTree(folder))
        return false;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Empty when the folder has no entry of that name in any case; then the given name is used.
    const QString existing = platform::findEntry(folder, name);
    *path = folder + (existing.isEmpty() ? name : existing);
    return true;
}

// Three cases: uncompressed TIFF; 1-bit pages as bitonal TIFF with G4; deeper pages as TIFF with
// lossless compression.
void setPageFileCodes(ImageControl& img, bool compress)
{
    if (!compress) {
        img.setSaveFileType(FileType::TiffUncompressed);
        img.setSaveCompression(Compression::None);
    } else if (img.bitsPerPixel() <= 1) {
        img.setSaveFileType(FileType::TiffBitonal);
        img.setSaveCompression(Compression::Group4);
    } else {
        img.setSaveFileType(FileType::Tiff);
        img.setSaveCompression(Compression::Lossless);
    }
}

// Any value other than 1 or 2, not only 0, clears the factors.
void setJpegFactors(ImageControl& img, int ratios)
{
    // 0 sets none: the factor is then the component's default (quality 90),
    // never one left over from an earlier save with another choice.
    if (ratios == 1)
        img.setJpegFactors(20, 20);
    else if (ratios == 2)
        img.setJpegFactors(40, 40);
    else
        img.clearJpegFactors();
}

// Leaves the control with append off and no image loaded, ready for an unrelated save.
void emptyWork(ImageControl& work)
{
    work.setAppend(false);
    work.load(QString());
    work.clearPicture();
}

// The shared body of SaveImage and SavePDF.
bool saveOnePage(ImageControl& work, const QString& source, int page, const QString& target, bool compress,
    int ratios, bool append, bool pdf)
{
    const QString name = pdf ? QStringLiteral("SavePDF") : QStringLiteral("SaveImage");
    // The error code is read before emptyWork loads again, so the logged code is the one of the
    // failed step. With append and a named target, the pending multi-page file is discarded too.
    auto failure = [&](const QString& description) {
        const int code = work.lastError();
        emptyWork(work);
        if (append && !target.isEmpty())
            ImageControl::discardAppendedFile(target);
        log(QStringLiteral("mdlImageProcess-") + name + QLatin1Char('-') + description
            + QStringLiteral(" ImgControl.ImagError =") + QString::number(code));
        return false;
    };
    // An error left by an earlier call would otherwise make this call's checks fail at once.
    if (work.lastError() != 0)
        emptyWork(work);
    work.setAppend(append);
    work.setPageNumber(page);
    QString path = source;
    bool landed = false;
    const bool jpegTarget
        = mdlFolderAndFile::GetFileExtension(target).compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0;
    // The undecoded G4 path is tried only for compressed saves to a named, non-jpg target; saving
    // over the source or to a jpg always decodes.
    if (compress && !target.isEmpty() && !jpegTarget) {
        // A G4 page saved compressed would be coded as G4 again: its data
        // goes into the target as it stands, without decoding.
        if (!landing(target, &path))
            return failure(QStringLiteral("无法创建目标文件夹 ") + target);
        // Marks the target as resolved so the decoding path below does not call landing a second
        // time.
        landed = true;
        work.setSaveFileName(path);
        if (pdf) {
            work.setSaveFileType(FileType::Pdf);
            work.setSavePdfCompression(PdfCompression::Group4);
        } else {
            work.setSaveFileType(FileType::TiffBitonal);
            work.setSaveCompression(Compression::Group4);
        }
        // False means the page could not be copied as it stands; the save settings made above are
        // then set again on the decoding path.
        if (work.saveUnchanged(source, page)) {
            // Events are processed before the error is read; the same order follows the decoding
            // save below.
            platform::pumpMessages();
            if (work.lastError() != 0)
                return failure(work.lastErrorText());
            work.load(QString());
            work.clearPicture();
            return true;
        }
    }
    // Loads the page chosen by setPageNumber above.
    work.load(source);
    // A load without an error but with no image also fails.
    if (work.lastError() != 0 || !work.hasImage())
        return failure(work.lastErrorText());
    // With an empty target, path is still source, so the page is written over its own file.
    if (!landed && !target.isEmpty() && !landing(target, &path)) {
        // The logged code is 0: the folder could not be made, so no imaging error applies.
        work.clearLastError();
        return failure(QStringLiteral("无法创建目标文件夹 ") + target);
    }
    work.setSaveFileName(path);
    // The depth of the loaded page decides between G4 and JPEG in a compressed PDF.
    const bool oneBit = work.bitsPerPixel() <= 1;
    if (pdf) {
        work.setSaveFileType(FileType::Pdf);
        // Uncompressed PDF pages use Flate; compressed 1-bit pages G4; compressed deeper pages
        // JPEG with the chosen factors.
        if (!compress) {
            work.setSavePdfCompression(PdfCompression::Flate);
        } else if (oneBit) {
            work.setSavePdfCompression(PdfCompression::Group4);
        } else {
            work.setSavePdfCompression(PdfCompression::Jpeg);
            setJpegFactors(work, ratios);
        }
    } else if (mdlFolderAndFile::GetFileExtension(path).compare(QLatin1String("jpg"), Qt::CaseInsensitive)
        == 0) {
        // A ".jpg" always holds a JPEG (a 1-bit page as grey); without
        // compression at the best quality (the component's rule for code 0).
        work.setSaveFileType(FileType::Jpeg);
        work.setSaveCompression(compress ? Compression::Lossless : Compression::None);
        setJpegFactors(work, ratios);
    } else {
        // Only deeper pages get their JPEG factors set or cleared; for 1-bit pages the factors are
        // not touched.
        setPageFileCodes(work, compress);
        if (!oneBit)
            setJpegFactors(work, ratios);
    }
    work.save();
    platform::pumpMessages();
    if (work.lastError() != 0)
        return failure(work.lastErrorText());
    // The page is unloaded after a good save, so the control holds no image for the next call.
    work.load(QString());
    work.clearPicture();
    return true;
}

// Piece k of n along a side of `size` pixels: [round(size(k-1)/n), round(size k/n)).
bool pieceSpan(int size, int k, int n, int* start, int* length)
{
    // Bounds are rounded with nearbyint (halves to even in the default mode). Size 10, n 3: piece
    // 1 is [0,3), piece 2 [3,7) (6.667 rounds to 7), piece 3 [7,10); 3+4+3 tiles all 10. Size 5, n
    // 2: 2.5 rounds to 2, giving [0,2) and [2,5).
    if (n < 1 || k < 1 || k > n)
        return false;
    const int a = int(std::nearbyint(double(size) * (k - 1) / n));
    const int b = int(std::nearbyint(double(size) * k / n));
    *start = a;
    *length = b - a;
    // An empty piece fails: size 2, n 3, piece 2 gives [1,1), length 0.
    return *length > 0;
}

bool split(
    ImageControl& work, PixHandle source, int k, int n, const QString& target, bool compress, bool rows)
{
    // An empty handle returns false without a log line.
    if (!source)
        return false;
    const QString name = rows ? QStringLiteral("SplitImageH") : QStringLiteral("SplitImageV");
    try {
        // The split flag is on only while the piece is cut and saved, and is cleared on both the
        // normal and the failing path.
        work.setSplitFlag(true);
        work.assignHandle(std::move(source));
        int start = 0, length = 0;
        const int side = rows ? work.height() : work.width();
        // A bad k, n or an empty piece is thrown as BadArgument, so the catch below logs it with
        // the numbers.
        if (!pieceSpan(side, k, n, &start, &length))
            throw ImagingError(imaging::ImageError::BadArgument,
                QStringLiteral("无法分割: 第 %1 块 / 共 %2 块, 尺寸 %3").arg(k).arg(n).arg(side));
        if (rows)
            work.crop(0, start, work.width(), length);
        else
            work.crop(start, 0, length, work.height());
        // Always a non-appending save of the cropped piece.
        const bool saved = SaveImageEx(work, target, compress, false);
        work.setSplitFlag(false);
        work.clearPicture();
        return saved;
    } catch (const std::exception& e) {
        work.setSplitFlag(false);
        work.clearPicture();
        log(QStringLiteral("mdlImageProcess-") + name + QStringLiteral(" Err:")
            + QString::fromUtf8(e.what()));
        return false;
    }
}

// Turns off the processing area, the merge mode and the merge flag together; merge calls it
// before, between and after the two placements.
void mergeOff(ImageControl& m)
{
    m.setProcessingArea(false, 0, 0, 0, 0);
    m.setMergeMode(false, 0, 0, false, 0, 0, 0);
    m.setMergeFlag(false);
}

void mergeAt(ImageControl& m, int left, int top, int width, int height, PixHandle pix)
{
    // The area is the page's rectangle at (left, top); the area and merge settings come first,
    // then pix is handed to m.
    m.setProcessingArea(true, left, top, width, height);
    m.setMergeFlag(true);
    m.setMergeMode(true, 0, 0, true, 0, 0, 0);
    m.assignHandle(std::move(pix));
}

bool merge(ImageControl& first, ImageControl& second, ImageControl& work, bool upDown)
{
    const QString name = upDown ? QStringLiteral("MergeImageForTowPage_UpDown")
                                : QStringLiteral("MergeImageForTowPage_LeftRigth");
    try {
        // Both controls must hold an image; otherwise the thrown error is logged and false
        // returned.
        if (!first.hasImage() || !second.hasImage())
            throw ImagingError(imaging::ImageError::NoImage, QStringLiteral("没有要合并的图像"));
        const int w1 = first.width(), h1 = first.height();
        const int w2 = second.width(), h2 = second.height();
        mergeOff(work);
        // With W1=100, H1=200, W2=80, H2=150: up-down gives 100 x 350, left-right 180 x 200.
        const int w = upDown ? std::max(w1, w2) : w1 + w2;
        const int h = upDown ? h1 + h2 : std::max(h1, h2);
        work.blankCanvas(w, h, std::max(first.bitsPerPixel(), second.bitsPerPixel()), 0x80000005u);
        // The merged page takes the first page's resolution.
        work.setResolution(first.xResolution(), first.yResolution());
        mergeAt(work, 0, 0, w1, h1, first.copyHandle());
        platform::pumpMessages();
        mergeOff(work);
        // The second page goes below the first at (0, H1), or to its right at (W1, 0).
        if (upDown)
            mergeAt(work, 0, h1, w2, h2, second.copyHandle());
        else
            mergeAt(work, w1, 0, w2, h2, second.copyHandle());
        mergeOff(work);
        // first is replaced only at this last step, so a failure before it leaves first's image
        // unchanged.
        first.assignHandle(work.copyHandle());
        work.clearPicture();
        work.load(QString());
        return true;
    } catch (const std::exception& e) {
        mergeOff(work);
        log(QStringLiteral("mdlImageProcess-") + name + QStringLiteral(" Err:")
            + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace

bool SaveImageEx2(ImageControl& img, const QString& target, bool compress, bool append)
{
    // Unlike SaveImage, an empty target is refused here instead of meaning "over the source".
    if (target.isEmpty()) {
        log(QStringLiteral("mdlImageProcess-SaveImageEx2-Img.SaveFileName的路径为空"));
        return false;
    }
    QString path;
    if (!landing(target, &path)) {
        log(QStringLiteral("mdlImageProcess-SaveImageEx2-无法创建目标文件夹 ") + target);
        return false;
    }
    img.setSaveFileName(path);
    img.setAppend(append);
    // No JPEG factors are set or cleared here; the control keeps whatever it holds.
    setPageFileCodes(img, compress);
    img.save();
    if (img.lastError() == 0)
        return true;
    log(QStringLiteral("mdlImageProcess-SaveImageEx2-") + img.lastErrorText());
    return false;
}

bool SaveImageEx(ImageControl& img, const QString& target, bool compress, bool append)
{
    return SaveImageEx2(img, target, compress, append);
}

bool SaveImage(ImageControl& work, const QString& source, int page, const QString& target, bool compress,
    int CompressionRatios, bool append)
{
    return saveOnePage(work, source, page, target, compress, CompressionRatios, append, false);
}

bool SavePDF(ImageControl& work, const QString& source, int page, const QString& target, bool compress,
    int CompressionRatios, bool append)
{
    return saveOnePage(work, source, page, target, compress, CompressionRatios, append, true);
}

bool finishMultiPageFile(const QString& target)
{
    QString path;
    // The pending file is looked up under the path the saves resolved through landing; when that
    // fails, the target as given is used.
    if (!landing(target, &path))
        path = target;
    QString error;
    if (ImageControl::finishAppendedFile(path, &error))
        return true;
    log(QStringLiteral("mdlImageProcess-FinishMultiPageFile-") + error);
    return false;
}

void discardMultiPageFile(const QString& target)
{
    // Discarded under both the target as given and its resolved path, since a pending file may
    // have been started under either name.
    ImageControl::discardAppendedFile(target);
    QString path;
    if (landing(target, &path))
        ImageControl::discardAppendedFile(path);
}

bool IsBlankPage(ImageControl& img)
{
    try {
        if (img.bitsPerPixel() != 1)
            img.colourDepth(1, 1, 0);
        const int w = img.width(), h = img.height();
        // Leaves a 50-pixel margin at the left and top and 250 pixels at the right and bottom; any
        // failure here or in the test is logged and reported as not blank.
        img.crop(50, 50, w - 300, h - 300);
        return img.testBlankPage(5, 20, 5, false);
    } catch (const std::exception& e) {
        log(QStringLiteral("mdlImageProcess-IsBlankPage-") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool MergeImageForTowPage_UpDown(ImageControl& first, ImageControl& second, ImageControl& merge_)
{
    return merge(first, second, merge_, true);
}

bool MergeImageForTowPage_LeftRigth(ImageControl& first, ImageControl& second, ImageControl& merge_)
{
    return merge(first, second, merge_, false);
}

bool SplitImageH(ImageControl& work, PixHandle source, int k, int n, const QString& target, bool compress)
{
    return split(work, std::move(source), k, n, target, compress, true);
}

bool SplitImageV(ImageControl& work, PixHandle source, int k, int n, const QString& target, bool compress)
{
    return split(work, std::move(source), k, n, target, compress, false);
}

int TifPagesCount(ImageControl& pageCount, ImageControl& work, const QString& path)
{
    try {
        // A control left with an error is emptied first so its count is not spoiled.
        for (ImageControl* c : { &pageCount, &work }) {
            if (c->lastError() != 0) {
                c->load(QString());
                c->clearPicture();
            }
        }
        const int n = pageCount.pageCount(path);
        // When the first control reports one page, the second control's count is used instead.
        return n == 1 ? work.pageCount(path) : n;
    } catch (const std::exception& e) {
        log(QStringLiteral("mdlImageProcess-TifPagesCount Err:") + QString::fromUtf8(e.what()));
        // A failure counts as one page.
        return 1;
    }
}

namespace {

void importLog(const QString& text)
{
    mdlLog::WriteLog(QStringLiteral("CreateDocumentForImage-") + text, QStringLiteral("mdlImageProcess"));
}

} // namespace

bool CreateDocumentForImage(ImageControl& work, ImageControl& pageCount, const QString& source,
    const QString& archiveNumber, QString* documentId)
{
    QString building;
    auto fail = [&](const QString& text) {
        if (!text.isEmpty())
            importLog(text);
        // Removes the hidden build folder on every failure, so no half-built document is left
        // behind.
        if (!building.isEmpty() && QFileInfo::exists(building))
            platform::fs::removeTree(building);
        return false;
    };
    // One listing of the new folder serves every page of the import, and one
    // reading of the source file every page taken from it.
    platform::ListingScope listing;
    imaging::SourceScope reading;
    try {
        // One name for the id and its folder: the number as given, trimmed.
        const QString id = platform::checkedName(archiveNumber);
        // An archive number that is not a valid name fails before anything is created.
        if (id.isEmpty())
            return fail(QStringLiteral("档案号不合法：") + archiveNumber);
        QString old = mdlGlobal::GetDocumentPath(id);
        // An empty path means no batch is open.
        if (old.isEmpty())
            return fail(QStringLiteral("没有打开的档案包"));
        // Drops the path's last character.
        old.chop(1);
        QString batch = mdlGlobal::CurrentBatchPath;
        if (!mdlFolderAndFile::CreateFolderTree(batch))
            return fail(QStringLiteral("无法创建档案包文件夹 ") + mdlGlobal::CurrentBatchPath);
        if (batch.endsWith(QLatin1Char('/')))
            batch.chop(1);
        const QString folderName = id.toLower();
        const QString landing = batch + QLatin1Char('/') + folderName;
        const QString hiddenName = QLatin1Char('.') + folderName + QStringLiteral(".copying");
        building = batch + QLatin1Char('/') + hiddenName;
        QString error;
        // A build folder left by an earlier failed import is removed first.
        if (QFileInfo::exists(building) && !platform::fs::removeTree(building, &error))
            return fail(error);
        if (!platform::fs::makeDir(building, &error)) {
            // Cleared so fail does not remove a folder this call did not create.
            building.clear();
            return fail(error);
        }
        const int n = TifPagesCount(pageCount, work, source);
        if (n <= 0)
            return fail(QStringLiteral("文件没有页：") + source);
        Document doc;
        // The document is created under the hidden folder's name.
        doc.CreateDocument(hiddenName);
        for (int i = 1; i <= n; ++i) {
            const QString name = mdlDocumentHelper::CreatePageName(building);
            const QString target = building + QLatin1Char('/') + name + QStringLiteral(".tif");
            // Each page is saved compressed, without JPEG factors and not appended, as its own
            // file; a failed save or AddPage ends the import, and the failing step has already
            // logged.
            if (!SaveImage(work, source, i, target, true, 0, false) || !doc.AddPage(name, -1))
                return fail(QString());
        }
        if (!doc.SaveDocument())
            return fail(QString());
        // The complete folder replaces the old document only here; on failure fail removes the
        // build folder and the old document stays.
        if (!mdlFolderAndFile::swapFolderIn(building, old, landing, &error))
            return fail(error);
        if (documentId)
            *documentId = id;
        return true;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

} // namespace mdlImageProcess
