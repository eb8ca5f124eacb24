#pragma once
// ViewerKeys: the viewer's keys, as Windows virtual-key codes. "," (188)
// and "." (190) page back and on, Delete (46) deletes the selected page and
// the space bar (32) does so when its switch is on; a handled key comes back
// as 0. What the keys do is the Host's.
class QKeyEvent;

namespace viewer {

class ViewerKeys {
public:
    class Host {
    public:
        virtual void deleteSelectedPage() = 0;
        virtual void pageBack() = 0;
        virtual void pageOn() = 0;
        // CanUseSpacebar.
        virtual bool spacebarDeletes() const = 0;

    protected:
        ~Host() = default;
    };

    explicit ViewerKeys(Host& host)
        : m_host(host)
    {
    }

    void UserControl_KeyDown(int& KeyCode);
    // A key pressed in the viewer, by its Windows code; true when taken.
    bool keyPressed(const QKeyEvent& event);

private:
    Host& m_host;
};

} // namespace viewer
