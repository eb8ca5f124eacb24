#pragma once
// Each figure of a benchmark in a process of its own: started plainly, a
// benchmark starts itself again once per figure with "--run" and that
// figure's arguments, its output passed through; started so, it runs the
// one figure.
#include "platform/HeapTuning.h"
#include "support/ProgramPackages.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>

#include <optional>

namespace benchprocess {

// What every benchmark process does first: the heap tuned as the
// application tunes it, and Qt's offscreen platform unless one is set.
inline void prepare()
{
    platform::tuneHeapForPageImages();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The figure's arguments when this process was started to run one.
inline std::optional<QStringList> figureArgs(int argc, char** argv)
{
    if (argc < 2 || QByteArray(argv[1]) != "--run")
        return std::nullopt;
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// Starts self once per figure, one after another; 0 when every one ended
// with 0 within limitMs.
inline int runEach(const char* self, const QList<QStringList>& figures, int limitMs = 1800000)
{
    int status = 0;
    for (const QStringList& figure : figures) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QString::fromLocal8Bit(self), QStringList { QStringLiteral("--run") } + figure);
        if (!p.waitForFinished(limitMs) || p.exitCode() != 0)
            status = 1;
    }
    return status;
}

// Whether an outside program the benchmark compares with is installed; one
// that is not is told in one line naming its Debian package, and its figure
// is left out.
inline bool installed(const char* program)
{
    if (!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
        return true;
    const char* package = testenv::packageOf(program);
    std::fprintf(stderr,
        "missing outside program %s: install the Debian package %s (scripts/deps.sh installs it)\n", program,
        package ? package : "(not in tests/support/ProgramPackages.h)");
    return false;
}

// Runs an installed outside program; true when it ended with 0 within limitMs.
inline bool runProgram(const char* program, const QStringList& args, int limitMs)
{
    QProcess p;
    p.start(QString::fromLatin1(program), args);
    return p.waitForFinished(limitMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace benchprocess
