#include "batch/FolderListing.h"

#include "platform/NameRule.h"
#include "platform/PathCase.h"
#include "store/Document.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderListing {

namespace {

// The subfolders of folder as they stand on disk (links followed). Such a
// row could neither be opened nor deleted by its name: a name that is not
// valid UTF-8 stays out of the list, and the log says where it is.
QStringList folderNames(const QString& folder, QSet<QString>* links = nullptr)
{
    QStringList unreadable;
    const QStringList names = platform::listFolder(folder, platform::Entries::Folders, &unreadable, links);
    for (const QString& u : unreadable)
        mdlLog::WriteLog(
            QStringLiteral("名称不是有效的 UTF-8 文本，不列出：") + u, QStringLiteral("FolderListing"));
    return names;
}

// The bytes of "Doc.dat" in the folder `name` of the batch, when that folder
// is no link and the file stands there under that very name as a regular
// file, not a link: then it is the file GetDocumentDataFile finds, inside
// the batch. nullopt otherwise.
std::optional<QByteArray> plainList(const QString& batch, const QString& name)
{
    const QByteArray path = QFile::encodeName(batch + QLatin1Char('/') + name + QStringLiteral("/Doc.dat"));
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st { };
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Read to the end, whatever the size said: the file may grow meanwhile.
        QByteArray data(qsizetype(st.st_size) + 1, Qt::Uninitialized);
        qsizetype got = 0;
        for (;;) {
            if (got == data.size())
                data.resize(data.size() * 2);
            const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0) {
                    data.truncate(got);
                    bytes = std::move(data);
                }
                break;
            }
            got += n;
        }
    }
    ::close(fd);
    return bytes;
}

} // namespace

QList<Entry> subFolders(const QString& folder, DateKind kind)
{
    QList<Entry> result;
    if (folder.isEmpty())
        return result;
    const QDir dir(platform::resolvePath(folder));
    for (const QString& name : folderNames(folder)) {
        const QFileInfo fi(dir.filePath(name));
        QDateTime date;
        if (kind == DateKind::Created) {
            date = fi.birthTime();
            if (!date.isValid())
                date = fi.metadataChangeTime();
        } else {
            date = fi.lastModified();
        }
        result.append(Entry { name, date });
    }
    return result;
}

QList<DocumentRow> documents()
{
    QList<DocumentRow> rows;
    if (mdlGlobal::CurrentBatchPath.isEmpty())
        return rows;
    QString batch = platform::resolvePath(mdlGlobal::CurrentBatchPath);
    if (batch.size() > 1 && batch.endsWith(QLatin1Char('/')))
        batch.chop(1);
    QSet<QString> links;
    const QStringList names = folderNames(batch, &links);
    rows.reserve(names.size());
    for (const QString& name : names) {
        // A folder listed in the batch that is no link lies inside it: its
        // list is read at once. Anything else (a link, a list in another case
        // or one that is no plain file) is found as any document is found.
        const std::optional<QByteArray> bytes
            = !links.contains(name) && platform::isEntryName(name) ? plainList(batch, name) : std::nullopt;
        Document doc;
        if (bytes) {
            const QString folder = batch + QLatin1Char('/') + name + QLatin1Char('/');
            rows.append(DocumentRow { name, doc.loadListed(name, folder, *bytes) ? doc.PageCount() : 0 });
        } else if (mdlFolderAndFile::FileExist(mdlGlobal::GetDocumentDataFile(name))) {
            rows.append(DocumentRow { name, doc.LoadDocument(name) ? doc.PageCount() : 0 });
        }
    }
    return rows;
}

QString dateText(const QDateTime& t)
{
    return t.toLocalTime().toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

} // namespace FolderListing
