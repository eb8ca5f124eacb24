#pragma once
// Which pages the views of a mode show, which view holds the selected page,
// and where the previous and next buttons lead. Pages count from 1; a page
// of 0 in a fill means "empty the view". The page box's entries are "1" to
// the page count, so an entry index i stands for page i + 1.
#include <QString>

#include <array>
#include <optional>

namespace viewer {

struct GroupFill {
    // False when the fill routine leaves every view as it was.
    bool changes = false;
    // pages[i] for the views 0 .. viewsShown - 1: the page to load, 0 to empty.
    std::array<int, 8> pages {};
    // The view that holds the selected page; unset when the fill keeps it.
    std::optional<int> selectedViewIndex;
};

class PageGrouping {
public:
    // The page a selection of requested lands on: below 1 gives 1, above the
    // last page gives the last page.
    static int clampPage(int requested, int pageCount);

    // The fill of the views for selecting page n. pageBoxEmpty tells whether
    // the page box has no picked entry (the two-, four- and eight-page fills
    // then load nothing).
    static GroupFill fill(int viewMode, int n, int pageCount, bool pageBoxEmpty);

    // The page NextPage selects, or nothing when the page box has no entries.
    // firstTag is the tag of view 0, pageBoxText the page box's text.
    static std::optional<int> nextTarget(
        int viewMode, const QString& firstTag, const QString& pageBoxText, int entries);
    // The page PrePage selects, or nothing when the page box has no entries.
    // pickedIndex is the page box's picked entry index (0-based, -1 for none).
    static std::optional<int> preTarget(int viewMode, const QString& firstTag, int pickedIndex, int entries);

    // The previous button is enabled unless view 0 shows page 1.
    static bool preEnabled(const QString& firstTag);
    // The next button is enabled when the mode's last view shows a page
    // before the last entry.
    static bool nextEnabled(const QString& lastViewTag, int entries);

    // The number in a tag or box text; 0 for the empty text or no number.
    static int tagNumber(const QString& tag);
};

} // namespace viewer
