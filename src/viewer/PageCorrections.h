#pragma once
// PageCorrections: the page corrections that both correcting windows (the
// viewer and the quality-check window) run on an image control, by the
// depth of its page. No widgets: the callers own the controls, the pointer
// and the boxes. Every routine changes the control's image in place and
// throws imaging::ImagingError when an operation fails (the image is then as
// it was).
//
// Depths: "1-bit form" means bits per pixel below 2; deeper pages (8, 24)
// take the deeper forms. The clean-up routines (punch holes, lines, text
// darkness) follow the clean-up component's order: load a copy, binarise a
// deeper page where the routine says, one operation, take the result.
#include "imaging/CleanUpControl.h"
#include "imaging/ImageControl.h"

#include <QList>
#include <QString>

namespace viewer::PageCorrections {

// The values in which the two windows' clean-up calls differ.
struct CleanUpParameters {
    // Punch-hole side strips are 1/areaDivisor of the page's width or height.
    int areaDivisor;
    // The punch-hole limits, in the component's order.
    int holeMinArea, holeMaxArea, holeMinFill;
    // The two flags of the text darkness, in the component's order.
    int textFlag1, textFlag2;
};
// The viewer's commands: sixths, limits 80 / 5000 / 80, text flags 1, 0.
inline constexpr CleanUpParameters kViewerCleanUp { 6, 80, 5000, 80, 1, 0 };
// The quality-check window: quarters, limits 200 / 1000 / 50, flags 0, 0.
inline constexpr CleanUpParameters kQualityCleanUp { 4, 200, 1000, 50, 0, 0 };

struct Area {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Area&) const = default;
};

// Where punch holes are searched on a W x H page for location 0 "全部"
// (all 0: the whole page), 1 "左边", 2 "右边", 3 "顶部", 4 "底部" (the bottom
// strip). Each fraction is rounded to the nearest pixel, halves to even.
// Another location searches the whole page.
Area punchHoleArea(int location, int width, int height, int areaDivisor);

// The text-darkness options for a slider level 1..255: levels (v - 20, v),
// the low one at least 1.
imaging::TextDarknessOptions textDarknessOptions(int level, const CleanUpParameters& p);

// The box after a run over chosen pages in which some pages failed to save:
// "以下页保存失败：" and their numbers.
QString failedSavesText(const QList<int>& pages);

// ---- Corrections by depth --------------------------------------------------
void removeBorder(imaging::ImageControl& img); // 1 bit: no values; deeper (0.3, 1)
void despeckle(imaging::ImageControl& img); // 1 bit: (2, 2); deeper: no values
void deskew(imaging::ImageControl& img); // 1 bit: (0.2, 50, white, false, 80); deeper (0)
// Background removal: its 1-bit values on a 1-bit page, else its deeper ones.
void removeBackground(imaging::ImageControl& img);
// Brightness (kind 2) or contrast (kind 1) of target, made from a fresh copy
// of source: the adjustment preview. Any depth.
void previewLevels(const imaging::ImageControl& source, imaging::ImageControl& target, int kind, int amount);

// ---- Clean-up --------------------------------------------------------------
enum class CleanUp { PunchHoles, Lines, TextDarkness };
struct CleanUpStep {
    CleanUp kind = CleanUp::PunchHoles;
    int location = 0; // punch holes: 0..4 as in punchHoleArea
    int low = 0, high = 0; // text darkness levels
};
// The one clean-up call: sf loads a copy of img's image (the two removals
// binarise a page that is not 1 bit), runs the step with p's values, and img
// takes the result over.
void cleanUp(imaging::ImageControl& img, imaging::CleanUpControl& sf, const CleanUpStep& step,
    const CleanUpParameters& p);

} // namespace viewer::PageCorrections
