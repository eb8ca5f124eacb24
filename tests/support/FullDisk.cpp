/*
 * Carries out the three full-disk runs. The fault seam runs in this process. The other two fork a
 * child, which sets a file-size limit or mounts and fills a small tmpfs before act. The child
 * sends back its failed checks as lines through a pipe, or a line starting with the skip marker
 * when the mount cannot be set up. The parent turns that text, or the child's bad exit, into a
 * FullDiskRun.
 */
#include "support/FullDisk.h"

#include "platform/FileSystem.h"

#include <QFile>

#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

namespace {

// The parent strips this prefix by its size less the terminating NUL, leaving only the reason.
const char kSkip[] = "SKIP:";

void writeToPipe(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // A write may take only part of the bytes, so it loops; on an error the rest is dropped.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n <= 0)
            return;
        p += n;
        left -= n;
    }
}

// Fills the file system under folder to the last byte.
void fillUp(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const std::string block(4096, 'f');
    // Whole blocks go until one fails, then single bytes, so the room left over after the last
    // whole block is used up too.
    while (::write(fd, block.data(), block.size()) > 0) { }
    while (::write(fd, block.data(), 1) > 0) { }
    ::close(fd);
}

// Runs child in a forked process; its text comes back through a pipe.
FullDiskRun inChild(const std::function<QByteArray()>& child)
{
    FullDiskRun run;
    int fds[2];
    if (::pipe(fds) != 0) {
        run.failures << QStringLiteral("pipe failed");
        return run;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        run.failures << QStringLiteral("fork failed");
        return run;
    }
    // The child closes the read end and leaves with _exit, which skips the exit handlers and
    // static destructors it copied from the parent.
    if (pid == 0) {
        ::close(fds[0]);
        writeToPipe(fds[1], child());
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    // Reading stops at end of file, which comes only once every write end is closed, so the parent
    // closes its own write end first.
    QByteArray text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, n);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A crash, a signal or a nonzero exit counts as a broken run, with the raw wait status.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.failures << QStringLiteral("the child process died (status %1)").arg(status);
        return run;
    }
    if (text.startsWith(kSkip)) {
        run.skipped = true;
        run.skipReason = QString::fromUtf8(text.mid(sizeof kSkip - 1));
        return run;
    }
    // Empty text means every check of act passed.
    if (!text.isEmpty())
        run.failures = QString::fromUtf8(text).split(QLatin1Char('\n'));
    return run;
}

QByteArray joined(const QStringList& failures)
{
    return failures.join(QLatin1Char('\n')).toUtf8();
}

} // namespace

QString fullDiskCause(FullDisk how)
{
    return how == FullDisk::FileSizeLimit ? QStringLiteral("文件太大") : QStringLiteral("磁盘已满");
}

const char* fullDiskName(FullDisk how)
{
    switch (how) {
    case FullDisk::FaultSeam:
        return "fault_seam";
    case FullDisk::FileSizeLimit:
        return "file_size_limit";
    case FullDisk::SmallTmpfs:
        return "small_tmpfs";
    }
    // Reached only for a value outside the enum.
    return "?";
}

FullDiskRun runOnFullDisk(FullDisk how, const QString& full, const std::function<void()>& prepare,
    const std::function<QStringList()>& act)
{
    switch (how) {
    case FullDisk::FaultSeam: {
        prepare();
        // A real full disk often shows itself only when the written data is
        // flushed: that is the step that fails here.
        platform::fs::failAlways(
            platform::fs::Op::Flush, QStringLiteral("磁盘已满（No space left on device）"));
        FullDiskRun run;
        run.failures = act();
        platform::fs::clearFaults();
        return run;
    }
    case FullDisk::FileSizeLimit:
        return inChild([&]() {
            prepare();
            ::signal(SIGXFSZ, SIG_IGN);
            // The SIGXFSZ signal is ignored first, so a write past the limit fails with EFBIG
            // instead of killing the child. The soft and hard limits are both 16 KiB, and prepare
            // runs before the limit, so fixtures may be larger.
            const rlimit limit { static_cast<rlim_t>(kFileSizeLimit), static_cast<rlim_t>(kFileSizeLimit) };
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return QByteArray("setrlimit failed: ") + std::strerror(errno);
            return joined(act());
        });
    case FullDisk::SmallTmpfs:
        return inChild([&]() {
            const QByteArray target = QFile::encodeName(full);
            // unshare gives the child its own mount namespace, and making / recursively private
            // keeps the tmpfs from showing outside it.
            if (::unshare(CLONE_NEWNS) != 0)
                return QByteArray(kSkip) + "no mount namespace here: " + std::strerror(errno);
            if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return QByteArray(kSkip) + "mounts cannot be made private here: " + std::strerror(errno);
            // A 512 KiB tmpfs covers the folder for the child only; prepare writes the fixture on
            // it, and then fillUp leaves no room.
            if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=512k") != 0)
                return QByteArray(kSkip) + "no tmpfs can be mounted here: " + std::strerror(errno);
            prepare();
            fillUp(full);
            return joined(act());
        });
    }
    return FullDiskRun {};
}

} // namespace testenv
