#include "support/TestEnv.h"

#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testenv {

TestEnv::TestEnv()
    : m_folder(QFileInfo(m_dir.path()).canonicalFilePath())
    , m_prompts(std::make_unique<platform::ScriptedPrompts>())
{
    platform::setAppFolder(m_folder);
    platform::setPrompts(m_prompts.get());
    platform::fs::clearFaults();
}

TestEnv::~TestEnv()
{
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
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace testenv

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
