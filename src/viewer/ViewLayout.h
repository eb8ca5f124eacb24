#pragma once
// Where the eight page views sit for a view mode. All values are twips
// (15 per pixel), computed with 32-bit reals as the frame's size gives them.
// View 0 is always shown; a view that is not shown keeps its old geometry.
#include <array>

namespace viewer {

struct ViewGeometry {
    bool shown = false;
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

class ViewLayout {
public:
    static constexpr int kViews = 8;
    // The view modes: pages shown at once.
    static constexpr int kOnePage = 1;
    static constexpr int kTwoPages = 2;
    static constexpr int kFourPages = 4;
    static constexpr int kEightPages = 8;

    // Pages shown at once: 2, 4 or 8 for those modes, 1 for every other value.
    static int viewsShown(int viewMode);
    // The views of the mode inside a frame frameWidth x frameHeight (twips).
    static std::array<ViewGeometry, kViews> compute(int viewMode, float frameWidth, float frameHeight);
    // The layout empties the tags of all eight views in modes 2, 4 and 8, and
    // only the tag of view 0 in one-page mode.
    static bool emptiesAllTags(int viewMode);
};

} // namespace viewer
