#include "platform/FileSystem.h"

#include "platform/WorkingFile.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

constexpr int kOpCount = 8;

struct Faults {
    std::array<int, kOpCount> calls {};
    std::multimap<int, std::pair<int, QString>> pending; // op -> (absolute call number, description)
    std::array<std::optional<QString>, kOpCount> always;
    std::array<int, kOpCount> kill {}; // absolute call number, 0 for none
};

Faults& faults()
{
    static Faults f;
    return f;
}

int index(Op op)
{
    return static_cast<int>(op);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool failWith(QString* error, int e)
{
    setError(error, describeError(e));
    return false;
}

std::filesystem::path native(const QString& p)
{
    return std::filesystem::path(QFile::encodeName(p).toStdString());
}

QByteArray encoded(const QString& p)
{
    return QFile::encodeName(p);
}

const QString kReadOnly = QStringLiteral("文件只读，拒绝写入");

// Writes all of data to fd; false with errno set on the first failure (a
// short write is followed by the write that says why).
bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Appends data; on any failure the file is put back as it was before.
bool appendChecked(const QString& path, const QByteArray& data, QString* error, bool seam)
{
    const QByteArray p = encoded(path);
    struct stat st { };
    bool existed = false;
    if (::lstat(p.constData(), &st) == 0) {
        existed = true;
        if (S_ISLNK(st.st_mode))
            return failWith(error, ELOOP);
        if (!S_ISREG(st.st_mode))
            return failWith(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        if (!(st.st_mode & S_IWUSR)) {
            setError(error, kReadOnly);
            return false;
        }
    } else if (errno != ENOENT) {
        return failWith(error, errno);
    }
    int fd = ::open(p.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return failWith(error, errno);
    struct stat now { };
    const off_t oldSize = ::fstat(fd, &now) == 0 ? now.st_size : 0;
    auto rollBack = [&](int e) {
        // A truncate that fails too leaves the partial append; nothing more
        // can be done about it here.
        if (fd >= 0) {
            if (existed && ::ftruncate(fd, oldSize) != 0) { }
            ::close(fd);
        } else if (existed && ::truncate(p.constData(), oldSize) != 0) {
        }
        if (!existed)
            ::unlink(p.constData());
        if (e != 0)
            setError(error, describeError(e));
        return false;
    };
    if (seam && faultDue(Op::Write, error))
        return rollBack(0);
    if (!writeAll(fd, data.constData(), data.size()))
        return rollBack(errno);
    if (seam) {
        if (faultDue(Op::Flush, error))
            return rollBack(0);
        if (::fsync(fd) != 0)
            return rollBack(errno);
    }
    const int closing = fd;
    fd = -1;
    if (seam && faultDue(Op::Close, error)) {
        ::close(closing);
        return rollBack(0);
    }
    if (::close(closing) != 0)
        return rollBack(errno);
    return true;
}

} // namespace

QString describeError(int errnoValue)
{
    const QString system = QString::fromLocal8Bit(std::strerror(errnoValue));
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满（") + system + QStringLiteral("）");
    case EFBIG:
        return QStringLiteral("文件太大（") + system + QStringLiteral("）");
    default:
        return system;
    }
}

QString partialName(const QString& name)
{
    return QLatin1Char('.') + name + QStringLiteral(".part");
}

bool isPartialName(const QString& name)
{
    return name.size() > 6 && name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".part"));
}

bool faultDue(Op op, QString* error)
{
    Faults& f = faults();
    const int i = index(op);
    const int n = ++f.calls[i];
    if (f.kill[i] == n)
        ::raise(SIGKILL);
    if (f.always[i]) {
        setError(error, *f.always[i]);
        return true;
    }
    auto range = f.pending.equal_range(i);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.first == n) {
            setError(error, it->second.second);
            f.pending.erase(it);
            return true;
        }
    }
    return false;
}

void injectFault(Op op, int nthCall, const QString& description)
{
    Faults& f = faults();
    f.pending.emplace(index(op), std::make_pair(f.calls[index(op)] + nthCall, description));
}

void killAt(Op op, int nthCall)
{
    Faults& f = faults();
    f.kill[index(op)] = f.calls[index(op)] + nthCall;
}

void failAlways(Op op, const QString& description)
{
    faults().always[index(op)] = description;
}

void clearFaults()
{
    faults() = Faults {};
}

int callCount(Op op)
{
    return faults().calls[index(op)];
}

bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error)
{
    WorkingFile file(path);
    if (!file.open(std::nullopt, error))
        return false;
    if (faultDue(Op::Write, error))
        return false;
    return file.write(data.constData(), data.size(), error) && file.commit(error);
}

bool appendFile(const QString& path, const QByteArray& data, QString* error)
{
    return appendChecked(path, data, error, true);
}

bool appendLogFile(const QString& path, const QByteArray& data)
{
    return appendChecked(path, data, nullptr, false);
}

bool renameFile(const QString& from, const QString& to, QString* error)
{
    if (faultDue(Op::Rename, error))
        return false;
    if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
        return failWith(error, errno);
    return true;
}

bool copyFile(const QString& from, const QString& to, QString* error)
{
    if (faultDue(Op::Copy, error))
        return false;
    // Never read through a link; a FIFO or device would hang or never end,
    // so only a regular file is read (opened without blocking to find out).
    const int src = ::open(encoded(from).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (src < 0)
        return failWith(error, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { src };
    struct stat st { };
    if (::fstat(src, &st) != 0)
        return failWith(error, errno);
    if (!S_ISREG(st.st_mode))
        return failWith(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    ::fcntl(src, F_SETFL, ::fcntl(src, F_GETFL) & ~O_NONBLOCK);
    WorkingFile file(to);
    if (!file.open(static_cast<mode_t>(st.st_mode & 0777), error))
        return false;
    std::array<char, 1 << 16> buf {};
    for (;;) {
        const ssize_t n = ::read(src, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failWith(error, errno);
        }
        if (n == 0)
            break;
        if (!file.write(buf.data(), n, error))
            return false;
    }
    return file.commit(error);
}

bool copyLink(const QString& from, const QString& to, QString* error)
{
    if (faultDue(Op::Copy, error))
        return false;
    std::array<char, 4096> buf {};
    const ssize_t n = ::readlink(encoded(from).constData(), buf.data(), buf.size());
    if (n < 0)
        return failWith(error, errno);
    if (static_cast<size_t>(n) >= buf.size())
        return failWith(error, ENAMETOOLONG);
    const std::string text(buf.data(), static_cast<size_t>(n));
    if (::symlink(text.c_str(), encoded(to).constData()) != 0)
        return failWith(error, errno);
    return true;
}

bool removeFile(const QString& path, QString* error)
{
    if (faultDue(Op::Remove, error))
        return false;
    struct stat st { };
    if (::lstat(encoded(path).constData(), &st) != 0)
        return failWith(error, errno);
    if (S_ISDIR(st.st_mode))
        return failWith(error, EISDIR);
    if (::unlink(encoded(path).constData()) != 0)
        return failWith(error, errno);
    return true;
}

bool removeTree(const QString& path, QString* error)
{
    if (faultDue(Op::Remove, error))
        return false;
    std::error_code ec;
    std::filesystem::remove_all(native(path), ec);
    if (ec)
        return failWith(error, ec.value());
    return true;
}

bool makeDir(const QString& path, QString* error)
{
    if (faultDue(Op::MakeDir, error))
        return false;
    std::error_code ec;
    if (std::filesystem::is_directory(native(path), ec))
        return true;
    std::filesystem::create_directory(native(path), ec);
    if (ec)
        return failWith(error, ec.value());
    return true;
}

} // namespace platform::fs
