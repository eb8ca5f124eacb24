#pragma once
// Each figure of a benchmark in a process of its own: started plainly, a
// benchmark starts itself again once per figure with "--run" and that
// figure's arguments, its output passed through; started so, it runs the
// one figure.
#include "platform/HeapTuning.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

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

} // namespace benchprocess
