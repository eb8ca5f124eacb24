#pragma once
// PageViews: the viewer's eight page views, ImgView(0) .. ImgView(7), and
// which of them is the selected one, shown by its back colour. The views
// live in the frame given; the others reach them through here.
#include <QWidget>

#include <array>

namespace viewer {

class PageView;

class PageViews {
public:
    static constexpr int kCount = 8;

    explicit PageViews(QWidget* frame);

    // View i, null outside 0..7.
    PageView* at(int i) const;
    PageView& operator[](int i) const { return *m_views[i]; }
    const std::array<PageView*, kCount>& all() const { return m_views; }

    int selectedIndex() const { return m_selected; }
    // The selected view (never null: the index stays within 0..7).
    PageView* selected() const { return at(m_selected); }
    // Makes view i the selected one; highlight() shows it.
    void setSelectedIndex(int i) { m_selected = i; }
    // The selected view's back colour apart from the others'.
    void highlight();

private:
    std::array<PageView*, kCount> m_views {};
    int m_selected = 0;
};

} // namespace viewer
