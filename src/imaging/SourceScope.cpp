#include "imaging/SourceScope.h"

#include "imaging/TiffPages.h"

#include <QFile>

#include <map>

#include <sys/stat.h>

namespace imaging {

namespace {

// What tells that a file on disk is still the one that was read.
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

std::optional<Identity> identityOf(const QString& fileName)
{
    struct stat st { };
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Identity { st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim };
}

struct Kept {
    Identity identity;
    QByteArray data;
    std::optional<int> pages; // counted when first asked
    tiffpages::ReaderPtr reader; // opened when a first page is taken
};

// Each thread keeps its own: a scope of the interface thread never serves a
// page worker's reads.
struct Cache {
    int depth = 0;
    std::map<QString, Kept> files;
};

thread_local Cache t_cache;

// The kept reading of fileName, made now when there is none or the file has
// changed; nullptr without a scope or when the file cannot be read.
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
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        t_cache.files.erase(fileName);
        return nullptr;
    }
    Kept fresh;
    fresh.data = f.readAll();
    // Changed while it was read: the data may be neither the old file nor the new one.
    const std::optional<Identity> after = identityOf(fileName);
    if (fresh.data.isEmpty() || !after || !(*after == *now)) {
        t_cache.files.erase(fileName);
        return nullptr;
    }
    fresh.identity = *now;
    Kept& slot = t_cache.files[fileName];
    slot = std::move(fresh);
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

std::optional<QByteArray> data(const QString& fileName)
{
    if (Kept* k = kept(fileName))
        return k->data;
    return std::nullopt;
}

std::optional<int> tiffPageCount(const QString& fileName)
{
    Kept* k = kept(fileName);
    if (!k)
        return std::nullopt;
    if (!k->pages)
        k->pages = tiffpages::count(k->data);
    return k->pages;
}

std::optional<QByteArray> tiffPage(const QString& fileName, int page)
{
    Kept* k = kept(fileName);
    if (!k)
        return std::nullopt;
    if (!k->reader)
        k->reader = tiffpages::openReader(k->data);
    QByteArray alone = tiffpages::takePage(*k->reader, page);
    if (alone.isEmpty())
        return std::nullopt;
    return alone;
}

} // namespace source

} // namespace imaging
