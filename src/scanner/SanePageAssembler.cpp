#include "scanner/SanePageAssembler.h"

#include <algorithm>
#include <cstring>

namespace scanner {

namespace {

bool singleColour(SANE_Frame f)
{
    return f == SANE_FRAME_RED || f == SANE_FRAME_GREEN || f == SANE_FRAME_BLUE;
}

// Sample i of a line as 8 bits. Depth 1: a set bit is full intensity (a
// colour channel that is on); the grey 1-bit case never comes here.
std::uint8_t sample8(const std::uint8_t* line, int i, int depth)
{
    switch (depth) {
    case 1:
        return (line[i >> 3] & (0x80 >> (i & 7))) ? 255 : 0;
    case 8:
        return line[i];
    default: {
        std::uint16_t v;
        std::memcpy(&v, line + 2 * i, 2); // machine byte order
        return static_cast<std::uint8_t>(v >> 8);
    }
    }
}

} // namespace

bool SanePageAssembler::beginFrame(const SANE_Parameters& p)
{
    const bool knownFormat
        = p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB || singleColour(p.format);
    const bool knownDepth = p.depth == 1 || p.depth == 8 || p.depth == 16;
    if (!knownFormat || !knownDepth || p.pixels_per_line <= 0 || p.bytes_per_line <= 0)
        return false;
    const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
    const long long needed = (static_cast<long long>(p.pixels_per_line) * channels * p.depth + 7) / 8;
    if (p.bytes_per_line < needed)
        return false;
    Frame f;
    f.params = p;
    if (p.lines > 0)
        f.data.reserve(static_cast<std::size_t>(p.lines) * p.bytes_per_line);
    m_frames.push_back(std::move(f));
    return true;
}

void SanePageAssembler::append(const std::uint8_t* data, std::size_t size)
{
    if (!m_frames.empty() && size > 0)
        m_frames.back().data.insert(m_frames.back().data.end(), data, data + size);
}

bool SanePageAssembler::lastFrameBegun() const
{
    return !m_frames.empty() && m_frames.back().params.last_frame;
}

void SanePageAssembler::reset()
{
    m_frames.clear();
}

int SanePageAssembler::lineCount(const Frame& f) const
{
    const long long available = static_cast<long long>(f.data.size()) / f.params.bytes_per_line;
    if (f.params.lines < 0)
        return static_cast<int>(available); // a trailing part line is dropped
    return available >= f.params.lines ? f.params.lines : -1;
}

imaging::PixHandle SanePageAssembler::takePage(int xdpi, int ydpi)
{
    imaging::PixHandle page;
    if (!m_frames.empty() && lastFrameBegun()) {
        const Frame& first = m_frames.front();
        if (m_frames.size() == 1 && !singleColour(first.params.format)) {
            const int lines = lineCount(first);
            if (lines > 0)
                page = buildSingle(first, lines);
        } else {
            int lines = -1;
            bool ok = m_frames.size() == 3;
            for (const Frame& f : m_frames) {
                const int n = lineCount(f);
                ok = ok && singleColour(f.params.format) && n > 0
                    && f.params.pixels_per_line == first.params.pixels_per_line;
                lines = lines < 0 ? n : std::min(lines, n);
            }
            if (ok)
                page = buildThreePass(lines);
        }
    }
    if (page)
        page.setResolution(xdpi, ydpi);
    reset();
    return page;
}

imaging::PixHandle SanePageAssembler::buildSingle(const Frame& f, int lines) const
{
    const SANE_Parameters& p = f.params;
    const int w = p.pixels_per_line;
    const bool grey = p.format == SANE_FRAME_GRAY;
    imaging::PixHandle page = imaging::PixHandle::create(w, lines, grey ? (p.depth == 1 ? 1 : 8) : 32);
    if (!page)
        return {};
    if (grey && p.depth == 1) {
        // SANE and the page agree: most significant bit first, 1 = black.
        for (int y = 0; y < lines; ++y)
            page.setRow(y, f.data.data() + static_cast<std::size_t>(y) * p.bytes_per_line);
        return page;
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * (grey ? 1 : 3));
    const int samples = grey ? w : 3 * w;
    for (int y = 0; y < lines; ++y) {
        const std::uint8_t* line = f.data.data() + static_cast<std::size_t>(y) * p.bytes_per_line;
        if (p.depth == 8) {
            std::memcpy(row.data(), line, row.size());
        } else {
            for (int i = 0; i < samples; ++i)
                row[i] = sample8(line, i, p.depth);
        }
        page.setRow(y, row.data());
    }
    return page;
}

imaging::PixHandle SanePageAssembler::buildThreePass(int lines) const
{
    const int w = m_frames.front().params.pixels_per_line;
    imaging::PixHandle page = imaging::PixHandle::create(w, lines, 32);
    if (!page)
        return {};
    const Frame* byChannel[3] = { nullptr, nullptr, nullptr };
    for (const Frame& f : m_frames) {
        const int c = f.params.format == SANE_FRAME_RED ? 0 : f.params.format == SANE_FRAME_GREEN ? 1 : 2;
        byChannel[c] = &f;
    }
    if (!byChannel[0] || !byChannel[1] || !byChannel[2])
        return {};
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < lines; ++y) {
        for (int c = 0; c < 3; ++c) {
            const Frame& f = *byChannel[c];
            const std::uint8_t* line = f.data.data() + static_cast<std::size_t>(y) * f.params.bytes_per_line;
            for (int x = 0; x < w; ++x)
                row[3 * x + c] = sample8(line, x, f.params.depth);
        }
        page.setRow(y, row.data());
    }
    return page;
}

} // namespace scanner
