/*
 * Carries out the corrections that both correcting windows share, and picks each call by the
 * page's depth. A page below 2 bits per pixel takes the 1-bit form; background removal asks for
 * exactly 1 bit instead. Any deeper page takes the deeper form. cleanUp is the one path into the
 * clean-up control: it loads a copy, may binarise that copy, runs one operation and hands the
 * result back to img. The helpers above it work out the numbers those calls take.
 */
#include "viewer/PageCorrections.h"

#include <QStringList>

#include <cmath>

namespace viewer::PageCorrections {

namespace {

// Halves to even, as the default rounding mode does.
int rounded(double v)
{
    // With the default mode 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and 4.
    return int(std::nearbyint(v));
}

} // namespace

Area punchHoleArea(int location, int width, int height, int areaDivisor)
{
    // Each value is worked out as a real number and rounded on its own, so
    // the far edge is W - W/d rounded, not W less the rounded strip.
    const double w = double(width) / areaDivisor;
    const double h = double(height) / areaDivisor;
    switch (location) {
    case 1:
        return { 0, 0, rounded(w), height };
    case 2:
        // Example: width 1000, divisor 6 gives w 166.67, so left is 833.33 rounded to 833 and the
        // width is 167, ending at 1000.
        return { rounded(width - w), 0, rounded(w), height };
    case 3:
        return { 0, 0, width, rounded(h) };
    case 4:
        // Example: height 1401, divisor 4 gives h 350.25, so top rounds 1050.75 to 1051 and the
        // height is 350, ending at 1401.
        return { 0, rounded(height - h), width, rounded(h) };
    default:
        return {};
    }
}

imaging::TextDarknessOptions textDarknessOptions(int level, const CleanUpParameters& p)
{
    imaging::TextDarknessOptions o;
    // Level 100 gives 80..100; any level up to 21 gives a low of 1.
    o.low = level - 20 > 0 ? level - 20 : 1;
    o.high = level;
    o.flag1 = p.textFlag1;
    o.flag2 = p.textFlag2;
    return o;
}

QString failedSavesText(const QList<int>& pages)
{
    QStringList numbers;
    for (int p : pages)
        numbers << QString::number(p);
    return QStringLiteral("以下页保存失败：") + numbers.join(QStringLiteral("、"));
}

void removeBorder(imaging::ImageControl& img)
{
    if (img.bitsPerPixel() < 2)
        img.removeBorder1Bit();
    else
        img.removeBorder(0.3, 1);
}

void despeckle(imaging::ImageControl& img)
{
    if (img.bitsPerPixel() < 2)
        img.despeckle1Bit(2, 2);
    else
        img.despeckle();
}

void deskew(imaging::ImageControl& img)
{
    if (img.bitsPerPixel() < 2)
        img.deskew1Bit(0.2, 50, 0xFFFFFF, false, 80);
    else
        img.deskew(0);
}

void removeBackground(imaging::ImageControl& img)
{
    // Here the test is == 1, not < 2 as in the routines above.
    if (img.bitsPerPixel() == 1)
        img.removeBackground(0, 86, 126, 0, 3, 48, 163, 1);
    else
        img.removeBackground(1, 0, 0, 0, 1, 255, 163, 2);
}

void previewLevels(const imaging::ImageControl& source, imaging::ImageControl& target, int kind, int amount)
{
    target.assignHandle(source.copyHandle());
    if (kind == 1)
        target.contrast(amount);
    else
        target.brightness(amount);
}

void cleanUp(imaging::ImageControl& img, imaging::CleanUpControl& sf, const CleanUpStep& step,
    const CleanUpParameters& p)
{
    // sf works on a copy, so an operation that throws before the last line leaves img as it was.
    sf.loadHandle(img.copyHandle());
    switch (step.kind) {
    case CleanUp::PunchHoles: {
        if (img.bitsPerPixel() != 1)
            sf.binarise();
        const Area a = punchHoleArea(step.location, sf.width(), sf.height(), p.areaDivisor);
        imaging::PunchHoleOptions o;
        o.left = a.left;
        o.top = a.top;
        o.width = a.width;
        o.height = a.height;
        o.minArea = p.holeMinArea;
        o.maxArea = p.holeMaxArea;
        o.minFillPercent = p.holeMinFill;
        sf.removePunchHoles(o);
        break;
    }
    case CleanUp::Lines: {
        if (img.bitsPerPixel() != 1)
            sf.binarise();
        imaging::LineOptions o;
        o.minLengthMm = 50;
        o.maxThickness = 20;
        o.directions = 1;
        o.maxGap = 20;
        o.minLengthToThickness = 10.0;
        sf.removeLines(o);
        break;
    }
    // No binarising here, and the levels come from the step, not from textDarknessOptions.
    case CleanUp::TextDarkness: {
        imaging::TextDarknessOptions o;
        o.low = step.low;
        o.high = step.high;
        o.flag1 = p.textFlag1;
        o.flag2 = p.textFlag2;
        sf.textDarkness(o);
        break;
    }
    }
    img.assignHandle(sf.resultHandle(false));
}

} // namespace viewer::PageCorrections
