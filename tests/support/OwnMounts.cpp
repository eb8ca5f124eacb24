/*
 * Runs a test's mount work in a forked child that first takes a mount namespace of its own and
 * makes every mount in it private, so the tmpfs and bind mounts made there stay out of the
 * machine's view. The child sends its result back over a pipe: either "SKIP:" and the reason the
 * mounts could not be made, or the failed checks of act, one a line. The parent reads to end of
 * file, waits for the child and turns that text into an OwnMountsRun. mountTmpfs and bindMount are
 * meant to be called inside the mount callback, that is, in the child.
 */
#include "support/OwnMounts.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

namespace {

// The child's text is read as a skip when it begins with these bytes, and as failures otherwise.
const QByteArray kSkip = "SKIP:";

// Reads errno as it stands, so it must be called right after the failing call, before anything
// else can set errno.
QString systemText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Loops because write may take only part of the bytes. On an error or a zero write it stops
// quietly, and the parent then sees shortened text.
void sendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent));
        if (n <= 0)
            return;
        sent += n;
    }
}

// Runs in the child only. "/" is made recursively private before mount runs; without that, mounts
// made here could propagate back to the shared namespace. An act that gives an empty list sends
// empty text, which the parent reads as a run with no failures.
QByteArray childText(const std::function<QString()>& mount, const std::function<QStringList()>& act)
{
    if (::unshare(CLONE_NEWNS) != 0)
        return kSkip + "no mount namespace here: " + std::strerror(errno);
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return kSkip + "mounts cannot be made private here: " + std::strerror(errno);
    const QString why = mount();
    if (!why.isEmpty())
        return kSkip + why.toUtf8();
    return act().join(QLatin1Char('\n')).toUtf8();
}

} // namespace

QString mountTmpfs(const QString& folder)
{
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64m") != 0)
        return QStringLiteral("no tmpfs can be mounted here: ") + systemText();
    return QString();
}

QString bindMount(const QString& from, const QString& to)
{
    if (::mount(
            QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), nullptr, MS_BIND, nullptr)
        != 0)
        return QStringLiteral("no bind mount can be made here: ") + systemText();
    return QString();
}

OwnMountsRun runWithOwnMounts(const std::function<QString()>& mount, const std::function<QStringList()>& act)
{
    OwnMountsRun run;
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
    // Child: it closes the read end, sends its text and leaves with _exit, so that the test
    // process's atexit handlers and static destructors do not run a second time in the copy.
    if (pid == 0) {
        ::close(fds[0]);
        sendAll(fds[1], childText(mount, act));
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    // Reading ends only when every write end is closed, which is why the parent closed its own
    // copy just above; the child's close or exit then brings end of file.
    QByteArray text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that crashed or exited nonzero counts as a failure whatever it sent. Text starting
    // with "SKIP:" becomes a skip with the rest as its reason. Any other non-empty text gives one
    // failure per line, and empty text leaves run with no failures.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.failures << QStringLiteral("the child process died (status %1)").arg(status);
    else if (text.startsWith(kSkip))
        run = OwnMountsRun { true, QString::fromUtf8(text.mid(kSkip.size())), {} };
    else if (!text.isEmpty())
        run.failures = QString::fromUtf8(text).split(QLatin1Char('\n'));
    return run;
}

} // namespace testenv
