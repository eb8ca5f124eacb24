/*
 * Builds one page image from the frames a SANE backend sends. beginFrame checks each frame's
 * parameters and picks a path. A single final frame with a known line count, and not a lone colour
 * channel, is written row by row into the page as append delivers it. Any other frame is buffered
 * whole. takePage returns the streamed page, or builds one from a single buffered frame or from
 * three colour frames, and resets in every case, so beginFrame, append and takePage repeat once
 * per page.
 */
#include "scanner/SanePageAssembler.h"

#include <algorithm>
#include <cstring>

namespace scanner {

namespace {

// The frame format as the integer the backend sent: a value outside the
// enumeration (a newer or broken backend) must not be read as a SANE_Frame.
int formatOf(const SANE_Parameters& p)
{
    int f = 0;
    static_assert(sizeof(p.format) == sizeof(f));
    std::memcpy(&f, &p.format, sizeof f);
    return f;
}

bool singleColour(int format)
{
    return format == SANE_FRAME_RED || format == SANE_FRAME_GREEN || format == SANE_FRAME_BLUE;
}

// Sample i of a line as 8 bits. Depth 1: a set bit is full intensity (a
// colour channel that is on); the grey 1-bit case never comes here.
std::uint8_t sample8(const std::uint8_t* line, int index, int depth)
{
    switch (depth) {
    case 1:
        // Bits run most significant first: sample 10 lies in byte 1 under mask 0x80 >> 2, that is
        // 0x20.
        return (line[index >> 3] & (0x80 >> (index & 7))) ? 255 : 0;
    case 8:
        return line[index];
    default: {
        std::uint16_t v;
        std::memcpy(&v, line + 2 * index, 2); // machine byte order
        // A 16-bit sample keeps its high byte: 0x1234 becomes 0x12.
        return static_cast<std::uint8_t>(v >> 8);
    }
    }
}

int pageDepth(const SANE_Parameters& p)
{
    // Grey 1-bit stays 1-bit, other grey depths become 8-bit, and every colour format gives a
    // 32-bit page.
    if (formatOf(p) == SANE_FRAME_GRAY)
        return p.depth == 1 ? 1 : 8;
    return 32;
}

} // namespace

bool SanePageAssembler::beginFrame(const SANE_Parameters& p)
{
    const bool knownFormat
        = formatOf(p) == SANE_FRAME_GRAY || formatOf(p) == SANE_FRAME_RGB || singleColour(formatOf(p));
    const bool knownDepth = p.depth == 1 || p.depth == 8 || p.depth == 16;
    if (!knownFormat || !knownDepth || p.pixels_per_line <= 0 || p.bytes_per_line <= 0)
        return false;
    const int channels = formatOf(p) == SANE_FRAME_RGB ? 3 : 1;
    // The fewest bytes one line can take, rounded up. 100 RGB pixels at 8 bits need (2400 + 7) / 8
    // = 300 bytes; 100 grey pixels at 1 bit need 13. A shorter bytes_per_line is refused.
    const long long needed = (static_cast<long long>(p.pixels_per_line) * channels * p.depth + 7) / 8;
    if (p.bytes_per_line < needed)
        return false;
    if (m_streaming) {
        // Returning true lets reading go on to the end of the data, while takePage, seeing
        // m_broken, returns no page.
        m_broken = true; // a one-frame page that goes on: not a page we can build
        return true;
    }
    const bool firstFrame = m_frameCount == 0;
    // Only here is the page size known in advance, so rows can go straight into the page without
    // buffering the frame.
    if (firstFrame && p.last_frame && !singleColour(formatOf(p)) && p.lines > 0) {
        m_page = imaging::PixHandle::createUnfilled(p.pixels_per_line, p.lines, pageDepth(p));
        m_streaming = true;
        // A failed allocation marks the page broken, and appendStreamed then drops all of its
        // data.
        m_broken = !m_page;
        m_streamParams = p;
        m_rowsDone = 0;
        m_partLine.clear();
        return true;
    }
    // Frame slots are reused across pages; a slot is added only when this page has more frames
    // than any page before it.
    if (m_frames.size() <= m_frameCount)
        m_frames.emplace_back();
    Frame& f = m_frames[m_frameCount++];
    f.params = p;
    f.data.clear();
    if (p.lines > 0)
        f.data.reserve(static_cast<std::size_t>(p.lines) * p.bytes_per_line);
    return true;
}

void SanePageAssembler::append(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    if (m_streaming) {
        appendStreamed(data, size);
        return;
    }
    // Data arriving before any frame has begun is dropped.
    if (m_frameCount > 0) {
        std::vector<std::uint8_t>& d = m_frames[m_frameCount - 1].data;
        d.insert(d.end(), data, data + size);
    }
}

void SanePageAssembler::appendStreamed(const std::uint8_t* data, std::size_t size)
{
    if (m_broken)
        return;
    const SANE_Parameters& p = m_streamParams;
    const std::size_t bpl = static_cast<std::size_t>(p.bytes_per_line);
    // Complete the line begun by the last chunk of data.
    if (!m_partLine.empty()) {
        // Fills the pending line up to bytes_per_line; a chunk too short to finish it leaves the
        // line pending.
        const std::size_t take = std::min(size, bpl - m_partLine.size());
        m_partLine.insert(m_partLine.end(), data, data + take);
        data += take;
        size -= take;
        if (m_partLine.size() < bpl)
            return;
        // Rows past the declared line count are consumed and discarded, here and in the loop
        // below.
        if (m_rowsDone < p.lines)
            putRow(m_page, p, m_partLine.data(), m_rowsDone++);
        m_partLine.clear();
    }
    while (size >= bpl) {
        if (m_rowsDone < p.lines)
            putRow(m_page, p, data, m_rowsDone++);
        data += bpl;
        size -= bpl;
    }
    m_partLine.assign(data, data + size);
}

bool SanePageAssembler::lastFrameBegun() const
{
    return m_streaming || (m_frameCount > 0 && m_frames[m_frameCount - 1].params.last_frame);
}

void SanePageAssembler::reset()
{
    for (std::size_t i = 0; i < m_frameCount; ++i)
        m_frames[i].data.clear(); // keeps the memory for the next page
    m_frameCount = 0;
    m_streaming = false;
    m_broken = false;
    m_page.reset();
    m_rowsDone = 0;
    m_partLine.clear();
}

int SanePageAssembler::lineCount(const Frame& frame) const
{
    // With bytes_per_line 300 and 900 bytes, three lines are available. A frame declaring 4 lines
    // yields -1, and one of unknown length (lines < 0) yields 3.
    const long long available = static_cast<long long>(frame.data.size()) / frame.params.bytes_per_line;
    if (frame.params.lines < 0)
        return static_cast<int>(available); // a trailing part line is dropped
    return available >= frame.params.lines ? frame.params.lines : -1;
}

void SanePageAssembler::putRow(
    imaging::PixHandle& page, const SANE_Parameters& p, const std::uint8_t* line, int y)
{
    // Grey 1-bit (most significant bit first, 1 = black, as on the page) and
    // 8-bit samples go in as they are; the rest through one 8-bit row.
    if (p.depth == 8 || (p.depth == 1 && formatOf(p) == SANE_FRAME_GRAY)) {
        page.setRow(y, line);
        return;
    }
    // 16-bit grey and all colour data come here and become one 8-bit sample per channel, using
    // m_row for the row.
    const int samples = p.pixels_per_line * (formatOf(p) == SANE_FRAME_RGB ? 3 : 1);
    m_row.resize(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        m_row[i] = sample8(line, i, p.depth);
    page.setRow(y, m_row.data());
}

imaging::PixHandle SanePageAssembler::takePage(int xdpi, int ydpi)
{
    imaging::PixHandle page;
    if (m_streaming) {
        // A streamed page is returned only when every declared row arrived; a short scan yields no
        // page.
        if (!m_broken && m_rowsDone == m_streamParams.lines)
            page = std::move(m_page);
    } else if (lastFrameBegun()) {
        const Frame& first = m_frames.front();
        // One buffered frame that is not a lone channel becomes the page. Otherwise there must be
        // exactly three single-channel frames of equal width, each with complete lines, and the
        // page gets the fewest lines among them.
        if (m_frameCount == 1 && !singleColour(formatOf(first.params))) {
            const int lines = lineCount(first);
            if (lines > 0)
                page = buildSingle(first, lines);
        } else {
            int lines = -1;
            bool ok = m_frameCount == 3;
            for (std::size_t i = 0; i < m_frameCount; ++i) {
                const Frame& f = m_frames[i];
                const int n = lineCount(f);
                ok = ok && singleColour(formatOf(f.params)) && n > 0
                    && f.params.pixels_per_line == first.params.pixels_per_line;
                lines = lines < 0 ? n : std::min(lines, n);
            }
            if (ok)
                page = buildThreePass(lines);
        }
    }
    if (page)
        page.setResolution(xdpi, ydpi);
    // Runs on every path, including when no page came out, so the next page starts empty.
    reset();
    return page;
}

imaging::PixHandle SanePageAssembler::buildSingle(const Frame& frame, int lines)
{
    imaging::PixHandle page
        = imaging::PixHandle::createUnfilled(frame.params.pixels_per_line, lines, pageDepth(frame.params));
    if (!page)
        return {};
    for (int y = 0; y < lines; ++y)
        putRow(page, frame.params,
            frame.data.data() + static_cast<std::size_t>(y) * frame.params.bytes_per_line, y);
    return page;
}

imaging::PixHandle SanePageAssembler::buildThreePass(int lines)
{
    const int w = m_frames.front().params.pixels_per_line;
    const Frame* byChannel[3] = { nullptr, nullptr, nullptr };
    for (std::size_t i = 0; i < m_frameCount; ++i) {
        const Frame& f = m_frames[i];
        // Any frame that is not red or green counts as blue; only single-channel frames reach this
        // point.
        const int c = formatOf(f.params) == SANE_FRAME_RED ? 0
            : formatOf(f.params) == SANE_FRAME_GREEN       ? 1
                                                           : 2;
        byChannel[c] = &f;
    }
    // Two frames of the same channel leave another slot empty, and then no page is made.
    if (!byChannel[0] || !byChannel[1] || !byChannel[2])
        return {};
    imaging::PixHandle page = imaging::PixHandle::createUnfilled(w, lines, 32);
    if (!page)
        return {};
    m_row.resize(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < lines; ++y) {
        for (int c = 0; c < 3; ++c) {
            const Frame& f = *byChannel[c];
            const std::uint8_t* line = f.data.data() + static_cast<std::size_t>(y) * f.params.bytes_per_line;
            for (int x = 0; x < w; ++x)
                m_row[3 * x + c] = sample8(line, x, f.params.depth);
        }
        page.setRow(y, m_row.data());
    }
    return page;
}

} // namespace scanner
