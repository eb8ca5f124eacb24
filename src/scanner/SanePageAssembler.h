#pragma once
// Builds one page image from the frames SANE sends for it: a grey or RGB
// frame, or three single-colour frames (three-pass scanners). Depth 1, 8 and
// 16 per sample; lines padded beyond the pixels; a frame whose number of
// lines is unknown (-1) ends with its data. 16-bit samples (machine byte
// order) become 8-bit. A 1-bit grey frame stays 1-bit (1 = black); grey
// becomes 8 bits per pixel, colour 32.
//
// A one-frame page of known length is written into the page image line by
// line as its data arrives; other pages are kept until complete. One
// assembler serves a whole stack and keeps its buffers between pages.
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
    int lineCount(const Frame& frame) const;
    void putRow(imaging::PixHandle& page, const SANE_Parameters& p, const std::uint8_t* line, int y);
    void appendStreamed(const std::uint8_t* data, std::size_t size);
    imaging::PixHandle buildSingle(const Frame& frame, int lines);
    imaging::PixHandle buildThreePass(int lines);

    // Buffered frames: the first m_frameCount of m_frames (kept for reuse).
    std::vector<Frame> m_frames;
    std::size_t m_frameCount = 0;
    // Streaming: the page being written, its frame, the lines written and
    // the start of a line not yet complete.
    bool m_streaming = false;
    bool m_broken = false;
    SANE_Parameters m_streamParams {};
    imaging::PixHandle m_page;
    int m_rowsDone = 0;
    std::vector<std::uint8_t> m_partLine;
    std::vector<std::uint8_t> m_row;
};

} // namespace scanner
