#pragma once
// Every test gets its own application folder, a recording Prompts and a
// clean file-system fault plan; nothing touches the developer's home. When it
// ends, it fails the test on a question or picker the test did not script,
// on a scripted answer that no prompt took (listing every prompt), and on a
// modal window the test waited for in vain.
#include "platform/ScriptedPrompts.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>

namespace testenv {

class TestEnv {
public:
    TestEnv();
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    const QString& appFolder() const { return m_folder; }
    platform::ScriptedPrompts& prompts() { return *m_prompts; }
    // Path inside the application folder.
    QString path(const QString& relative) const { return m_folder + QLatin1Char('/') + relative; }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<platform::ScriptedPrompts> m_prompts;
};

// Every recorded prompt, one a line, for failure messages.
std::string describeCalls(const platform::ScriptedPrompts& prompts);

// Folder where tests leave screenshots and other output worth a look.
QString testOutputFolder();

// Writes a file (creating its folders) with the given bytes.
void writeBytes(const QString& path, const QByteArray& data);
QByteArray readBytes(const QString& path);

} // namespace testenv

// Lets GoogleTest print QString values in failure messages.
void PrintTo(const QString& s, std::ostream* os);
