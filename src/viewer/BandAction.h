#pragma once
// What a finished rubber band does to its view, chosen by the viewer's
// MouseOpType: 1 cut the page to the band, 2 mark the band red, 3 remove
// specks in the band, 4 erase the band with the erase sample, 5 erase
// everything outside the band with it; any other value does nothing. The
// actions read the band from the view's image control in image pixels and
// change only the image in the view: none writes a file. A failed image
// operation throws imaging::ImagingError to the caller.
#include "imaging/ImageControl.h"

#include <functional>
#include <memory>

namespace viewer {

// The viewer's side of the two erase actions.
struct EraseSample {
    // True when an erase sample is set.
    std::function<bool()> hasSample;
    // Erase inside / outside the band of the given control; false on failure.
    std::function<bool(imaging::ImageControl&)> eraseInside;
    std::function<bool(imaging::ImageControl&)> eraseOutside;
    // Tells the operator that no sample is set.
    std::function<void()> askForSample;
};

class BandAction {
public:
    // The MouseOpType values with an action.
    static constexpr int kCutToBand = 1;
    static constexpr int kMarkRed = 2;
    static constexpr int kRemoveSpecks = 3;
    static constexpr int kErase = 4;
    static constexpr int kEraseOutside = 5;
    // True when a MouseOpType draws a band (it has an action).
    static constexpr bool drawsBand(int mouseOpType)
    {
        return mouseOpType >= kCutToBand && mouseOpType <= kEraseOutside;
    }

    virtual ~BandAction() = default;
    // The action of a MouseOpType; null for values without one.
    static std::unique_ptr<BandAction> make(int mouseOpType, const EraseSample& erase);
    virtual void run(imaging::ImageControl& view) = 0;
};

} // namespace viewer
