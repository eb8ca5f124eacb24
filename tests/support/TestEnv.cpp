/*
 * Each test gets its own temporary application folder and a TestPrompts recorder, both handed to
 * the platform layer. Fault plans are cleared on the way in and on the way out. Teardown runs in a
 * fixed order: it first fails any modal waits still pending, then reports unscripted prompts and
 * unused answers through GoogleTest, and only then detaches the recorder and resets faults and the
 * clock. describeCalls turns the recorder's log into those failure messages. The file helpers
 * create missing folders on write and give empty bytes when a read cannot open its file.
 */
#include "support/TestEnv.h"

#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "support/PendingModals.h"
#include "support/TestPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sstream>

#include <gtest/gtest.h>

namespace testenv {

// m_dir is declared before m_folder, so the temporary folder already exists when its canonical
// path is taken. That path has symbolic links resolved, and it would be empty if the folder had
// not been made.
TestEnv::TestEnv()
    : m_folder(QFileInfo(m_dir.path()).canonicalFilePath())
    , m_prompts(std::make_unique<TestPrompts>())
{
    platform::setAppFolder(m_folder);
    platform::setPrompts(m_prompts.get());
    platform::fs::clearFaults();
}

namespace {

const char* kindName(platform::PromptCall::Kind k)
{
    using Kind = platform::PromptCall::Kind;
    switch (k) {
    case Kind::Message:
        return "message";
    case Kind::Folder:
        return "folder picker";
    case Kind::Files:
        return "file picker";
    case Kind::Program:
        return "program";
    case Kind::Beep:
        return "beep";
    }
    // Reached only for a value that none of the listed cases names. The switch has no default, so
    // a new kind is left unhandled by it.
    return "?";
}

const char* buttonsName(platform::Buttons b)
{
    using platform::Buttons;
    switch (b) {
    case Buttons::Ok:
        return "Ok";
    case Buttons::OkCancel:
        return "OkCancel";
    case Buttons::YesNo:
        return "YesNo";
    case Buttons::YesNoCancel:
        return "YesNoCancel";
    }
    return "?";
}

} // namespace

std::string describeCalls(const platform::ScriptedPrompts& prompts)
{
    std::ostringstream out;
    for (const platform::PromptCall& c : prompts.calls()) {
        // An unscripted call starts with a marker, e.g. the line `  UNSCRIPTED message [YesNo] "t"
        // "Delete it?"` that TestSupportTest expects. Only messages carry a buttons part, and
        // arguments are added only when there are some.
        out << (c.unexpected ? "  UNSCRIPTED " : "  ") << kindName(c.kind);
        if (c.kind == platform::PromptCall::Kind::Message)
            out << " [" << buttonsName(c.buttons) << ']';
        out << " \"" << c.title.toStdString() << "\" \"" << c.text.toStdString() << '"';
        if (!c.arguments.isEmpty())
            out << ' ' << c.arguments.join(QLatin1Char(' ')).toStdString();
        out << '\n';
    }
    return out.str();
}

TestEnv::~TestEnv()
{
    // Pending modal waits are failed before the prompt checks, so a test that hung on a modal
    // reports that first.
    failPendingModals();
    // A question or picker the test gave no answer for was answered No,
    // Cancel or empty; the test did not drive what it meant to drive.
    if (m_prompts->hadUnexpected())
        ADD_FAILURE() << "a prompt came that the test did not script; the prompts were:\n"
                      << describeCalls(*m_prompts);
    if (m_prompts->unusedAnswers() > 0)
        ADD_FAILURE() << m_prompts->unusedAnswers()
                      << " scripted answer(s) no prompt took; the prompts were:\n"
                      << describeCalls(*m_prompts);
    // Detached here, in the body, because m_prompts is destroyed only after it; the platform layer
    // never keeps a pointer to the freed recorder.
    platform::setPrompts(nullptr);
    platform::fs::clearFaults();
    platform::clock::unset();
}

QString testOutputFolder()
{
    QString f = qEnvironmentVariable("TESSAROLL_TEST_OUTPUT");
    if (f.isEmpty())
        f = QDir::tempPath() + QStringLiteral("/tessaroll-test-output");
    QDir().mkpath(f);
    return f;
}

void writeBytes(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file gives the same empty result as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace testenv

// Defined at global scope, matching its declaration in the header rather than testenv.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
