/*
 * Each band action is a small subclass that make picks from the MouseOpType code, and every action
 * reads the band rectangle from the view's image control and works on that control alone. The
 * pixel actions switch the processing area on at the band, run one operation and switch the area
 * off again, so it does not stay on for later operations on the view. The two erase actions hand
 * their work to the EraseSample callbacks that the viewer supplies.
 */
#include "viewer/BandAction.h"

namespace viewer {

namespace {

struct Band {
    int left, top, width, height;
};

Band bandOf(const imaging::ImageControl& c)
{
    return { c.rubberBandLeft(), c.rubberBandTop(), c.rubberBandWidth(), c.rubberBandHeight() };
}

class CutToBand : public BandAction {
public:
    // The band's own image becomes the whole page, so the page shrinks to the band's size.
    void run(imaging::ImageControl& view) override { view.assignHandle(view.rubberBandImage()); }
};

class MarkRed : public BandAction {
public:
    void run(imaging::ImageControl& view) override
    {
        const Band b = bandOf(view);
        view.setProcessingArea(true, b.left, b.top, b.width, b.height);
        view.markRed(1, 255, 0, 0);
        view.setProcessingArea(false, 0, 0, 0, 0);
    }
};

// Keeps a 1-bit page at 1 bit: the speck removal may give a deeper image.
class RemoveSpecks : public BandAction {
public:
    void run(imaging::ImageControl& view) override
    {
        // The depth is read before the speck removal because that operation may change it.
        const int bits = view.bitsPerPixel();
        const Band b = bandOf(view);
        view.setProcessingArea(true, b.left, b.top, b.width, b.height);
        view.removeSpecks(200, 0, 0, 1);
        view.setProcessingArea(false, 0, 0, 0, 0);
        if (bits == 1)
            view.colourDepth(1, 0, 0);
    }
};

class Erase : public BandAction {
public:
    Erase(const EraseSample& sample, bool outside)
        : m_sample(sample)
        , m_outside(outside)
    {
    }
    void run(imaging::ImageControl& view) override
    {
        // With no sample set, the operator is told and the view is left untouched.
        if (!m_sample.hasSample()) {
            m_sample.askForSample();
            return;
        }
        if (m_outside)
            m_sample.eraseOutside(view);
        else
            m_sample.eraseInside(view);
    }

private:
    EraseSample m_sample;
    bool m_outside;
};

} // namespace

std::unique_ptr<BandAction> BandAction::make(int mouseOpType, const EraseSample& erase)
{
    switch (mouseOpType) {
    case kCutToBand:
        return std::make_unique<CutToBand>();
    case kMarkRed:
        return std::make_unique<MarkRed>();
    case kRemoveSpecks:
        return std::make_unique<RemoveSpecks>();
    case kErase:
        return std::make_unique<Erase>(erase, false);
    case kEraseOutside:
        return std::make_unique<Erase>(erase, true);
    default:
        return nullptr;
    }
}

} // namespace viewer
