/*
 * Stateless page arithmetic for the viewer's paging. fill turns a selected page into the pages of
 * a mode's views. The other functions read view tags and the page box's entries to step between
 * groups.
 */
#include "viewer/PageGrouping.h"

#include "viewer/ViewLayout.h"

namespace viewer {

int PageGrouping::clampPage(int requested, int pageCount)
{
    if (requested < 1)
        return 1;
    if (requested > pageCount)
        return pageCount;
    return requested;
}

GroupFill PageGrouping::fill(int viewMode, int n, int pageCount, bool pageBoxEmpty)
{
    GroupFill f;
    const int k = ViewLayout::viewsShown(viewMode);
    if (k == ViewLayout::kOnePage) {
        if (n < 1 || n > pageCount)
            return f;
        f.changes = true;
        f.pages[0] = n;
        f.selectedViewIndex = 0;
        return f;
    }
    if (k == ViewLayout::kTwoPages) {
        if (pageBoxEmpty || n < 1)
            return f;
        f.changes = true;
        // Two pages pair odd with even. With 5 pages, n 5 gives 5 and an empty view, with view 0
        // selected. n 6 gives 5 and 6, with view 1 selected.
        if (n % 2 == 1) {
            f.pages[0] = n;
            f.pages[1] = n + 1 <= pageCount ? n + 1 : 0;
            f.selectedViewIndex = 0;
        } else {
            f.pages[0] = n - 1;
            f.pages[1] = n;
            f.selectedViewIndex = 1;
        }
        return f;
    }
    // With no pick the wider modes change no page but still put the selection on view 0.
    if (pageBoxEmpty || n < 1) {
        f.selectedViewIndex = 0;
        return f;
    }
    f.changes = true;
    // Example: k 4, n 7: (7 - 1) % 4 is 2, so the views hold 5..8 and view 2 is selected; pages
    // past the count become 0.
    const int first = n - ((n - 1) % k);
    for (int i = 0; i < k; ++i)
        f.pages[i] = first + i <= pageCount ? first + i : 0;
    f.selectedViewIndex = (n - 1) % k;
    return f;
}

int PageGrouping::tagNumber(const QString& tag)
{
    bool ok = false;
    const int v = tag.trimmed().toInt(&ok);
    return ok ? v : 0;
}

std::optional<int> PageGrouping::nextTarget(
    int viewMode, const QString& firstTag, const QString& pageBoxText, int entries)
{
    if (entries <= 0)
        return std::nullopt;
    const int a = firstTag.isEmpty() ? tagNumber(pageBoxText) : tagNumber(firstTag);
    int target = a + ViewLayout::viewsShown(viewMode);
    if (target >= entries)
        target = entries;
    return target;
}

std::optional<int> PageGrouping::preTarget(
    int viewMode, const QString& firstTag, int pickedIndex, int entries)
{
    if (entries <= 0)
        return std::nullopt;
    const int a = tagNumber(firstTag);
    int index = 0;
    // Four pages with view 0 at 9 give index 4, page 5, whose group is 5..8. One page with picked
    // index 4 gives page 4.
    switch (ViewLayout::viewsShown(viewMode)) {
    case ViewLayout::kTwoPages:
        index = a - 2;
        break;
    case ViewLayout::kFourPages:
        index = a - 5;
        break;
    case ViewLayout::kEightPages:
        index = a - 9;
        break;
    default:
        index = pickedIndex - 1;
        break;
    }
    // Clamped to the entry indexes 0..entries-1, then +1 turns the index into a page; a picked
    // index of -1 gives page 1.
    if (index < 1)
        index = 0;
    if (index > entries - 1)
        index = entries - 1;
    return index + 1;
}

bool PageGrouping::preEnabled(const QString& firstTag)
{
    return firstTag != QLatin1String("1");
}

bool PageGrouping::nextEnabled(const QString& lastViewTag, int entries)
{
    return !lastViewTag.isEmpty() && tagNumber(lastViewTag) < entries;
}

} // namespace viewer
