#pragma once
// ScanMainKeys: the batch work window's keys. Every key pressed in the
// window reaches it once, at the widget that has the focus (or the window
// itself), before that widget handles it: Page Up and Page Down page the
// workspace whatever has the focus; any other key goes to the workspace's
// key map first, whatever has the focus, and a key the map handles goes no
// further. Keys pressed while a key's command runs are
// dropped when it ends.
#include <QObject>

class QKeyEvent;
class QWidget;
class ScanView;

class ScanMainKeys : public QObject {
public:
    class Host {
    public:
        // The window has closed: its keys do nothing more.
        virtual bool windowClosed() const = 0;
        // A key command may have changed the page list (Delete, Space).
        virtual void keyCommandDone() = 0;

    protected:
        ~Host() = default;
    };

    // Watches every key of the application for window, from now until this
    // object goes (which must be before the window).
    ScanMainKeys(QWidget& window, ScanView& workspace, Host& host);
    ~ScanMainKeys() override;

    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // True when the key was consumed.
    bool keyDown(QKeyEvent* e);

    QWidget& m_window;
    ScanView& m_workspace;
    Host& m_host;
};
