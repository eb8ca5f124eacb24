#include "imaging/SourceScope.h"

#include "imaging/TiffClient.h"
#include "imaging/TiffPages.h"

#include <QFile>

#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imaging {

namespace {

// What tells that a file on disk is still the one that was opened.
struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime { };
    struct timespec ctime { };

    bool operator==(const Identity& o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec
            && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec
            && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

std::optional<Identity> identityOf(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    return Identity { st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim };
}

std::optional<Identity> identityOf(const QString& fileName)
{
    struct stat st { };
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return std::nullopt;
    return identityOf(st);
}

struct Kept {
    Identity identity;
    std::optional<int> pages; // counted when first asked
    tiffpages::ReaderPtr reader; // the file open in place
};

// Each thread keeps its own: a scope of the interface thread never serves a
// page worker's reads.
struct Cache {
    int depth = 0;
    std::map<QString, Kept> files;
};

thread_local Cache t_cache;

// The open file under fileName when it is the file the name names now, a
// regular file with a classic TIFF header; -1 otherwise.
int openTiff(const QString& fileName, const Identity& now)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st { };
    char head[8] = {};
    const std::optional<Identity> opened = ::fstat(fd, &st) == 0 ? identityOf(st) : std::nullopt;
    if (!opened || !(*opened == now) || ::pread(fd, head, sizeof head, 0) != ssize_t(sizeof head)
        || !tiffclient::isTiffHeader(QByteArray(head, sizeof head))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The kept reading of fileName, made now when there is none or the file has
// changed; nullptr without a scope or when the file is no TIFF that can be
// opened.
Kept* kept(const QString& fileName)
{
    if (t_cache.depth == 0 || fileName.isEmpty())
        return nullptr;
    const std::optional<Identity> now = identityOf(fileName);
    if (!now) {
        t_cache.files.erase(fileName);
        return nullptr;
    }
    auto it = t_cache.files.find(fileName);
    if (it != t_cache.files.end() && it->second.identity == *now)
        return &it->second;
    t_cache.files.erase(fileName);
    const int fd = openTiff(fileName, *now);
    if (fd < 0)
        return nullptr;
    Kept& slot = t_cache.files[fileName];
    slot.identity = *now;
    slot.reader = tiffpages::openFileReader(fd, qint64(now->size));
    return &slot;
}

} // namespace

SourceScope::SourceScope()
{
    ++t_cache.depth;
}

SourceScope::~SourceScope()
{
    if (--t_cache.depth == 0)
        t_cache.files.clear();
}

namespace source {

std::optional<int> tiffPageCount(const QString& fileName)
{
    Kept* k = kept(fileName);
    if (!k)
        return std::nullopt;
    if (!k->pages)
        k->pages = tiffpages::pageCount(*k->reader);
    return k->pages;
}

std::optional<QByteArray> tiffPage(const QString& fileName, int page)
{
    Kept* k = kept(fileName);
    if (!k)
        return std::nullopt;
    QByteArray alone = tiffpages::takePage(*k->reader, page);
    if (alone.isEmpty())
        return std::nullopt;
    return alone;
}

} // namespace source

} // namespace imaging
