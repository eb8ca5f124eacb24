/*
 * Answers each prompt from the front of its own queue and appends a PromptCall to the call log, so
 * a test scripts the replies beforehand and inspects what was asked afterwards. Message boxes,
 * folder pickers and file dialogs each have their own queue, and an empty queue marks the call
 * unexpected instead of stopping the program. Program starts return one fixed setting and beeps
 * are only logged. The wait pointer keeps just a nesting depth, and clear() resets neither that
 * depth nor the program-start setting.
 */
#include "platform/ScriptedPrompts.h"

namespace platform {

ScriptedPrompts::ScriptedPrompts() = default;
ScriptedPrompts::~ScriptedPrompts()
{
    // Uninstalls itself only when it is the installed implementation, so prompts() never keeps
    // pointing at a destroyed recorder while another installed one is left in place.
    if (&prompts() == this)
        setPrompts(nullptr);
}

Answer ScriptedPrompts::message(Icon icon, const QString& title, const QString& text, Buttons buttons)
{
    PromptCall c;
    c.kind = PromptCall::Kind::Message;
    c.icon = icon;
    c.title = title;
    c.text = text;
    c.buttons = buttons;
    // Any queued answer is taken, even by a plain OK box, so the script lists one answer per box
    // in call order. With an empty queue, YesNo gives No and OkCancel or YesNoCancel give Cancel,
    // all marked unexpected; a plain OK box gives Ok unmarked.
    Answer a = Answer::Ok;
    if (!m_answers.empty()) {
        a = m_answers.front();
        m_answers.pop_front();
    } else if (buttons != Buttons::Ok) {
        c.unexpected = true;
        a = buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    m_calls.push_back(c);
    return a;
}

QString ScriptedPrompts::browseForFolder(const QString& title)
{
    PromptCall c;
    c.kind = PromptCall::Kind::Folder;
    c.title = title;
    QString r;
    if (!m_folders.empty()) {
        r = m_folders.front();
        m_folders.pop_front();
    } else {
        // The empty path returned here is the same value a cancelled picker gives.
        c.unexpected = true;
    }
    m_calls.push_back(c);
    return r;
}

QStringList ScriptedPrompts::openFiles(
    const QString& title, const QString& filter, const QString& startDir, bool)
{
    PromptCall c;
    c.kind = PromptCall::Kind::Files;
    c.title = title;
    // multiSelect is not recorded; the filter and start folder go into arguments in that order.
    c.arguments = { filter, startDir };
    QStringList r;
    if (!m_files.empty()) {
        r = m_files.front();
        m_files.pop_front();
    } else {
        c.unexpected = true;
    }
    m_calls.push_back(c);
    return r;
}

bool ScriptedPrompts::startProgram(const QString& program, const QStringList& arguments)
{
    PromptCall c;
    c.kind = PromptCall::Kind::Program;
    c.text = program;
    c.arguments = arguments;
    m_calls.push_back(c);
    // A program start is never marked unexpected; it needs no scripted answer.
    return m_programStarts;
}

void ScriptedPrompts::beep()
{
    PromptCall c;
    c.kind = PromptCall::Kind::Beep;
    m_calls.push_back(c);
}

void ScriptedPrompts::setWaitCursor(bool on)
{
    // Not logged as a call; a depth of 0 after a command shows every true had its false.
    m_waitDepth += on ? 1 : -1;
}

std::vector<PromptCall> ScriptedPrompts::messages() const
{
    std::vector<PromptCall> r;
    for (const auto& c : m_calls)
        if (c.kind == PromptCall::Kind::Message)
            r.push_back(c);
    return r;
}

bool ScriptedPrompts::hadUnexpected() const
{
    for (const auto& c : m_calls)
        if (c.unexpected)
            return true;
    return false;
}

void ScriptedPrompts::clear()
{
    m_calls.clear();
    m_answers.clear();
    m_folders.clear();
    m_files.clear();
}

} // namespace platform
