#pragma once
// ScanMainStatus: the batch work window's status bar sBarMain, thirteen
// panels Panel(1) .. Panel(13) in a row: fixed captions ("档案包",
// "档案总数", ...) and beside each the panel of its value. It owns the
// panels; the window tells it what each value panel shows, by name.
#include <QString>

#include <array>

class QLabel;
class QStatusBar;
class QWidget;

class ScanMainStatus {
public:
    static constexpr int kPanelCount = 13;
    // The value panels, by their numbers in the row.
    enum Panel : int {
        BatchName = 2,
        DocumentCount = 4,
        PageTotal = 6,
        DocumentName = 8,
        PageOfDocument = 10,
        Operation = 13,
    };

    explicit ScanMainStatus(QWidget* window);

    QStatusBar* bar() const { return m_bar; }

    void showBatchName(const QString& name);
    void showDocumentCount(int count);
    void showPageTotal(int pages);
    // The selected document's archive number ("" for none).
    void showDocumentName(const QString& name);
    // "page/pages" of the selected document ("" for none).
    void showPageOfDocument(const QString& text);
    // The running operation ("" when none runs).
    void showOperation(const QString& text);

private:
    QLabel* panel(Panel p) const { return m_panels[p - 1]; }
    void set(Panel p, const QString& text);
    // A count panel keeps its width unless its number needs more.
    void setCount(Panel p, const QString& text);

    QStatusBar* m_bar = nullptr;
    std::array<QLabel*, kPanelCount> m_panels {};
};
