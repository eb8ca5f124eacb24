#pragma once
// The processing area and the merge behind ImageControl: an operation run on
// a part of the page only, and an image laid into a part of the page. Each
// returns a new page (the source is never changed) or throws ImagingError
// naming the operation. Image pixels, (0,0) top left.
#include "imaging/PixHandle.h"

#include <functional>
#include <optional>

namespace imaging::corrections {

struct Area {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// worker on the part of page inside area (the whole page when there is no
// area), put back in place; the result keeps the page's resolution. The page
// takes the deeper of its own and the worker's depth (mark red makes a 1-bit
// page a colour page). An area with nothing of the page inside it fails
// (BadArgument).
PixHandle applyInArea(const PixHandle& page, const std::optional<Area>& area,
    const std::function<PixHandle(const PixHandle&)>& worker, const char* op);

struct MergeSettings {
    // 0: the image keeps its size and lands at the area's top left, cut at
    // the area's and the page's edges; 3: stretched over the whole area.
    int method = 0;
    // White pixels of the merged image leave the page as it is.
    bool whiteTransparent = false;
    // Per cent; 0 and 100 both mean opaque.
    int opacity = 0;
};

// pix merged into area of page ("Merge"). The merged image is brought to the
// page's depth first: a page is never made shallower by a merge.
PixHandle merge(const PixHandle& page, PixHandle pix, const Area& area, const MergeSettings& settings);

} // namespace imaging::corrections
