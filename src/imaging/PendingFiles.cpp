#include "imaging/PendingFiles.h"

#include "imaging/ImagingError.h"
#include "imaging/LeptonicaOwners.h"
#include "imaging/TiffPages.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace imaging {

namespace {

PendingFiles* installed = nullptr;

// One PDF of the one-page PDFs, in order.
QByteArray concatPdf(const QList<QByteArray>& pages, QString* error)
{
    auto failed = [error]() {
        if (error)
            *error = QStringLiteral("无法合并 PDF 页");
        return QByteArray();
    };
    ByteaArrayOwner pa(ptraCreate(int(pages.size())));
    if (!pa)
        return failed();
    for (const QByteArray& page : pages) {
        ByteaOwner ba(
            l_byteaInitFromMem(reinterpret_cast<const l_uint8*>(page.constData()), size_t(page.size())));
        if (!ba || ptraAdd(pa.get(), ba.get()) != 0)
            return failed();
        ba.release(); // the array holds it now
    }
    l_uint8* data = nullptr;
    size_t size = 0;
    // Byte arrays it cannot parse it removes and destroys; the rest stay in
    // the array and go with it.
    const l_ok bad = ptraConcatenatePdfToData(pa.get(), nullptr, &data, &size);
    if (bad || !data) {
        if (data)
            lept_free(data);
        return failed();
    }
    QByteArray out(reinterpret_cast<const char*>(data), qsizetype(size));
    lept_free(data);
    return out;
}

} // namespace

PendingFiles::PendingFiles() = default;

PendingFiles::~PendingFiles()
{
    if (installed == this)
        installed = nullptr;
}

QString PendingFiles::keyOf(const QString& target)
{
    return QDir::cleanPath(QFileInfo(target).absoluteFilePath());
}

bool PendingFiles::has(const QString& target) const
{
    return m_files.count(keyOf(target)) > 0;
}

int PendingFiles::pageCount(const QString& target) const
{
    auto it = m_files.find(keyOf(target));
    return it == m_files.end() ? 0 : it->second.pageCount;
}

PendingFiles::File PendingFiles::startFrom(const QString& target, bool pdf)
{
    File file;
    file.pdf = pdf;
    if (!QFileInfo(target).isFile())
        return file;
    QFile f(target);
    QByteArray existing;
    if (f.open(QIODevice::ReadOnly))
        existing = f.readAll();
    if (pdf) {
        // Only a one-page PDF of our own can be continued: its objects are
        // laid out as our writer lays them out.
        if (!existing.startsWith("%PDF")
            || existing.count("/Type /Page\n") + existing.count("/Type /Page ") != 1)
            raiseError(ImageError::Unsupported, "Save", QStringLiteral("无法在此 PDF 文件后追加页"));
        file.parts.append(existing);
        file.pageCount = 1;
    } else {
        const int n = tiffpages::count(existing);
        if (n < 1)
            raiseError(ImageError::Unsupported, "Save", QStringLiteral("无法在此文件后追加页"));
        file.parts.append(existing);
        file.pageCount = n;
    }
    return file;
}

void PendingFiles::add(const QString& target, bool pdf, QByteArray page)
{
    const QString key = keyOf(target);
    auto it = m_files.find(key);
    if (it == m_files.end() || it->second.pdf != pdf)
        it = m_files.insert_or_assign(key, startFrom(target, pdf)).first;
    it->second.parts.append(std::move(page));
    it->second.pageCount += 1;
}

bool PendingFiles::finish(const QString& target, QString* error)
{
    auto it = m_files.find(keyOf(target));
    if (it == m_files.end()) {
        if (error)
            *error = QStringLiteral("没有待完成的多页文件 ") + target;
        return false;
    }
    File file = std::move(it->second);
    m_files.erase(it);
    QString why;
    QByteArray out;
    if (file.pdf) {
        out = concatPdf(file.parts, &why);
    } else {
        QList<tiffpages::PageRef> refs;
        for (const QByteArray& part : file.parts) {
            const int n = tiffpages::count(part);
            for (int i = 0; i < n; ++i)
                refs.append({ &part, i });
        }
        out = tiffpages::join(refs, &why);
    }
    if (out.isEmpty() || !platform::fs::writeFileAtomic(target, out, &why)) {
        if (error)
            *error = why;
        return false;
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
