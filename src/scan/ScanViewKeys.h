#pragma once
// The workspace's key map: the keys pressed inside the control reach it
// before the focus child (it filters the application's key presses); it
// presses the scan and tool buttons by their keys and hands every other key
// to the tool target. It owns no state: the host answers whether the scan
// panel is shown and runs the move and the scan buttons, the tool tabs run
// the tools.
#include <QObject>

class QWidget;
class ScanViewToolTabs;

class ScanViewKeys : public QObject {
public:
    class Host {
    public:
        // True while the scan panel is shown: the scan keys work only then.
        virtual bool panelShown() const = 0;
        virtual void movePage() = 0;
        // Presses the scan button of that control name.
        virtual void pressScanButton(const char* button) = 0;

    protected:
        ~Host() = default;
    };

    // control: the workspace whose keys these are.
    ScanViewKeys(QWidget& control, ScanViewToolTabs& tools, Host& host);

    // A handled key comes back as 0. While a command runs every key is
    // dropped.
    void UserControl_KeyDown(int& KeyCode, int& Shift);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget& m_control;
    ScanViewToolTabs& m_tools;
    Host& m_host;
};
