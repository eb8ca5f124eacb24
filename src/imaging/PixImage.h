#pragma once
// PIX <-> QImage for the views, and the display-sized images they paint.
// Every conversion copies (byte order differs: Leptonica packs pixels into
// native 32-bit words, QImage into bytes). Resolution travels with the image
// (dots per inch <-> dots per metre, rounded).
//
// Depths: 1 bit <-> QImage::Format_Mono (index 0 white, 1 black); 8 bit grey
// <-> Format_Grayscale8; 32 bit colour <-> Format_RGB32. A colour-mapped PIX
// becomes grey or RGB32 as its map needs. Any other QImage format is taken as
// colour; an indexed QImage whose table is all grey becomes 8 bit, a
// two-entry table of black and white becomes 1 bit.
#include "imaging/PixHandle.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace imaging {

// A null QImage for a null handle or when memory runs out.
QImage toQImage(const PixHandle& pix);
// A null handle for a null image.
PixHandle fromQImage(const QImage& image);

// The part `source` of the page (image pixels, clipped to the page; an empty
// rect means the whole page) scaled to `target` pixels, ready to paint.
// 1-bit pages are scaled down to grey with area averaging so thin strokes
// stay visible and crisp; deeper pages by area mapping. Scaling up
// replicates pixels. Null when the page is null or the rects are empty.
QImage toDisplayImage(const PixHandle& pix, const QRect& source, const QSize& target);

// The whole page scaled to fit inside `bounds`, keeping its aspect ratio.
QImage toDisplayImage(const PixHandle& pix, const QSize& bounds);

} // namespace imaging
