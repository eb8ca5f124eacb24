#pragma once
// Every outside program a test starts goes through runProgram: it is looked
// up on PATH first, and one that is not installed fails the running test
// with one line naming the program and the Debian package that installs it
// (ProgramPackages.h). The failures of that test that follow from it are
// not printed: the test mains install that report (reportMissingPrograms).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testenv {

struct ProgramRun {
    bool finished = false; // started, and ended by itself within the limit
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool succeeded() const { return finished && exitCode == 0; }
};

// Starts the program with the arguments and waits for it at most limitMs.
// A program that is not in the table, not installed, fails to start or
// outlasts the limit fails the test.
ProgramRun runProgram(const QString& program, const QStringList& args, int limitMs = 60000);

// Replaces GoogleTest's printer of failures by one that prints a missing
// program's failure as its one line and no further failure of that test.
void reportMissingPrograms();

} // namespace testenv
