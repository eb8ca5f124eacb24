#pragma once
// ProgressFrame: the viewer's progress display for a run over chosen pages,
// the frame "批量保存进度" with "处理进度：", the count "i/n" (lblProValue) and
// the bar (ProBar). Hidden until a run shows it.
#include <QFrame>

class QLabel;
class QProgressBar;

namespace viewer {

class ProgressFrame : public QFrame {
    Q_OBJECT
public:
    explicit ProgressFrame(QWidget* parent);

    // Shows the frame for a run over n pages (the bar from 0 to n).
    void begin(int n);
    // Page i of the run: "i/n" and the bar at i; pending window messages
    // are let through, so the windows are painted before the page's work.
    void step(int i);
    void end();

    QLabel* lblProValue() const { return m_value; }
    QProgressBar* ProBar() const { return m_bar; }

private:
    QLabel* m_value;
    QProgressBar* m_bar;
};

} // namespace viewer
