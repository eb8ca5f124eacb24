#include "platform/WorkingFile.h"

#include "platform/FileSystem.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

QByteArray encoded(const QString& p)
{
    return QFile::encodeName(p);
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

bool failWith(QString* error, int e)
{
    if (error)
        *error = describeError(e);
    return false;
}

// Flushes a folder's entries to disk, so a rename in it survives a crash.
bool syncFolder(const QString& folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    const int e = errno;
    ::close(fd);
    errno = e;
    return ok;
}

// The permission bits the new file gets: the old target's own, or newMode
// (when given) for a target that does not exist yet. A target without its
// owner's write bit is refused; so is a folder. A link standing at the
// target is replaced as an entry and lends no mode.
bool targetMode(
    const QString& target, std::optional<mode_t> newMode, std::optional<mode_t>* mode, QString* error)
{
    struct stat st { };
    if (::lstat(encoded(target).constData(), &st) != 0) {
        if (errno != ENOENT)
            return failWith(error, errno);
        *mode = newMode;
        return true;
    }
    if (S_ISDIR(st.st_mode))
        return failWith(error, EISDIR);
    if (S_ISLNK(st.st_mode)) {
        *mode = newMode;
        return true;
    }
    if (!(st.st_mode & S_IWUSR)) {
        if (error)
            *error = QStringLiteral("文件只读，拒绝写入");
        return false;
    }
    *mode = st.st_mode & 07777;
    return true;
}

} // namespace

WorkingFile::WorkingFile(const QString& target)
    : m_target(target)
    , m_temp(folderOf(target) + QLatin1Char('/') + partialName(QFileInfo(target).fileName()))
{
}

WorkingFile::~WorkingFile()
{
    discard();
}

bool WorkingFile::open(std::optional<mode_t> modeForNew, QString* error)
{
    discard();
    std::optional<mode_t> mode;
    if (!targetMode(m_target, modeForNew, &mode, error))
        return false;
    // A working file left by a crash (or a link planted there) goes first:
    // the new one is always created afresh, never through a link.
    struct stat stale { };
    if (::lstat(encoded(m_temp).constData(), &stale) == 0) {
        stepDue();
        if (::unlink(encoded(m_temp).constData()) != 0 && errno != ENOENT)
            return failWith(error, errno);
    }
    stepDue();
    m_fd = ::open(encoded(m_temp).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return failWith(error, errno);
    m_created = true;
    m_size = 0;
    if (mode && ::fchmod(m_fd, *mode) != 0) {
        const int e = errno;
        discard();
        return failWith(error, e);
    }
    return true;
}

bool WorkingFile::write(const char* data, qint64 size, QString* error)
{
    return writeAt(m_size, data, size, error);
}

bool WorkingFile::writeAt(qint64 offset, const char* data, qint64 size, QString* error)
{
    if (m_fd < 0)
        return failWith(error, EBADF);
    stepDue();
    qint64 at = offset;
    while (size > 0) {
        const ssize_t n = ::pwrite(m_fd, data, static_cast<size_t>(size), off_t(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failWith(error, errno);
        }
        if (n == 0)
            return failWith(error, ENOSPC);
        data += n;
        size -= n;
        at += n;
    }
    m_size = std::max(m_size, at);
    return true;
}

qint64 WorkingFile::readAt(qint64 offset, char* data, qint64 size) const
{
    if (m_fd < 0)
        return -1;
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(m_fd, data + got, static_cast<size_t>(size - got), off_t(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

bool WorkingFile::commit(QString* error)
{
    auto failed = [this](bool) {
        discard();
        return false;
    }; // takes the result of the step that set *error
    if (m_fd < 0)
        return failWith(error, EBADF);
    if (faultDue(Op::Flush, error))
        return failed(false);
    if (::fsync(m_fd) != 0)
        return failed(failWith(error, errno));
    const int fd = m_fd;
    m_fd = -1;
    if (faultDue(Op::Close, error)) {
        ::close(fd);
        return failed(false);
    }
    if (::close(fd) != 0)
        return failed(failWith(error, errno));
    if (faultDue(Op::Commit, error))
        return failed(false);
    stepDue();
    if (::rename(encoded(m_temp).constData(), encoded(m_target).constData()) != 0)
        return failed(failWith(error, errno));
    m_created = false;
    if (!syncFolder(folderOf(m_target)))
        return failWith(error, errno);
    return true;
}

void WorkingFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_created)
        ::unlink(encoded(m_temp).constData());
    m_created = false;
    m_size = 0;
}

} // namespace platform::fs
