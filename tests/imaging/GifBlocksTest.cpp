// The blocks of a GIF walked without decoding: where each image's data ends,
// and the first image alone for the decoder.
#include "imaging/GifBlocks.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace gifblocks = imaging::gifblocks;

namespace {

void le16(QByteArray& out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

// Header and logical screen; a global table of 2 colours when table is set.
QByteArray header(int w, int h, bool table)
{
    QByteArray out("GIF89a");
    le16(out, w);
    le16(out, h);
    out.append(char(table ? 0x80 : 0x00)); // packed: table flag, size 2^(0+1)
    out.append('\0'); // background
    out.append('\0'); // aspect
    if (table)
        out.append(QByteArray::fromHex("000000ffffff"));
    return out;
}

// An image descriptor at (x, y) of w x h, with a local table of 2 colours
// when table is set, then the LZW code size and the given data sub-blocks.
QByteArray image(int x, int y, int w, int h, bool table, const std::vector<QByteArray>& blocks)
{
    QByteArray out(1, ',');
    le16(out, x);
    le16(out, y);
    le16(out, w);
    le16(out, h);
    out.append(char(table ? 0x80 : 0x00));
    if (table)
        out.append(QByteArray::fromHex("ff000000ff00"));
    out.append('\x02');
    for (const QByteArray& b : blocks) {
        out.append(char(b.size()));
        out.append(b);
    }
    out.append('\0');
    return out;
}

// A graphic control extension: its label, one block of 4, the end.
QByteArray extension()
{
    return QByteArray::fromHex("21f90401000000"
                               "00");
}

struct LayoutCase {
    const char* name;
    QByteArray gif;
    qint64 screenWidth, screenHeight;
    std::vector<std::vector<qint64>> images; // left, top, width, height, end
};

class GifLayout : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(GifLayout, NamesEveryImageAndWhereItsDataEnds)
{
    const LayoutCase& c = GetParam();
    const std::optional<gifblocks::Layout> layout = gifblocks::layoutOf(c.gif);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->screenWidth, c.screenWidth);
    EXPECT_EQ(layout->screenHeight, c.screenHeight);
    std::vector<std::vector<qint64>> images;
    for (const gifblocks::Image& i : layout->images)
        images.push_back({ i.left, i.top, i.width, i.height, qint64(i.end) });
    EXPECT_EQ(images, c.images);
}

// Sizes: header 13, global table 6, descriptor 10, local table 6, code size
// 1, each sub-block its length byte and its bytes, the end block 1.
INSTANTIATE_TEST_SUITE_P(Files, GifLayout,
    ::testing::Values(LayoutCase { "OneImageWithAGlobalTable",
                          header(2, 1, true) + image(0, 0, 2, 1, false, { "\x84\x51" }) + ";", 2, 1,
                          { { 0, 0, 2, 1, 19 + 10 + 1 + 3 + 1 } } },
        LayoutCase { "AnExtensionBeforeTheImage",
            header(4, 3, false) + extension() + image(1, 2, 3, 1, false, { "ab" }) + ";", 4, 3,
            { { 1, 2, 3, 1, 13 + 8 + 10 + 1 + 3 + 1 } } },
        LayoutCase { "TwoImagesTheSecondWithALocalTable",
            header(300, 200, true) + image(0, 0, 300, 200, false, { "abc", "de" })
                + image(5, 6, 7, 8, true, { "f" }) + ";",
            300, 200,
            { { 0, 0, 300, 200, 19 + 10 + 1 + 4 + 3 + 1 }, { 5, 6, 7, 8, 38 + 10 + 6 + 1 + 2 + 1 } } },
        LayoutCase { "NoImageAtAll", header(9, 9, false) + ";", 9, 9, {} },
        LayoutCase { "AnImageCutShortEndsPastTheData",
            header(2, 1, false) + image(0, 0, 2, 1, false, { "abcdef" }).left(16), 2, 1,
            { { 0, 0, 2, 1, 13 + 10 + 1 + 7 + 1 } } }),
    testenv::rowsNamedBy(&LayoutCase::name));

TEST(GifLayout, DataTooShortForTheHeaderHasNone)
{
    EXPECT_FALSE(gifblocks::layoutOf(QByteArray("GIF89a\x01\x00\x01\x00", 10)));
    EXPECT_FALSE(gifblocks::layoutOf(QByteArray()));
}

TEST(GifFirstImage, IsTheDataUpToItsEndThenTheTrailer)
{
    const QByteArray first = header(2, 1, true) + image(0, 0, 2, 1, false, { "\x84\x51" });
    const QByteArray more = image(0, 0, 2, 1, false, { "\x84\x51" }) + image(0, 0, 2, 1, true, { "xy" });
    EXPECT_EQ(gifblocks::firstImageOnly(first + more + ";"), first + ";");
    EXPECT_EQ(gifblocks::firstImageOnly(first + ";"), first + ";");
}

TEST(GifFirstImage, DataWithoutAWholeImageIsGivenAsItStands)
{
    const QByteArray none = header(9, 9, false) + ";";
    EXPECT_EQ(gifblocks::firstImageOnly(none), none);
    const QByteArray cut = header(2, 1, false) + image(0, 0, 2, 1, false, { "abcdef" }).left(16);
    EXPECT_EQ(gifblocks::firstImageOnly(cut), cut);
    const QByteArray tiny("GIF8", 4);
    EXPECT_EQ(gifblocks::firstImageOnly(tiny), tiny);
}

} // namespace
