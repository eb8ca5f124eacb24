#pragma once
// ScanMainToolbar: the batch work window's toolbar tlMain, its eleven
// buttons named by their keys ("ScanDocument" .. "Exit") and the menu of
// "完成档案包" (CommitBatchMenu with "导出格式设置", CommitSetting). It owns
// the buttons and which of them are enabled; what a button does is the
// host's (Host::buttonClicked, Host::menuChosen).
class QAction;
class QSize;
class QToolBar;
class QWidget;

class ScanMainToolbar {
public:
    class Host {
    public:
        virtual void buttonClicked(QAction* button) = 0;
        virtual void menuChosen(QAction* entry) = 0;

    protected:
        ~Host() = default;
    };

    ScanMainToolbar(QWidget* window, Host& host);

    QToolBar* bar() const { return m_bar; }
    QAction* button(const char* key) const;

    // What the batch allows: without an open batch only "退出"; the
    // document buttons need rows; the page buttons come on with a shown page
    // and go off without rows (otherwise they keep the state they have); the
    // batch delete only while the scan panel is hidden.
    void refresh(bool batchOpen, bool hasRows, bool pageShown);

private:
    QToolBar* m_bar = nullptr;
};
