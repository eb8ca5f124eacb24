// The processing area and the merge on small literal grids: which pixels an
// operation in an area changes (the area cut at the page's edges), where a
// merged image lands, and what white, opacity and depth do to it.
#include "imaging/AreaOperations.h"

#include "imaging/ImagingError.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using imaging::ImageError;
using imaging::ImagingError;
using imaging::PixHandle;
using imaging::corrections::Area;
using imaging::corrections::MergeSettings;

namespace {

constexpr int kW = 8, kH = 6;

// A grid drawn row by row ("/" between rows), one character a pixel: for
// 8-bit grids '.' 200, '#' 10, 'w' 255, 'o' 105 (10 over 200 at half
// opacity); for 1-bit grids '.' white and '#' black.
std::uint32_t valueOf(char c, int depth)
{
    // In a 1-bit image a set bit is black, so '#' is 1 and any other character 0.
    if (depth == 1)
        return c == '#' ? 1 : 0;
    switch (c) {
    case '#':
        return 10;
    case 'w':
        return 255;
    case 'o':
        return 105;
    default:
        return 200;
    }
}

// Splits on '/'; the piece after the last slash is always added, so "ab/cd" gives two rows and a
// string with no slash gives one.
std::vector<std::string> rowsOf(const std::string& grid)
{
    std::vector<std::string> rows;
    size_t from = 0;
    for (size_t at; (at = grid.find('/', from)) != std::string::npos; from = at + 1)
        rows.push_back(grid.substr(from, at - from));
    rows.push_back(grid.substr(from));
    return rows;
}

PixHandle draw(const std::string& grid, int depth)
{
    const std::vector<std::string> rows = rowsOf(grid);
    // The width comes from the first row; every row is taken to be as long.
    PixHandle pix = PixHandle::create(int(rows.front().size()), int(rows.size()), depth);
    for (size_t y = 0; y < rows.size(); ++y) {
        // Sized one byte a character, enough for 8-bit rows and more than a 1-bit row needs.
        std::vector<std::uint8_t> bytes(rows[y].size(), 0);
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const std::uint32_t v = valueOf(rows[y][x], depth);
            // 1-bit pixels are packed eight to a byte, leftmost in the top bit: "#......." sets
            // bit 7 of byte 0, giving 0x80.
            if (depth == 1)
                bytes[x / 8] |= std::uint8_t(v << (7 - x % 8));
            else
                bytes[x] = std::uint8_t(v);
        }
        pix.setRow(int(y), bytes.data());
    }
    return pix;
}

// Every pixel of pix as the grid expects it; 'o' within one grey level.
void expectGrid(const PixHandle& pix, const std::string& grid, int depth)
{
    const std::vector<std::string> rows = rowsOf(grid);
    // Depth and size are asserted first, so a wrong shape stops before the pixel loop reads out of
    // range.
    ASSERT_EQ(pix.depth(), depth);
    ASSERT_EQ(pix.height(), int(rows.size()));
    ASSERT_EQ(pix.width(), int(rows.front().size()));
    for (int y = 0; y < pix.height(); ++y)
        for (int x = 0; x < pix.width(); ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            const int want = int(valueOf(c, depth)), got = int(pix.pixel(x, y));
            EXPECT_NEAR(got, want, c == 'o' ? 1 : 0) << "at " << x << "," << y;
        }
}

// An 8 by 6 page of grey 200, the background of most cases.
const std::string kPage = "......../......../......../......../......../........";

// ---- An operation in an area -------------------------------------------------

struct AreaCase {
    const char* what;
    // Area holds x, y, width and height, as the rows show; nullopt means the whole page.
    std::optional<Area> area;
    std::string expected; // "": the area is refused
};

class OperationInArea : public ::testing::TestWithParam<AreaCase> { };

// The worker paints what it is given white; the page keeps its resolution.
TEST_P(OperationInArea, ChangesOnlyThePartOfThePageInside)
{
    const AreaCase& c = GetParam();
    PixHandle page = draw(kPage, 8);
    page.setResolution(300, 300);
    auto white = [](const PixHandle& part) { return PixHandle::create(part.width(), part.height(), 8); };
    if (c.expected.empty()) {
        try {
            // The last argument names the operation and prefixes the error text, as "Op: ...".
            imaging::corrections::applyInArea(page, c.area, white, "Op");
            FAIL() << "the area was taken";
        } catch (const ImagingError& e) {
            // A refused area throws ImagingError with code BadArgument instead of returning a
            // page.
            EXPECT_EQ(e.code(), ImageError::BadArgument);
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Op: "))) << e.text().toStdString();
        }
        return;
    }
    const PixHandle out = imaging::corrections::applyInArea(page, c.area, white, "Op");
    expectGrid(out, c.expected, 8);
    EXPECT_EQ(out.xResolution(), 300);
    expectGrid(page, kPage, 8); // the source stays as it was
}

// An area is cut to the page: {6, 4, 5, 5} covers columns 6 to 10 and rows 4 to 8, of which only
// columns 6 and 7 and rows 4 and 5 exist. An area left with no pixels on the page, such as one
// starting at x 8 on an 8-wide page or one of zero width, is refused.
INSTANTIATE_TEST_SUITE_P(Areas, OperationInArea,
    ::testing::Values(AreaCase { "no area is the whole page", std::nullopt,
                          "wwwwwwww/wwwwwwww/wwwwwwww/wwwwwwww/wwwwwwww/wwwwwwww" },
        AreaCase { "area inside the page", Area { 2, 1, 3, 2 },
            "......../..www.../..www.../......../......../........" },
        AreaCase { "area over the right and bottom edges", Area { 6, 4, 5, 5 },
            "......../......../......../......../......ww/......ww" },
        AreaCase { "area over the left and top edges", Area { -2, -1, 4, 3 },
            "ww....../ww....../......../......../......../........" },
        AreaCase { "area beside the page", Area { 8, 0, 3, 3 }, "" },
        AreaCase { "area above the page", Area { 0, -4, 3, 4 }, "" },
        AreaCase { "area of no width", Area { 1, 1, 0, 3 }, "" }),
    testenv::rowsNamedBy(&AreaCase::what));

// A worker that gives a deeper image makes the whole page that deep: a
// 1-bit page becomes colour, its white and black kept outside the area.
TEST(OperationInArea, OfADeeperWorkerDeepensThePage)
{
    // An 8 by 3 1-bit page, black only at its top left.
    const PixHandle page = draw("#......./......../........", 1);
    auto red = [](const PixHandle& part) {
        PixHandle out = PixHandle::create(part.width(), part.height(), 32);
        // Three bytes a pixel with the first 255, read back as 0xFF0000 once laid into the 32-bit
        // image.
        std::vector<std::uint8_t> reds(size_t(part.width()) * 3, 0);
        for (size_t i = 0; i < reds.size(); i += 3)
            reds[i] = 255;
        for (int y = 0; y < part.height(); ++y)
            out.setRow(y, reds.data());
        return out;
    };
    // Area {2, 1, 2, 1} is columns 2 and 3 of row 1; outside it the 1-bit black and white become
    // 0x000000 and 0xFFFFFF.
    const PixHandle out = imaging::corrections::applyInArea(page, Area { 2, 1, 2, 1 }, red, "Op");
    ASSERT_EQ(out.depth(), 32);
    EXPECT_EQ(out.pixel(0, 0), 0x000000u);
    EXPECT_EQ(out.pixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(out.pixel(2, 1), 0xFF0000u);
    EXPECT_EQ(out.pixel(3, 1), 0xFF0000u);
    EXPECT_EQ(out.pixel(4, 1), 0xFFFFFFu);
}

// ---- The merge ------------------------------------------------------------------

struct MergeCase {
    const char* what;
    int pageDepth;
    std::string page;
    int pixDepth;
    std::string pix;
    // The rectangle the image is laid into; the image starts at its top left and is cut at the
    // area and at the page.
    Area area;
    // The rows set three fields: 3 first stretches the image over the area while 0 keeps its size;
    // true second leaves white out; the third is the opacity, where 50 blends and both 0 and 100
    // lay the image fully.
    MergeSettings settings;
    std::string expected; // "": the merge is refused
};

class Merge : public ::testing::TestWithParam<MergeCase> { };

TEST_P(Merge, LaysTheImageIntoTheArea)
{
    const MergeCase& c = GetParam();
    const PixHandle page = draw(c.page, c.pageDepth);
    if (c.expected.empty()) {
        try {
            imaging::corrections::merge(page, draw(c.pix, c.pixDepth), c.area, c.settings);
            FAIL() << "the merge was made";
        } catch (const ImagingError& e) {
            EXPECT_EQ(e.code(), ImageError::BadArgument);
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Merge: "))) << e.text().toStdString();
        }
        return;
    }
    const PixHandle out = imaging::corrections::merge(page, draw(c.pix, c.pixDepth), c.area, c.settings);
    // The result keeps the page's depth, even when an 8-bit image is merged onto a 1-bit page.
    expectGrid(out, c.expected, c.pageDepth);
    expectGrid(page, c.page, c.pageDepth);
}

// Worked blend: 10 laid at 50 over 200 gives (10 + 200) / 2 = 105, the 'o' in the expected grid.
// Stretched, "##/##" fills all of area {1, 1, 4, 3}, four columns by three rows, while unstretched
// it covers only its own two by two.
INSTANTIATE_TEST_SUITE_P(Images, Merge,
    ::testing::Values(
        MergeCase { "at the area's top left cut at the area", 8, kPage, 8, "####/####/####/####",
            Area { 2, 1, 3, 2 }, MergeSettings {}, "......../..###.../..###.../......../......../........" },
        MergeCase { "cut at the page's edges", 8, kPage, 8, "####/####/####/####", Area { 6, 4, 4, 4 },
            MergeSettings {}, "......../......../......../......../......##/......##" },
        MergeCase { "smaller than its area keeps its size", 8, kPage, 8, "##/##", Area { 1, 1, 4, 3 },
            MergeSettings {}, "......../.##...../.##...../......../......../........" },
        MergeCase { "stretched over the area", 8, kPage, 8, "##/##", Area { 1, 1, 4, 3 },
            MergeSettings { 3, false, 0 }, "......../.####.../.####.../.####.../......../........" },
        MergeCase { "white left out where white is transparent", 8, kPage, 8, "ww##/ww##/ww##",
            Area { 0, 0, 4, 3 }, MergeSettings { 0, true, 0 },
            "..##..../..##..../..##..../......../......../........" },
        MergeCase { "white laid over when it is not", 8, kPage, 8, "ww##/ww##/ww##", Area { 0, 0, 4, 3 },
            MergeSettings {}, "ww##..../ww##..../ww##..../......../......../........" },
        MergeCase { "half opacity blends", 8, kPage, 8, "##/##", Area { 3, 2, 2, 2 },
            MergeSettings { 0, false, 50 }, "......../......../...oo.../...oo.../......../........" },
        MergeCase { "opacity of 100 is opaque", 8, kPage, 8, "##/##", Area { 3, 2, 2, 2 },
            MergeSettings { 0, false, 100 }, "......../......../...##.../...##.../......../........" },
        MergeCase { "on a 1-bit page only black is laid over", 1, "##....../##....../......../........", 1,
            "...#/..../#...", Area { 0, 0, 4, 3 }, MergeSettings { 0, true, 0 },
            "##.#..../##....../#......./........" },
        MergeCase { "a grey image on a 1-bit page keeps the page 1-bit", 1,
            "......../......../......../........", 8, "##/##", Area { 2, 1, 2, 2 }, MergeSettings {},
            "......../..##..../..##..../........" },
        MergeCase {
            "area of no size is refused", 8, kPage, 8, "##/##", Area { 1, 1, 0, 2 }, MergeSettings {}, "" }),
    testenv::rowsNamedBy(&MergeCase::what));

} // namespace
