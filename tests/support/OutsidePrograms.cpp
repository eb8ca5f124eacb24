/*
 * Runs outside programs for tests and keeps a missing one from flooding the output. runProgram
 * fails the test when a program has no entry in the package table. It reports a program absent
 * from PATH once per test, with a line naming its Debian package. Otherwise it runs the program
 * with a time limit on starting and on finishing. reportMissingPrograms puts a wrapper around
 * GoogleTest's default printer that prints that line bare and drops the test's later failures.
 */
#include "support/OutsidePrograms.h"

#include "support/ProgramPackages.h"

#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace testenv {

namespace {

// The start of the one line a missing program fails its test with.
constexpr const char* kMissing = "missing outside program ";

// The programs already told missing in the running test: each is told once.
QSet<QString>& toldMissing()
{
    // The set lives across calls and is emptied whenever the running test's full name differs from
    // the one stored.
    static QString test;
    static QSet<QString> told;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test the name is empty, so such calls share one set.
    const QString now = info
        ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name())
        : QString();
    if (now != test) {
        test = now;
        told.clear();
    }
    return told;
}

// The one line of a missing program's failure, nullptr for another result
// (GoogleTest puts "Failed" on a line before the message).
const char* missingProgramLine(const ::testing::TestPartResult& r)
{
    if (!r.failed())
        return nullptr;
    const char* message = r.message();
    // The 7 skipped characters are exactly "Failed\n".
    if (std::strncmp(message, "Failed\n", 7) == 0)
        message += 7;
    return std::strncmp(message, kMissing, std::strlen(kMissing)) == 0 ? message : nullptr;
}

// GoogleTest's own printer, passed every event but the failures that follow
// a missing program in its test; that one is printed as its line alone.
class MissingProgramPrinter : public ::testing::TestEventListener {
public:
    // The wrapper takes ownership of the printer it forwards to.
    explicit MissingProgramPrinter(::testing::TestEventListener* printer)
        : m_printer(printer)
    {
    }
    void OnTestProgramStart(const ::testing::UnitTest& u) override { m_printer->OnTestProgramStart(u); }
    void OnTestIterationStart(const ::testing::UnitTest& u, int i) override
    {
        m_printer->OnTestIterationStart(u, i);
    }
    void OnEnvironmentsSetUpStart(const ::testing::UnitTest& u) override
    {
        m_printer->OnEnvironmentsSetUpStart(u);
    }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest& u) override
    {
        m_printer->OnEnvironmentsSetUpEnd(u);
    }
    void OnTestSuiteStart(const ::testing::TestSuite& s) override { m_printer->OnTestSuiteStart(s); }
#ifndef GTEST_REMOVE_LEGACY_TEST_CASEAPI_
    void OnTestCaseStart(const ::testing::TestCase& s) override
    {
        m_printer->OnTestCaseStart(s);
    }
#endif
    void OnTestStart(const ::testing::TestInfo& t) override
    {
        // Each test starts with no missing program, so the dropping never spills into the next
        // test.
        m_missing = false;
        m_printer->OnTestStart(t);
    }
    void OnTestDisabled(const ::testing::TestInfo& t) override
    {
        m_printer->OnTestDisabled(t);
    }
    void OnTestPartResult(const ::testing::TestPartResult& r) override
    {
        // The missing-program line is printed and flushed on its own, and everything after it in
        // this test counts as following it.
        if (const char* line = missingProgramLine(r)) {
            m_missing = true;
            std::printf("%s\n", line);
            std::fflush(stdout);
        } else if (!m_missing || !r.failed()) {
            m_printer->OnTestPartResult(r);
        }
    }
    void OnTestEnd(const ::testing::TestInfo& t) override
    {
        m_printer->OnTestEnd(t);
    }
    void OnTestSuiteEnd(const ::testing::TestSuite& s) override
    {
        m_printer->OnTestSuiteEnd(s);
    }
#ifndef GTEST_REMOVE_LEGACY_TEST_CASEAPI_
    void OnTestCaseEnd(const ::testing::TestCase& s) override
    {
        m_printer->OnTestCaseEnd(s);
    }
#endif
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest& u) override
    {
        m_printer->OnEnvironmentsTearDownStart(u);
    }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest& u) override
    {
        m_printer->OnEnvironmentsTearDownEnd(u);
    }
    void OnTestIterationEnd(const ::testing::UnitTest& u, int i) override
    {
        m_printer->OnTestIterationEnd(u, i);
    }
    void OnTestProgramEnd(const ::testing::UnitTest& u) override
    {
        m_printer->OnTestProgramEnd(u);
    }

private:
    std::unique_ptr<::testing::TestEventListener> m_printer;
    bool m_missing = false;
};

} // namespace

ProgramRun runProgram(const QString& program, const QStringList& args, int limitMs)
{
    ProgramRun run;
    // An unknown program fails the test before any search, so every program used must be in the
    // table.
    const char* package = packageOf(program.toUtf8().constData());
    if (!package) {
        ADD_FAILURE() << "outside program " << program.toStdString()
                      << " is not in the table of tests/support/ProgramPackages.h";
        return run;
    }
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        // Repeat calls for the same missing program return an empty run silently.
        if (!toldMissing().contains(program)) {
            toldMissing().insert(program);
            ADD_FAILURE() << kMissing << program.toStdString() << ": install the Debian package " << package
                          << " (scripts/deps.sh installs it)";
        }
        return run;
    }
    QProcess p;
    p.start(program, args);
    // The same limit covers starting and then finishing, so a run may take up to twice limitMs.
    if (!p.waitForStarted(limitMs)) {
        ADD_FAILURE() << program.toStdString() << " did not start: " << p.errorString().toStdString();
        return run;
    }
    if (!p.waitForFinished(limitMs)) {
        // The process is killed and waited for, so it is reaped before the failure is reported.
        p.kill();
        p.waitForFinished();
        // The seconds are whole, so 1500 ms prints as 1 s.
        ADD_FAILURE() << program.toStdString() << " did not finish within " << limitMs / 1000 << " s";
        return run;
    }
    // A crash leaves finished false and exitCode -1, while the output read so far is still
    // returned.
    run.finished = p.exitStatus() == QProcess::NormalExit;
    run.exitCode = run.finished ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

void reportMissingPrograms()
{
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    if (printer)
        listeners.Append(new MissingProgramPrinter(printer));
}

} // namespace testenv
