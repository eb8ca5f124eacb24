#pragma once
// The operation panel of the batch work window's status bar, watched: every
// text it is given, and whether it was read whole at that moment.
#include "support/ReadableControls.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QSize>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace batchtest {

// Notes every text panel 13 is given (it gets its tool tip with it) and
// whether the panel shows it whole at that moment.
class PanelTexts : public QObject {
public:
    explicit PanelTexts(QLabel* panel)
        : m_panel(panel)
    {
        panel->installEventFilter(this);
    }
    std::vector<std::pair<QString, QString>> shown; // text, what keeps it from being read
    QStringList texts() const
    {
        QStringList t;
        for (const auto& s : shown)
            t << s.first;
        return t;
    }
    std::vector<std::string> unreadable() const
    {
        std::vector<std::string> problems;
        for (const auto& [text, problem] : shown) {
            if (!problem.isEmpty())
                problems.push_back((text + QStringLiteral(": ") + problem).toStdString());
        }
        return problems;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_panel && e->type() == QEvent::ToolTipChange && !m_panel->text().isEmpty())
            shown.emplace_back(m_panel->text(), testenv::unreadable(m_panel));
        return false;
    }

private:
    QLabel* m_panel;
};

// The batch work window maximised on a 1366 × 768 screen.
inline const QSize kSmallScreenWindow(1366, 740);

} // namespace batchtest
