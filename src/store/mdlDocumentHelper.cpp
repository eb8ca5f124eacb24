/*
 * Makes page names from the clock and a global counter, skipping any name whose base already
 * stands in the document folder. InsertPageToDocument writes one source page under such a name and
 * adds it to the Document's list; InsertAllPageToDocument repeats this for every page.
 * DeleteDocumentEx removes a document folder only after checking that it lies directly inside the
 * open batch.
 */
#include "store/mdlDocumentHelper.h"

#include "imaging/SourceScope.h"
#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/ListingScope.h"
#include "platform/NameRule.h"
#include "platform/PathCase.h"
#include "platform/Prompts.h"
#include "store/Document.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"

#include <QDir>
#include <QFileInfo>

namespace mdlDocumentHelper {

namespace {
// 32 bits: a run never runs out of names.
quint32 g_counter = 0;
} // namespace

QString CreatePageName()
{
    const QString stamp = platform::clock::now().toString(QStringLiteral("MMddHHmmss"));
    // A field width of 3 pads with zeros but never truncates: counter 7 gives "007" and 1234 gives
    // "1234", after the ten stamp digits.
    const QString name
        = QLatin1Char('P') + stamp + QStringLiteral("%1").arg(g_counter, 3, 10, QLatin1Char('0'));
    // quint32 arithmetic wraps back to 0 after its maximum instead of overflowing.
    ++g_counter;
    return name;
}

QString CreatePageName(const QString& documentFolder)
{
    // A name is taken when any entry has it as its base name (up to the
    // first "."), in any case. Inside a command the folder is listed once.
    const QString folder = platform::resolvePath(documentFolder);
    QString name;
    // Each try advances the shared counter, so a name found taken is not offered again in this
    // run.
    do {
        name = CreatePageName();
    } while (platform::hasEntryWithBase(folder, name));
    return name;
}

void setPageNameCounter(quint32 next)
{
    g_counter = next;
}

namespace {

void criticalBox(const QString& text)
{
    platform::prompts().message(platform::Icon::Critical, platform::appTitle(), text, platform::Buttons::Ok);
}

} // namespace

bool InsertPageToDocument(
    imaging::ImageControl& work, const QString& sourceFile, Document& doc, int& position, int page)
{
    try {
        const QString folder = mdlGlobal::GetDocumentPath(doc.DocName());
        if (folder.isEmpty())
            throw std::runtime_error("没有打开的档案包");
        const QString name = CreatePageName(folder);
        const QString target = folder + name + QStringLiteral(".tif");
        // Written as a single compressed TIFF page (compression on, ratio 0, not appended to an
        // existing file).
        if (!mdlImageProcess::SaveImage(work, sourceFile, page, target, true, 0, false)) {
            criticalBox(QStringLiteral("插入页失败-保存失败!"));
            return false;
        }
        // When the list refuses the position, the file just written is deleted, so no new page
        // file stands outside the list.
        if (doc.AddPage(name, position))
            return true;
        mdlFolderAndFile::FileDelete(target, true);
        criticalBox(QStringLiteral("插入页失败！"));
        return false;
    } catch (const std::exception& e) {
        mdlLog::WriteLog(QStringLiteral("InsertPageToDocument-") + QString::fromUtf8(e.what()),
            QStringLiteral("DocumentHelper"));
        return false;
    }
}

bool InsertAllPageToDocument(imaging::ImageControl& work, imaging::ImageControl& second,
    const QString& sourceFile, Document& doc, int position)
{
    // One listing of the document folder serves every inserted page, and one
    // reading of the source file every page taken from it.
    platform::ListingScope listing;
    imaging::SourceScope reading;
    try {
        // With n equal to 0 the loop never runs and the routine returns true with nothing
        // inserted.
        const int n = mdlImageProcess::TifPagesCount(work, second, sourceFile);
        for (int i = 1; i <= n; ++i) {
            // Page i goes i-1 places after position so the pages keep the file's order: with
            // position 3, page 1 goes to 3 and page 2 to 4. at is a fresh copy each time because
            // the callee takes it by reference.
            int at = position < 0 ? -1 : position + i - 1;
            if (!InsertPageToDocument(work, sourceFile, doc, at, i))
                return false;
        }
        return true;
    } catch (const std::exception& e) {
        mdlLog::WriteLog(QStringLiteral("InsertAllPageToDocument-") + QString::fromUtf8(e.what()),
            QStringLiteral("DocumentHelper"));
        return false;
    }
}

bool DeleteDocumentEx(const QString& documentId)
{
    try {
        // One folder directly inside the open batch, nothing above or beside.
        if (!platform::isValidName(documentId) || mdlGlobal::CurrentBatchPath.isEmpty())
            return false;
        QString folder = mdlGlobal::GetDocumentPath(documentId);
        // Without the trailing "/", QFileInfo names the folder itself and absolutePath gives its
        // parent.
        if (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        const QString batch
            = QFileInfo(platform::resolvePath(mdlGlobal::CurrentBatchPath)).canonicalFilePath();
        const QFileInfo fi(folder);
        // The folder must be a real directory, not a link, whose parent resolves exactly to the
        // batch; a deeper folder or one elsewhere is refused.
        if (batch.isEmpty() || !fi.isDir() || fi.isSymLink()
            || QFileInfo(fi.absolutePath()).canonicalFilePath() != batch)
            return false;
        return mdlFolderAndFile::FolderDelete(folder);
    } catch (const std::exception& e) {
        mdlLog::WriteLog(QStringLiteral("DocumentHelper-DeleteDocumentEx-Err:") + QString::fromUtf8(e.what()),
            platform::appTitle());
        return false;
    }
}

} // namespace mdlDocumentHelper
