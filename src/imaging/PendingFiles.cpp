/*
 * Keeps the pending multi-page files in a map keyed by cleaned absolute path, each entry a
 * heap-held File that pairs a working file with a TIFF or a PDF page writer. add() creates an
 * entry on the first page for a key, or when the kind changes, and seeds it from the target on
 * disk; it then hands each page to that entry's writer, and any throw drops the entry. finish()
 * takes the entry out of the map before ending its writer and committing its working file, so an
 * entry is finished at most once. pendingFiles() returns the installed instance, or else a
 * function-local static one.
 */
#include "imaging/PendingFiles.h"

#include "imaging/ImagingError.h"
#include "imaging/PdfPageWriter.h"
#include "imaging/TiffPageWriter.h"
#include "imaging/TiffPages.h"
#include "platform/FileSystem.h"
#include "platform/WorkingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace imaging {

namespace {

// Set by setPendingFiles; the destructor clears it only when it still points at the object being
// destroyed, so a later pendingFiles() falls back to the process-wide one.
PendingFiles* installed = nullptr;

constexpr const char* kOp = "Save";

[[noreturn]] void writeFailed(const QString& why)
{
    raiseError(ImageError::WriteFailed, kOp, why);
}

} // namespace

// One pending file: its working file and the writer of its kind.
struct PendingFiles::File {
    explicit File(const QString& target)
        : working(target)
    {
    }

    bool pdf = false;
    platform::fs::WorkingFile working;
    std::unique_ptr<TiffPageWriter> tiff;
    std::unique_ptr<PdfPageWriter> pdfPages;

    // startFrom sets exactly one of tiff and pdfPages, matching pdf, so the dispatch never reaches
    // an unset writer.
    int pageCount() const { return pdf ? pdfPages->pageCount() : tiff->pageCount(); }
    bool add(const QByteArray& data, QString* why)
    {
        return pdf ? pdfPages->add(data, why) : tiff->add(data, why);
    }
};

PendingFiles::PendingFiles() = default;

PendingFiles::~PendingFiles()
{
    if (installed == this)
        installed = nullptr;
}

QString PendingFiles::keyOf(const QString& target)
{
    // Two spellings of one file, such as "dir/../out.tif" and "./out.tif" from the same directory,
    // give the same key.
    return QDir::cleanPath(QFileInfo(target).absoluteFilePath());
}

bool PendingFiles::has(const QString& target) const
{
    return m_files.count(keyOf(target)) > 0;
}

int PendingFiles::pageCount(const QString& target) const
{
    auto it = m_files.find(keyOf(target));
    return it == m_files.end() ? 0 : it->second->pageCount();
}

std::unique_ptr<PendingFiles::File> PendingFiles::startFrom(const QString& target, bool pdf)
{
    QByteArray existing;
    const bool continued = QFileInfo(target).isFile();
    if (continued) {
        QFile f(target);
        if (f.open(QIODevice::ReadOnly))
            existing = f.readAll();
        // A PDF passes only with exactly one page object. "/Type /Pages" of the page tree is not
        // counted, because the text must be followed by a newline or a space. A target that cannot
        // be read gives empty bytes and is refused by either branch.
        if (pdf) {
            // Only a one-page PDF of our own can be continued: its objects are
            // laid out as our writer lays them out.
            if (!existing.startsWith("%PDF")
                || existing.count("/Type /Page\n") + existing.count("/Type /Page ") != 1)
                raiseError(ImageError::Unsupported, kOp, QStringLiteral("无法在此 PDF 文件后追加页"));
        } else if (tiffpages::count(existing) < 1) {
            raiseError(ImageError::Unsupported, kOp, QStringLiteral("无法在此文件后追加页"));
        }
    }
    auto file = std::make_unique<File>(target);
    file->pdf = pdf;
    QString why;
    if (!file->working.open(std::nullopt, &why))
        writeFailed(why);
    // The sink keeps this pointer; it stays valid because File lives on the heap and only the
    // unique_ptr moves.
    platform::fs::WorkingFile* working = &file->working;
    if (pdf)
        file->pdfPages = std::make_unique<PdfPageWriter>([working](const QByteArray& bytes, QString* error) {
            return working->write(bytes.constData(), bytes.size(), error);
        });
    else
        file->tiff = std::make_unique<TiffPageWriter>(file->working);
    // The pages already in the target go in first, so the new pages follow them.
    if (continued && !file->add(existing, &why))
        raiseError(ImageError::Unsupported, kOp,
            (pdf ? QStringLiteral("无法在此 PDF 文件后追加页：") : QStringLiteral("无法在此文件后追加页："))
                + why);
    return file;
}

void PendingFiles::add(const QString& target, bool pdf, QByteArray page)
{
    const QString key = keyOf(target);
    auto it = m_files.find(key);
    try {
        if (it == m_files.end() || it->second->pdf != pdf) {
            if (it != m_files.end())
                m_files.erase(it);
            it = m_files.emplace(key, startFrom(target, pdf)).first;
        }
        QString why;
        if (platform::fs::faultDue(platform::fs::Op::Write, &why) || !it->second->add(page, &why))
            writeFailed(why);
    } catch (...) {
        // A file that failed a page is never finished: its working file goes.
        m_files.erase(key);
        throw;
    }
}

bool PendingFiles::finish(const QString& target, QString* error)
{
    auto it = m_files.find(keyOf(target));
    if (it == m_files.end()) {
        if (error)
            *error = QStringLiteral("没有待完成的多页文件 ") + target;
        return false;
    }
    // Taken out of the map first, so whatever the outcome the entry is gone, and a repeated
    // finish() reports that there is none.
    std::unique_ptr<File> file = std::move(it->second);
    m_files.erase(it);
    QString why;
    const bool ended = file->pdf ? file->pdfPages->finish(&why) : file->tiff->finish(&why);
    // The working file is committed only after the writer has written its end structures.
    if (!ended || !file->working.commit(&why)) {
        if (error)
            *error = why;
        return false; // the working file goes with file
    }
    return true;
}

void PendingFiles::discard(const QString& target)
{
    m_files.erase(keyOf(target));
}

PendingFiles& pendingFiles()
{
    if (installed)
        return *installed;
    static PendingFiles processWide;
    return processWide;
}

void setPendingFiles(PendingFiles* files)
{
    installed = files;
}

} // namespace imaging
