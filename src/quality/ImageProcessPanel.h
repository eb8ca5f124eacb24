#pragma once
// The left panel of the quality-check window, FrameScanner: the document
// name and page total, the navigation row, the page-file buttons, the modes,
// the sixteen correction buttons, the band group, save and undo, all in the
// inner frame FrameSubScanner, which scrolls above "退出 " in a window too
// low for it. The panel builds the controls (in the order the focus follows)
// and lays itself out; the window's parts find their controls by name and
// bind them.
#include <QFrame>
#include <QString>

class QDialog;
class QPushButton;
class QScrollArea;
class QWidget;

namespace quality {

class ImageProcessPanel {
public:
    // Builds the panel in window and gives the window its minimum size.
    explicit ImageProcessPanel(QDialog* window);

    // The panel's control of that objectName; null when there is none.
    template <typename T> T* control(const char* name) const
    {
        return m_frameScanner->findChild<T*>(QString::fromLatin1(name));
    }

    QFrame* frame() const { return m_frameScanner; }
    // Gives the panel the width its controls need as they now read (called
    // again once the archive number is shown), and the window its minimum
    // size.
    void fitWidth();
    // Gives the panel its height (top at 10 twips): "退出 " at its foot and
    // FrameSubScanner above it.
    void place(int panelHeight);

private:
    void buildInner();

    QDialog* m_window;
    QFrame* m_frameScanner = nullptr;
    QScrollArea* m_panelScroll = nullptr;
    QFrame* m_frameSubScanner = nullptr;
    QPushButton* m_btnExit = nullptr;
};

} // namespace quality
