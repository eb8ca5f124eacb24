#pragma once
// Builds one page image from the frames SANE sends for it: a grey or RGB
// frame, or three single-colour frames (three-pass scanners). Depth 1, 8 and
// 16 per sample; lines padded beyond the pixels; a frame whose number of
// lines is unknown (-1) ends with its data. 16-bit samples (machine byte
// order) become 8-bit. A 1-bit grey frame stays 1-bit (1 = black); grey
// becomes 8 bits per pixel, colour 32.
#include "imaging/PixHandle.h"

#include <sane/sane.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scanner {

class SanePageAssembler {
public:
    // Starts the next frame of the page. False for a format or depth that
    // cannot be turned into a page image.
    bool beginFrame(const SANE_Parameters& p);
    void append(const std::uint8_t* data, std::size_t size);
    // True once a frame marked last has begun.
    bool lastFrameBegun() const;
    // The page, once every frame is complete; null when a frame is short of
    // its announced lines, a colour is missing, or memory runs out. Resets
    // the assembler for the next page.
    imaging::PixHandle takePage(int xdpi, int ydpi);
    void reset();

private:
    struct Frame {
        SANE_Parameters params {};
        std::vector<std::uint8_t> data;
    };
    int lineCount(const Frame& f) const;
    imaging::PixHandle buildSingle(const Frame& f, int lines) const;
    imaging::PixHandle buildThreePass(int lines) const;

    std::vector<Frame> m_frames;
};

} // namespace scanner
