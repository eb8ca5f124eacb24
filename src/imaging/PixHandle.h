#pragma once
// The one owning handle for a page image (Leptonica's PIX). Move-only: reading
// a handle lends it (get()), assigning one hands it over (move), copy() makes
// a new image. Layers outside imaging/ see only this header, never Leptonica's.
#include <cstdint>
#include <memory>

struct Pix; // Leptonica's PIX

namespace imaging {

class PixHandle {
public:
    PixHandle() = default;
    // Takes over p (may be null).
    static PixHandle adopt(Pix* p);
    // A new white image of the given depth (1, 8 or 32 bits per pixel);
    // null when the size is not positive or memory runs out.
    static PixHandle create(int width, int height, int depth);
    // As create(), without painting it white (only each line's padding is
    // cleared): for callers that fill every row with setRow().
    static PixHandle createUnfilled(int width, int height, int depth);

    PixHandle(PixHandle&&) noexcept = default;
    PixHandle& operator=(PixHandle&&) noexcept = default;
    PixHandle(const PixHandle&) = delete;
    PixHandle& operator=(const PixHandle&) = delete;

    Pix* get() const { return m_pix.get(); }
    Pix* release() { return m_pix.release(); }
    void reset(Pix* p = nullptr) { m_pix.reset(p); }
    explicit operator bool() const { return m_pix != nullptr; }
    PixHandle copy() const;

    int width() const;
    int height() const;
    // Leptonica's depth (32 for RGB); 0 for a null image.
    int depth() const;
    int xResolution() const;
    int yResolution() const;
    void setResolution(int xdpi, int ydpi);

    // Fills row y from bytes in reading order: for depth 1 and 8, packed as
    // the row appears left to right (depth 1: most significant bit first,
    // 1 = black); for depth 32, three bytes R, G, B per pixel.
    void setRow(int y, const std::uint8_t* bytes);
    // The pixel at (x, y): depth 1 gives 0 or 1 (1 = black), depth 8 the grey
    // value, depth 32 0xRRGGBB; 0 outside the image.
    std::uint32_t pixel(int x, int y) const;

private:
    struct Deleter {
        void operator()(Pix* p) const;
    };
    std::unique_ptr<Pix, Deleter> m_pix;
};

} // namespace imaging
