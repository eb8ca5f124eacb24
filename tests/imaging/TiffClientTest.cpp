// The memory stream libtiff writes pages into: what it puts in the data is
// what libtiff wrote and nothing else, also where libtiff seeks past the end
// before it writes.
#include "imaging/TiffClient.h"

#include "imaging/TiffPages.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tiffclient = imaging::tiffclient;

namespace {

// Bytes in [from, to) of data that are not zero.
int nonZeroIn(const QByteArray& data, qsizetype from, qsizetype to)
{
    int n = 0;
    for (qsizetype i = from; i < to; ++i)
        n += data[i] != 0 ? 1 : 0;
    return n;
}

// A page whose strip libtiff is told to write beyond the end of the data so
// far: the bytes in between are zeros, never what the array's memory held
// before (here: memory that held other data, as a reserved array's may).
TEST(TiffClient, AGapBeforeAWritePastTheEndHoldsZeros)
{
    tiffclient::MemStream m;
    m.out = QByteArray(4096, '\xAB');
    m.out.resize(0); // the memory stays, its bytes unchanged past the first
    tiffclient::TiffPtr t = tiffclient::openMem(m, "wl");
    ASSERT_TRUE(t);
    TIFF* tif = t.get();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 8);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4);
    // libtiff writes where it last sought: after the strip, the stream is
    // sought 64 bytes past the end of the data and written there through the
    // handle's own procedures, as libtiff does with data it places itself;
    // the directory then follows at the end.
    std::uint8_t rows[4] = { 0xF0, 0x0F, 0xF0, 0x0F };
    ASSERT_EQ(TIFFWriteRawStrip(tif, 0, rows, 4), 4);
    const qsizetype before = m.out.size();
    const toff_t to = toff_t(before + 64);
    ASSERT_EQ(TIFFGetSeekProc(tif)(TIFFClientdata(tif), to, SEEK_SET), to);
    const char mark[4] = { 'p', 'a', 'g', 'e' };
    ASSERT_EQ(TIFFGetWriteProc(tif)(TIFFClientdata(tif), const_cast<char*>(mark), 4), 4);
    ASSERT_TRUE(TIFFWriteDirectory(tif));
    t.reset();
    ASSERT_TRUE(m.errors.isEmpty()) << m.errors.toStdString();

    ASSERT_GE(m.out.size(), before + 68);
    EXPECT_EQ(nonZeroIn(m.out, before, before + 64), 0);
    EXPECT_EQ(m.out.mid(before + 64, 4), QByteArray("page"));
    EXPECT_EQ(imaging::tiffpages::count(m.out), 1) << "the page reads back";
}

} // namespace
