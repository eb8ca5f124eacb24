#include "platform/Prompts.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Stands in until an entry point installs its prompts. A box, picker or
// program start asked for then would get an answer no one gave (and a
// question answered No in silence looks like the operator's choice), so the
// program stops and says what was asked. The beep and the wait pointer ask
// nothing and are left out.
class Uninstalled final : public Prompts {
public:
    Answer message(Icon, const QString& title, const QString& text, Buttons) override
    {
        fail("a message box", title + QStringLiteral(": ") + text);
    }
    QString browseForFolder(const QString& title) override { fail("the folder picker", title); }
    QStringList openFiles(const QString& title, const QString&, const QString&, bool) override
    {
        fail("the file picker", title);
    }
    bool startProgram(const QString& program, const QStringList&) override
    {
        fail("a program start", program);
    }
    void beep() override { }
    void setWaitCursor(bool) override { }

private:
    [[noreturn]] static void fail(const char* what, const QString& detail)
    {
        std::fprintf(stderr, "No prompts are installed (platform::setPrompts), but %s was asked for: %s\n",
            what, detail.toUtf8().constData());
        std::fflush(stderr);
        std::abort();
    }
};

Prompts* g_prompts = nullptr;

Prompts& uninstalled()
{
    static Uninstalled none;
    return none;
}

} // namespace

Prompts& prompts()
{
    return g_prompts ? *g_prompts : uninstalled();
}

void setPrompts(Prompts* p)
{
    g_prompts = p;
}

} // namespace platform
