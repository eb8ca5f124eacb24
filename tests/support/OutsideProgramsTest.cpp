// An outside program the tests need but the machine lacks fails its test
// with one line that names the program and the Debian package to install,
// not with the failures that follow from it.
#include "support/OutsidePrograms.h"
#include "support/PdfPages.h"
#include "support/ProgramPackages.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// PATH set to an empty folder for the scope: no outside program is found.
class NoProgramsOnPath {
public:
    NoProgramsOnPath()
        : m_path(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(m_empty.path()));
    }
    ~NoProgramsOnPath() { qputenv("PATH", m_path); }
    QString path() const { return m_empty.path(); }

private:
    QTemporaryDir m_empty;
    QByteArray m_path;
};

TEST(OutsidePrograms, EveryProgramOfTheTableIsNamedWithItsPackage)
{
    for (const testenv::ProgramPackage& p : testenv::kProgramPackages) {
        EXPECT_STRNE(p.package, "") << p.program;
        EXPECT_STREQ(testenv::packageOf(p.program), p.package);
    }
    EXPECT_EQ(testenv::packageOf("no-such-program"), nullptr);
}

TEST(OutsidePrograms, AMissingProgramFailsTheTestNamingItsPackage)
{
    NoProgramsOnPath none;
    EXPECT_NONFATAL_FAILURE(testenv::pdfPageCount(QStringLiteral("/nowhere.pdf")),
        "missing outside program pdfinfo: install the Debian package poppler-utils");
    // Told once in a test, however often it is asked for.
    EXPECT_NONFATAL_FAILURE(
        {
            testenv::qpdfComplaints(QStringLiteral("/a.pdf"));
            testenv::qpdfComplaints(QStringLiteral("/b.pdf"));
        },
        "missing outside program qpdf: install the Debian package qpdf");
}

TEST(OutsidePrograms, AProgramNotInTheTableIsRefused)
{
    const QString unknown = QStringLiteral("true");
    EXPECT_NONFATAL_FAILURE(testenv::runProgram(unknown, {}),
        "outside program true is not in the table of tests/support/ProgramPackages.h");
}

// Started by the test below in a process of its own, with nothing on PATH.
TEST(OutsideProgramsChild, DISABLED_ChecksAPdfWithQpdf)
{
    EXPECT_EQ(testenv::qpdfComplaints(QStringLiteral("/nowhere.pdf")), QString());
    EXPECT_EQ(testenv::pdfPageCount(QStringLiteral("/nowhere.pdf")), 3);
}

// The test's whole output says what is missing, one line a program.
TEST(OutsidePrograms, AMissingProgramIsTheOneLineItsTestFailsWith)
{
    QTemporaryDir empty;
    QProcess child;
    QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
    childEnv.insert(QStringLiteral("PATH"), empty.path());
    child.setProcessEnvironment(childEnv);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=OutsideProgramsChild.DISABLED_ChecksAPdfWithQpdf") });
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_NE(child.exitCode(), 0) << out.toStdString();
    // The lines between the test's start and its end.
    QStringList told;
    bool inTest = false;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inTest = line.startsWith(QLatin1String("[ RUN"));
        else if (inTest)
            told << line;
    }
    EXPECT_EQ(told.join(QLatin1Char('\n')).toStdString(),
        "missing outside program qpdf: install the Debian package qpdf (scripts/deps.sh installs it)\n"
        "missing outside program pdfinfo: install the Debian package poppler-utils (scripts/deps.sh installs "
        "it)")
        << out.toStdString();
}

} // namespace
