/*
 * Caches case-folded folder listings while at least one ListingScope is alive, kept current by
 * inotify, so find and hasBase answer without rereading the folder. The first scope opens a
 * nonblocking inotify descriptor; index() stats the folder and drains queued events, then builds
 * an Index when there is none yet or when the path now names another folder. drain applies create,
 * delete and move events to every listing served by a watch, and drops listings whose folder went
 * or whose event queue overflowed. When the last scope ends, all listings go except the one named
 * by keepBetweenScopes. One mutex guards everything, because other threads look names up.
 */
#include "platform/ListingScope.h"

#include "platform/PathCase.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <iterator>
#include <mutex>

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Takes the part before the first dot, folded: "Page.TXT.bak" and "page.txt" both give "page", and
// ".hidden" gives an empty base.
QString baseOf(const QString& name)
{
    return name.section(QLatin1Char('.'), 0, 0).toCaseFolded();
}

// The names of one watched folder, by folded name and by folded base name.
struct Index {
    // Identity of the listed folder, which index() compares to notice when a path now names
    // another folder.
    dev_t dev = 0;
    ino_t ino = 0;
    int wd = -1;
    // Each spelling is filed under its folded name, so there are several entries when names differ
    // only in case.
    QHash<QString, QStringList> byFolded;
    // Counts names per folded base, so a base stays as long as any name with it remains.
    QHash<QString, int> bases;

    void add(const QByteArray& raw)
    {
        if (!isReadableName(raw))
            return;
        const QString name = QString::fromUtf8(raw);
        QStringList& same = byFolded[name.toCaseFolded()];
        // A name already listed, for example one seen by the listing and then again through its
        // queued create event, must not count its base twice.
        if (same.contains(name))
            return;
        same.append(name);
        ++bases[baseOf(name)];
    }

    void remove(const QByteArray& raw)
    {
        if (!isReadableName(raw))
            return;
        const QString name = QString::fromUtf8(raw);
        const QString folded = name.toCaseFolded();
        auto it = byFolded.find(folded);
        // A name that was never listed changes nothing, which keeps the base counts exact.
        if (it == byFolded.end() || !it->removeOne(name))
            return;
        if (it->isEmpty())
            byFolded.erase(it);
        const QString base = baseOf(name);
        if (--bases[base] <= 0)
            bases.remove(base);
    }
};

// IN_ONLYDIR makes adding the watch fail when the path is no longer a folder.
constexpr uint32_t kWatched
    = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

struct Cache {
    // Page workers of other threads may look names up meanwhile.
    std::mutex mutex;
    // The number of live scopes; listings are served only while it is above 0.
    int depth = 0;
    int fd = -1;
    QHash<QString, Index> indexes;
    // The keys each watch serves: different spellings of one folder get the same watch descriptor
    // back from inotify, so they share it.
    QHash<int, QStringList> keysOfWatch;
    // The folder whose listing outlives the scopes (a key of indexes).
    QString kept;

    static QString keyOf(const QString& folder)
    {
        // An empty folder means the current one, and cleanPath makes "a/./b/" and "a/b" one key.
        return QDir::cleanPath(folder.isEmpty() ? QStringLiteral(".") : folder);
    }

    // Ends the outermost scope: every listing goes but the kept one, and the
    // notices with them when none is kept.
    void endScopes()
    {
        if (fd < 0)
            return;
        if (!kept.isEmpty() && indexes.contains(kept)) {
            // Draining first lets the kept listing take in every change made during the scopes
            // before the other listings go.
            drain();
            for (auto it = keysOfWatch.begin(); it != keysOfWatch.end();) {
                if (it->contains(kept)) {
                    *it = QStringList { kept };
                    ++it;
                    continue;
                }
                ::inotify_rm_watch(fd, it.key());
                it = keysOfWatch.erase(it);
            }
            for (auto it = indexes.begin(); it != indexes.end();)
                it = it.key() == kept ? std::next(it) : indexes.erase(it);
            // The drain may have dropped the kept listing; in that case everything is closed
            // below.
            if (indexes.contains(kept))
                return;
        }
        // With nothing kept, every listing goes and closing the descriptor ends its watches too.
        indexes.clear();
        keysOfWatch.clear();
        ::close(fd);
        fd = -1;
    }

    void dropWatch(int wd)
    {
        // take removes the watch's entry, so no later event finds its keys.
        for (const QString& key : keysOfWatch.take(wd))
            indexes.remove(key);
        if (fd >= 0)
            ::inotify_rm_watch(fd, wd);
    }

    void dropAll()
    {
        // After this, every listing is built afresh, with a new watch, the next time index() needs
        // it.
        for (auto it = keysOfWatch.cbegin(); it != keysOfWatch.cend(); ++it)
            ::inotify_rm_watch(fd, it.key());
        keysOfWatch.clear();
        indexes.clear();
    }

    // Applies every change the kernel has queued since the last call.
    void drain()
    {
        alignas(inotify_event) char buf[16384];
        for (;;) {
            // Because the descriptor is nonblocking, the read gives -1 once the queue is empty,
            // which ends the loop.
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
                // Each record is the fixed header followed by len bytes of padded name.
                at += ssize_t(sizeof(inotify_event) + ev->len);
                if (ev->mask & IN_Q_OVERFLOW) {
                    // Changes were lost: every listing is read again.
                    dropAll();
                    // Later events in the same buffer find no keys left and change nothing.
                    continue;
                }
                // The watched folder itself went, or its watch ended: its listings are dropped and
                // rebuilt on next use.
                if (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    dropWatch(ev->wd);
                    continue;
                }
                if (ev->len == 0)
                    continue;
                const QByteArray raw(ev->name);
                // Every key that shares this watch gets the change.
                for (const QString& key : keysOfWatch.value(ev->wd)) {
                    auto it = indexes.find(key);
                    if (it == indexes.end())
                        continue;
                    if (ev->mask & (IN_CREATE | IN_MOVED_TO))
                        it->add(raw);
                    else if (ev->mask & (IN_DELETE | IN_MOVED_FROM))
                        it->remove(raw);
                }
            }
        }
    }

    Index* index(const QString& folder)
    {
        // With no scope open, or when inotify_init1 failed, nothing is cached and find and hasBase
        // answer nullopt.
        if (depth == 0 || fd < 0)
            return nullptr;
        const QString key = keyOf(folder);
        const QByteArray path = QFile::encodeName(key);
        struct stat st { };
        if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return nullptr;
        // Pending events are applied before the cached listing is checked or used.
        drain();
        auto it = indexes.find(key);
        // The same device and inode mean the cached listing still belongs to this path.
        if (it != indexes.end() && it->dev == st.st_dev && it->ino == st.st_ino)
            return &*it;
        if (it != indexes.end()) {
            // The path names another folder now (a folder above was renamed).
            keysOfWatch[it->wd].removeOne(key);
            indexes.erase(it);
        }
        // Watch first, then list: a change in between is queued and applied
        // over the listing, which gives the same end state.
        const int wd = ::inotify_add_watch(fd, path.constData(), kWatched);
        if (wd < 0)
            return nullptr;
        DIR* d = ::opendir(path.constData());
        if (!d)
            return nullptr;
        Index fresh;
        fresh.dev = st.st_dev;
        fresh.ino = st.st_ino;
        fresh.wd = wd;
        while (const dirent* e = ::readdir(d)) {
            const QByteArray name(e->d_name);
            if (name != "." && name != "..")
                fresh.add(name);
        }
        ::closedir(d);
        // A folder that is already watched gets its existing descriptor back, so its keys collect
        // under it.
        QStringList& keys = keysOfWatch[wd];
        if (!keys.contains(key))
            keys.append(key);
        it = indexes.insert(key, std::move(fresh));
        // Events queued between the watch and the listing apply now; add ignores names that are
        // already listed.
        drain();
        // The drain may have dropped the watch (the folder went meanwhile).
        it = indexes.find(key);
        return it == indexes.end() ? nullptr : &*it;
    }
};

Cache& cache()
{
    static Cache c;
    return c;
}

} // namespace

ListingScope::ListingScope()
{
    Cache& c = cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    // Only the first scope opens a descriptor, and one kept from earlier scopes is reused.
    if (c.depth++ == 0 && c.fd < 0)
        c.fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

ListingScope::~ListingScope()
{
    Cache& c = cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    // Inner scopes end without touching the cache.
    if (--c.depth > 0)
        return;
    c.endScopes();
}

bool ListingScope::active()
{
    Cache& c = cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    return c.depth > 0;
}

namespace listing {

std::optional<QString> find(const QString& folder, const QString& name)
{
    Cache& c = cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    const Index* index = c.index(folder);
    if (!index)
        return std::nullopt;
    const QStringList same = index->byFolded.value(name.toCaseFolded());
    // The exact spelling wins when it exists.
    if (same.contains(name))
        return name;
    // Otherwise the spelling that comes first by listedBefore is returned, and an empty string
    // when no name folds alike.
    QString first;
    for (const QString& e : same) {
        if (first.isEmpty() || listedBefore(e, first))
            first = e;
    }
    return first;
}

std::optional<bool> hasBase(const QString& folder, const QString& base)
{
    Cache& c = cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    const Index* index = c.index(folder);
    if (!index)
        return std::nullopt;
    // The base is only folded, not cut at a dot, so it must be given without extensions.
    return index->bases.contains(base.toCaseFolded());
}

void keepBetweenScopes(const QString& folder)
{
    Cache& c = cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    // An empty folder clears the choice; otherwise the folder is stored in the same key form the
    // listings use.
    c.kept = folder.isEmpty() ? QString() : Cache::keyOf(folder);
    // Outside any scope the choice takes effect at once: unkept listings, and perhaps the
    // descriptor, go now.
    if (c.depth == 0)
        c.endScopes();
}

} // namespace listing

} // namespace platform
