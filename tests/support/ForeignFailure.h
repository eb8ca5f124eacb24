#pragma once
// A failure that is no std::exception (what a foreign library or callback may
// throw), raised from inside a command through the prompts seam: every call
// goes on to the test's recorder, except the first one that matches, which
// throws ForeignFailure instead of being answered. Installed for the scope of
// the object; the recorder is the prompts again afterwards.
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"

#include <QString>

#include <utility>

namespace testenv {

struct ForeignFailure { };

class ForeignFailureAt : public platform::Prompts {
public:
    enum class Call { Box, Picker, Beep };

    // A box whose text starts with `starting`, a picker whose title does, or
    // the first beep.
    ForeignFailureAt(platform::ScriptedPrompts& recorder, Call call, QString starting = QString())
        : m_recorder(recorder)
        , m_call(call)
        , m_starting(std::move(starting))
    {
        platform::setPrompts(this);
    }
    ~ForeignFailureAt() override { platform::setPrompts(&m_recorder); }
    ForeignFailureAt(const ForeignFailureAt&) = delete;
    ForeignFailureAt& operator=(const ForeignFailureAt&) = delete;

    // True once the failure has been thrown.
    bool thrown() const { return m_thrown; }

    platform::Answer message(
        platform::Icon icon, const QString& title, const QString& text, platform::Buttons buttons) override
    {
        failAt(Call::Box, text);
        return m_recorder.message(icon, title, text, buttons);
    }
    QString browseForFolder(const QString& title) override
    {
        failAt(Call::Picker, title);
        return m_recorder.browseForFolder(title);
    }
    QStringList openFiles(
        const QString& title, const QString& filter, const QString& startDir, bool multiSelect) override
    {
        failAt(Call::Picker, title);
        return m_recorder.openFiles(title, filter, startDir, multiSelect);
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        return m_recorder.startProgram(program, arguments);
    }
    void beep() override
    {
        failAt(Call::Beep, QString());
        m_recorder.beep();
    }
    void setWaitCursor(bool on) override { m_recorder.setWaitCursor(on); }

private:
    void failAt(Call call, const QString& what)
    {
        if (m_thrown || call != m_call || (!m_starting.isEmpty() && !what.startsWith(m_starting)))
            return;
        m_thrown = true;
        throw ForeignFailure {};
    }

    platform::ScriptedPrompts& m_recorder;
    Call m_call;
    QString m_starting;
    bool m_thrown = false;
};

} // namespace testenv
