#pragma once
// Test double of Prompts: every call is recorded; boxes, pickers and dialogs
// are answered from queues of scripted answers. A plain OK box needs no
// answer; a question, picker or dialog that finds its queue empty is marked
// unexpected and answered No, Cancel or empty, and the test's environment
// fails the test on it.
#include "platform/Prompts.h"

#include <deque>
#include <vector>

namespace platform {

struct PromptCall {
    enum class Kind { Message, Folder, Files, Program, Beep };
    Kind kind = Kind::Message;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title;
    QString text;
    QStringList arguments; // program arguments, or the file filter and start folder
    bool unexpected = false;
};

class ScriptedPrompts : public Prompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // Scripted answers, used in order by message boxes.
    void answer(Answer a) { m_answers.push_back(a); }
    void answerFolder(const QString& path) { m_folders.push_back(path); }
    void answerFiles(const QStringList& files) { m_files.push_back(files); }
    void setProgramStarts(bool ok) { m_programStarts = ok; }

    const std::vector<PromptCall>& calls() const { return m_calls; }
    std::vector<PromptCall> messages() const;
    // True when a box or question came that the script had no answer for
    // (a plain OK box needs no answer).
    bool hadUnexpected() const;
    // Scripted answers no prompt has taken yet.
    int unusedAnswers() const
    {
        return static_cast<int>(m_answers.size() + m_folders.size() + m_files.size());
    }
    void clear();
    int waitDepth() const { return m_waitDepth; }

    Answer message(Icon icon, const QString& title, const QString& text, Buttons buttons) override;
    QString browseForFolder(const QString& title) override;
    QStringList openFiles(
        const QString& title, const QString& filter, const QString& startDir, bool multiSelect) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    void beep() override;
    void setWaitCursor(bool on) override;

private:
    std::deque<Answer> m_answers;
    std::deque<QString> m_folders;
    std::deque<QStringList> m_files;
    std::vector<PromptCall> m_calls;
    bool m_programStarts = true;
    int m_waitDepth = 0;
};

} // namespace platform
