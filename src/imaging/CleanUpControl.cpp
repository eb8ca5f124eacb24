/*
 * Holds one page image and hands each clean-up request to the matching corrections routine, which
 * replaces the held image with its result. Every operation first checks that an image is loaded
 * and throws ImagingError tagged with the operation's name if not.
 */
#include "imaging/CleanUpControl.h"

#include "imaging/Corrections.h"
#include "imaging/ImageControl.h"
#include "imaging/LeptonicaLog.h"

namespace imaging {

CleanUpControl::CleanUpControl()
{
    initLeptonica();
}

void CleanUpControl::require(const char* op) const
{
    // The thrown message starts with the operation's tag, so callers can tell which step failed.
    if (!m_pix)
        throw ImagingError(ImageError::NoImage, QString::fromUtf8(op) + QStringLiteral(": 没有图像"));
}

void CleanUpControl::loadHandle(PixHandle pix)
{
    m_pix = std::move(pix);
}

int CleanUpControl::bitsPerPixel() const
{
    const int d = m_pix.depth();
    // A 32-bit page reports 24 bits; every other depth is returned as it is.
    return d == 32 ? 24 : d;
}

void CleanUpControl::binarise()
{
    require("Binarize");
    m_pix = corrections::binarise(m_pix);
}

CleanUpResults CleanUpControl::removePunchHoles(const PunchHoleOptions& o)
{
    require("RemoveBlob");
    m_pix = corrections::removePunchHoles(
        m_pix, o.left, o.top, o.width, o.height, o.minArea, o.maxArea, o.minFillPercent);
    return { true };
}

CleanUpResults CleanUpControl::removeLines(const LineOptions& o)
{
    require("RemoveLine");
    m_pix = corrections::removeLines(
        m_pix, o.minLengthMm, o.maxThickness, o.directions, o.maxGap, o.minLengthToThickness);
    return { true };
}

CleanUpResults CleanUpControl::textDarkness(const TextDarknessOptions& o)
{
    require("FontBlack");
    m_pix = corrections::textDarkness(m_pix, o.low, o.high);
    return { true };
}

// The flag is ignored.
PixHandle CleanUpControl::resultHandle(bool) const
{
    require("ResultDIB");
    return m_pix.copy();
}

} // namespace imaging
