/*
 * Turns a view mode into how many page views are shown and where each of the eight views sits in
 * the frame, in twips. Any mode other than 2, 4 or 8 falls back to the one-page layout.
 */
#include "viewer/ViewLayout.h"

namespace viewer {

int ViewLayout::viewsShown(int viewMode)
{
    switch (viewMode) {
    case kTwoPages:
    case kFourPages:
    case kEightPages:
        return viewMode;
    default:
        return kOnePage;
    }
}

bool ViewLayout::emptiesAllTags(int viewMode)
{
    return viewsShown(viewMode) > kOnePage;
}

std::array<ViewGeometry, ViewLayout::kViews> ViewLayout::compute(int viewMode, float W, float H)
{
    // The array starts value-initialised, so every view the mode does not place keeps shown ==
    // false, and ViewerFrame hides those views.
    std::array<ViewGeometry, kViews> g {};
    const auto place = [&g](int i, float left, float top, float width, float height) {
        g[i] = ViewGeometry { true, left, top, width, height };
    };
    switch (viewMode) {
    case kTwoPages: {
        // For example, W = 9000 and H = 6000 give w = 4495 and h = 5980. Every mode leaves 20
        // twips of the frame's height unused.
        const float w = W / 2 - 5;
        const float h = H - 20;
        place(0, 0, 0, w, h);
        // The second view touches the first and is 5 twips wider.
        place(1, w, 0, w + 5, h);
        break;
    }
    case kFourPages: {
        // The views sit 5 twips apart. W = 9000 and H = 6000 give w = 4490 and h = 2980, with
        // lefts 0 and 4495 and tops 0 and 2985.
        const float w = W / 2 - 10;
        const float h = H / 2 - 20;
        place(0, 0, 0, w, h);
        place(1, w + 5, 0, w, h);
        place(2, 0, h + 5, w, h);
        place(3, w + 5, h + 5, w, h);
        break;
    }
    case kEightPages: {
        // W = 12000 gives w = 2980 and lefts 0, 2985, 5970 and 8955. The second row starts at h +
        // 5.
        const float w = W / 4 - 20;
        const float h = H / 2 - 20;
        for (int row = 0; row < 2; ++row) {
            float left = 0;
            for (int col = 0; col < 4; ++col) {
                place(row * 4 + col, left, row == 0 ? 0 : h + 5, w, h);
                left += w + 5;
            }
        }
        break;
    }
    default:
        place(0, 0, 0, W, H - 20);
        break;
    }
    return g;
}

} // namespace viewer
