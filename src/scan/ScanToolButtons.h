#pragma once
// The tool buttons of the single-page panel (FrameIO(0)) and the chosen-pages
// panel (FrameIO(1)), in their on-screen order, each with the viewer command
// it calls: false as bBatch on the first panel, true on the second.
#include "scan/ToolTarget.h"

#include <span>

struct ScanToolButton {
    const char* name;
    const char* caption;
    void (*run)(ToolTarget& target);
};

namespace ScanToolButtons {

// FrameIO(0): two a row, three in the eighth; save-and-next and undo follow
// the band frame and are not in this list.
std::span<const ScanToolButton> singlePage();
// FrameIO(1): two a row.
std::span<const ScanToolButton> chosenPages();
// FrameIO(2): split and merge (the editor buttons have handlers of their own).
std::span<const ScanToolButton> pageFiles();
// btnSaveGotoNextPage and btnCancle.
const ScanToolButton& saveGotoNextPage();
const ScanToolButton& cancle();

} // namespace ScanToolButtons
