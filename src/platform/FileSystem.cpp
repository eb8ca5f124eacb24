/*
 * Wraps POSIX file calls for the program, each turning errno into text through describeError, and
 * threads a process-wide fault table through them for tests. faultDue counts calls per Op and
 * fails a chosen call or every call, or raises SIGKILL on one; stepDue counts each mutating
 * syscall, so a test can kill the process between two of them. Writes go through WorkingFile,
 * append with a rollback to the old size, or write a hashed ".part" file in the target's folder
 * and rename it over the target. The log append and the record-file calls skip the fault table.
 */
#include "platform/FileSystem.h"

#include "platform/WorkingFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include <dirent.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

// Length of every per-op array in Faults; each Op's integer value, from index(), indexes them.
constexpr int kOpCount = 8;

struct Faults {
    std::array<int, kOpCount> calls {};
    // Several faults may wait on one op; each fires once, on the call whose number matches, and is
    // then erased.
    std::multimap<int, std::pair<int, QString>> pending; // op -> (absolute call number, description)
    std::array<std::optional<QString>, kOpCount> always;
    // Call counts start at 1, so 0 never matches and means no kill.
    std::array<int, kOpCount> kill {}; // absolute call number, 0 for none
    int steps = 0;
    // Compared with the step count after it is incremented, so 0 never fires.
    int killStep = 0; // absolute step number, 0 for none
};

Faults& faults()
{
    // One table for the whole process, shared by every function here; clearFaults replaces it
    // wholesale, counts included.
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

// Goes through Qt's file-name encoding, so std::filesystem sees the same bytes as the POSIX calls
// given encoded().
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
    // write may take fewer bytes than asked; the loop resumes after them and retries a call
    // interrupted by a signal.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Zero bytes written with bytes left would loop forever; it is reported as a full disk so
        // the caller still has an errno.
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
    // lstat sees a link itself, which is refused with ELOOP as O_NOFOLLOW on open would; only the
    // owner's write bit is checked, and a file without it is refused before opening.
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
        // Any lstat failure but a missing file stops here; a missing file is created below.
        return failWith(error, errno);
    }
    // Creating a new file is a step of its own, counted before open, so a test can stop the
    // process before the file exists.
    if (seam && !existed)
        stepDue();
    int fd = ::open(p.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return failWith(error, errno);
    struct stat now { };
    // The size to truncate back to, taken after open from the file itself. Example: a 100-byte
    // file whose 50-byte append fails is cut back to 100 bytes.
    const off_t oldSize = ::fstat(fd, &now) == 0 ? now.st_size : 0;
    // Puts the file back: an existing one is truncated through fd while it is open and by path
    // once fd has been handed to close; a new one is unlinked. An e of 0 keeps the message
    // faultDue already set.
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
    // An injected write fault rolls back before any byte reaches the file.
    if (seam && faultDue(Op::Write, error))
        return rollBack(0);
    // The write itself is a step, between opening and writing.
    if (seam)
        stepDue();
    if (!writeAll(fd, data.constData(), data.size()))
        return rollBack(errno);
    // Only the seam path syncs; log appends do without fsync.
    if (seam) {
        if (faultDue(Op::Flush, error))
            return rollBack(0);
        if (::fsync(fd) != 0)
            return rollBack(errno);
    }
    // fd is cleared before closing, so a rollback from here on truncates by path instead of
    // through a descriptor already closed.
    const int closing = fd;
    fd = -1;
    // An injected close fault still closes the descriptor, then rolls back.
    if (seam && faultDue(Op::Close, error)) {
        ::close(closing);
        return rollBack(0);
    }
    if (::close(closing) != 0)
        return rollBack(errno);
    return true;
}

} // namespace

// strerror's text, with a label in front for a full disk (ENOSPC and EDQUOT alike) and for a file
// too large.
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

QString workingName(const QString& name, const QString& suffix)
{
    // 16 hex digits of the name's hash: distinct targets of one folder get
    // distinct working files, and the name never grows with the target's.
    const QByteArray hash
        = QCryptographicHash::hash(QFile::encodeName(name), QCryptographicHash::Sha256).left(8).toHex();
    // The result is "." plus 16 lower-case hex digits plus the suffix, a hidden name; with ".part"
    // it is always 22 characters, the length isPartialName checks.
    return QLatin1Char('.') + QString::fromLatin1(hash) + suffix;
}

QString partialName(const QString& name)
{
    return workingName(name, QStringLiteral(".part"));
}

bool isPartialName(const QString& name)
{
    // Exactly the form workingName gives: "." + 16 lower-case hex digits.
    static const QString kSuffix = QStringLiteral(".part");
    if (name.size() != 1 + 16 + kSuffix.size() || !name.startsWith(QLatin1Char('.'))
        || !name.endsWith(kSuffix))
        return false;
    // Upper-case digits are refused, since toHex gives lower case only.
    for (int i = 1; i <= 16; ++i) {
        const QChar c = name.at(i);
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

// Every call counts, faulted or not, so injectFault and killAt schedule relative to the calls
// already made. The kill is checked first, then a failure set by failAlways, then one scheduled
// for this very call.
bool faultDue(Op op, QString* error)
{
    Faults& f = faults();
    const int i = index(op);
    const int n = ++f.calls[i];
    // SIGKILL cannot be caught: the process ends at once with no cleanup, as in a crash.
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
            // Erasing invalidates only this iterator, and the loop is left at once.
            f.pending.erase(it);
            return true;
        }
    }
    return false;
}

void stepDue()
{
    Faults& f = faults();
    if (++f.steps == f.killStep)
        ::raise(SIGKILL);
}

void killAtStep(int nthStep)
{
    Faults& f = faults();
    // Relative to the steps taken so far: killAtStep(1) kills at the next stepDue, killAtStep(0)
    // never.
    f.killStep = f.steps + nthStep;
}

int stepCount()
{
    return faults().steps;
}

void injectFault(Op op, int nthCall, const QString& description)
{
    Faults& f = faults();
    // Example: after 3 Write calls, injectFault(Write, 2, d) is due on call 5; that call fails
    // with d, once.
    f.pending.emplace(index(op), std::make_pair(f.calls[index(op)] + nthCall, description));
}

void killAt(Op op, int nthCall)
{
    Faults& f = faults();
    // One kill per op; a later killAt for the same op replaces the earlier one.
    f.kill[index(op)] = f.calls[index(op)] + nthCall;
}

void failAlways(Op op, const QString& description)
{
    // Stays until clearFaults, and wins over any fault scheduled for the same call.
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
    // An injected write fault fails after the working file is opened, before any data is written
    // to it.
    if (faultDue(Op::Write, error))
        return false;
    return file.write(data.constData(), data.size(), error) && file.commit(error);
}

bool appendFile(const QString& path, const QByteArray& data, QString* error)
{
    // User files take the seam path: fault hooks, steps and fsync.
    return appendChecked(path, data, error, true);
}

bool appendLogFile(const QString& path, const QByteArray& data)
{
    // Log lines skip fault hooks, steps and fsync, and their error is dropped, so logging never
    // uses up a scheduled fault or step.
    return appendChecked(path, data, nullptr, false);
}

bool writeRecordFile(const QString& path, const QByteArray& data, QString* error)
{
    const QFileInfo target(path);
    // The temporary lies in the target's folder, so the rename stays on one filesystem and
    // replaces the target in one step; a temporary left by an earlier failed run is removed first.
    const QByteArray temp
        = encoded(target.absolutePath() + QLatin1Char('/') + partialName(target.fileName()));
    ::unlink(temp.constData());
    // O_EXCL makes this call create the file, and O_NOFOLLOW refuses a link at that name.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return failWith(error, errno);
    const bool written = writeAll(fd, data.constData(), data.size()) && ::fsync(fd) == 0;
    // errno of a failed write or fsync, saved before close can change it.
    const int e = errno;
    if (::close(fd) != 0 || !written || ::rename(temp.constData(), encoded(path).constData()) != 0) {
        // When the data was written, errno comes from close or rename; otherwise the saved write
        // error is reported.
        const int cause = written ? errno : e;
        ::unlink(temp.constData());
        return failWith(error, cause);
    }
    return true;
}

bool removeRecordFile(const QString& path)
{
    // A file already gone counts as removed.
    return ::unlink(encoded(path).constData()) == 0 || errno == ENOENT;
}

bool renameFile(const QString& from, const QString& to, QString* error)
{
    // The fault check comes before the step, so a faulted rename is not counted as a step.
    if (faultDue(Op::Rename, error))
        return false;
    stepDue();
    // rename replaces an existing target.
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
    // The copy gets the source's permission bits; setuid, setgid and sticky bits are masked off.
    if (!file.open(static_cast<mode_t>(st.st_mode & 0777), error))
        return false;
    std::array<char, 1 << 16> buf {};
    for (;;) {
        // Reads in 64 KiB pieces until end of file; an interrupted read is retried.
        const ssize_t n = ::read(src, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failWith(error, errno);
        }
        if (n == 0)
            break;
        // On a failure the working file is left uncommitted.
        if (!file.write(buf.data(), n, error))
            return false;
    }
    return file.commit(error);
}

bool copyLink(const QString& from, const QString& to, QString* error)
{
    // Copies the link's text, not what it points to.
    if (faultDue(Op::Copy, error))
        return false;
    std::array<char, 4096> buf {};
    const ssize_t n = ::readlink(encoded(from).constData(), buf.data(), buf.size());
    if (n < 0)
        return failWith(error, errno);
    // readlink neither terminates the text nor says when it cut it short, so a result filling the
    // whole buffer is taken as too long: texts of up to 4095 bytes are copied.
    if (static_cast<size_t>(n) >= buf.size())
        return failWith(error, ENAMETOOLONG);
    const std::string text(buf.data(), static_cast<size_t>(n));
    stepDue();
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
    // lstat lets a link be removed as a link; a directory is refused before any step.
    if (S_ISDIR(st.st_mode))
        return failWith(error, EISDIR);
    stepDue();
    if (::unlink(encoded(path).constData()) != 0)
        return failWith(error, errno);
    return true;
}

namespace {

// Removes path and everything under it, entry by entry (a link as a link);
// errno of the first failure, 0 when all went.
int removeAll(const QByteArray& path)
{
    struct stat st { };
    // A path already gone counts as removed.
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(st.st_mode)) {
        stepDue();
        return ::unlink(path.constData()) == 0 ? 0 : errno;
    }
    int first = 0;
    if (DIR* dir = ::opendir(path.constData())) {
        std::vector<QByteArray> names;
        // Names are gathered and the directory closed before any removal, so the listing does not
        // change while it is read.
        while (const dirent* e = ::readdir(dir)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        }
        ::closedir(dir);
        // Sorted, so entries go in the same order on every run and a kill-at-step test stops at
        // the same one.
        std::sort(names.begin(), names.end());
        for (const QByteArray& n : names) {
            const int e = removeAll(path + '/' + n);
            // A failed entry does not stop the others; only the first errno is kept.
            if (first == 0)
                first = e;
        }
    } else {
        first = errno;
    }
    // rmdir is a step too: a folder holding files a and b takes three steps, unlink a, unlink b,
    // rmdir.
    stepDue();
    // rmdir is tried even after a failure inside; its errno is kept only when nothing failed
    // before.
    if (::rmdir(path.constData()) != 0 && first == 0)
        first = errno;
    return first;
}

} // namespace

bool removeTree(const QString& path, QString* error)
{
    // One fault check covers the whole tree; each entry removed below is a step.
    if (faultDue(Op::Remove, error))
        return false;
    const int e = removeAll(encoded(path));
    if (e != 0)
        return failWith(error, e);
    return true;
}

bool linkFile(const QString& from, const QString& to, QString* error)
{
    // A hard link counts as a Copy for faults.
    if (faultDue(Op::Copy, error))
        return false;
    stepDue();
    if (::link(encoded(from).constData(), encoded(to).constData()) != 0)
        return failWith(error, errno);
    return true;
}

bool sameMount(const QString& a, const QString& b)
{
    // statx follows links here (flags 0), so a link is judged by what it points to.
    struct statx sa { };
    struct statx sb { };
    const unsigned mask = STATX_INO | STATX_MNT_ID;
    if (::statx(AT_FDCWD, encoded(a).constData(), 0, mask, &sa) != 0
        || ::statx(AT_FDCWD, encoded(b).constData(), 0, mask, &sb) != 0)
        return false;
    // Different devices settle it; the same device can still be two mounts.
    if (sa.stx_dev_major != sb.stx_dev_major || sa.stx_dev_minor != sb.stx_dev_minor)
        return false;
    // Without the mount's id (older kernels) a bind mount cannot be told.
    if (!(sa.stx_mask & STATX_MNT_ID) || !(sb.stx_mask & STATX_MNT_ID))
        return false;
    return sa.stx_mnt_id == sb.stx_mnt_id;
}

bool makeDir(const QString& path, QString* error)
{
    // An existing directory, or a link to one, returns true without a step; only the last path
    // element is created, so the parent must already exist.
    if (faultDue(Op::MakeDir, error))
        return false;
    std::error_code ec;
    if (std::filesystem::is_directory(native(path), ec))
        return true;
    stepDue();
    std::filesystem::create_directory(native(path), ec);
    if (ec)
        return failWith(error, ec.value());
    return true;
}

} // namespace platform::fs
