/*
 * Tests the image routines behind scanning and export: saving a page with codes chosen from its
 * depth, the target's extension and the compression and ratio settings, appending pages into one
 * multi-page TIFF or PDF that finishMultiPageFile closes, blank-page detection on drawn back
 * sides, merging two pages, splitting one page into pieces, and importing an image file as a batch
 * document. Pages are drawn on a Canvas and handed to an ImageControl. The routines change that
 * control in place, and the tests read its save codes back. Failures are checked through the day's
 * log and the files left on disk, with file-system faults injected so that a chosen write, rename
 * or removal fails.
 */
#include "store/mdlImageProcess.h"

#include "store/DocumentHelper.h"

#include "StoreTestDocument.h"
#include "imaging/TestPages.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/ImmutableFolder.h"
#include "support/LogText.h"
#include "support/PdfPages.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <tiffio.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using imaging::ImageControl;
using imaging::PixHandle;
using storetest::ImportTest;
using storetest::markedPage;
using storetest::writeImageFile;
using testpages::Canvas;
using testpages::darkPixels;

namespace {

// Everything written to the day's log so far.
using testenv::logText;

// A small test page of the given depth: by default a 60 × 40 canvas, in colour only for depth 32,
// with one dark 10-pixel square so that a save has ink to compress.
PixHandle page(int depth, int w = 60, int h = 40)
{
    Canvas c(w, h, depth == 32);
    c.box(5, 5, 10, 10);
    return c.toPix(depth);
}

// ---- Save codes ------------------------------------------------------------------

struct CodeCase {
    const char* name;
    int depth;
    // compress is passed to SaveImageEx2. type and compression are the codes the control must hold
    // after the save.
    bool compress;
    int type, compression;
};

class SaveImageEx2Codes : public ::testing::TestWithParam<CodeCase> { };

TEST_P(SaveImageEx2Codes, SetTheCodesOfThePageFileRule)
{
    testenv::TestEnv env;
    const CodeCase c = GetParam();
    ImageControl img;
    // SaveImageEx2 picks the codes from the image's depth and the compress flag, writes the file,
    // and leaves the page in the control.
    img.assignHandle(page(c.depth));
    ASSERT_TRUE(mdlImageProcess::SaveImageEx2(img, env.path(QStringLiteral("B/p.tif")), c.compress, false));
    EXPECT_EQ(img.saveFileType(), c.type);
    EXPECT_EQ(img.saveCompression(), c.compression);
    EXPECT_TRUE(img.hasImage()) << "the image stays in the control";
    ImageControl back;
    // Loading the saved file into a second control shows that it was written readable.
    back.load(img.saveFileName());
    EXPECT_EQ(back.lastError(), 0);
}

// The rows give one code pair per kind of save: 1-bit compressed gives 15 and 3, 8 and 32 bits
// compressed give 18 and 6, and plain saves give 4 and 0 at either depth.
INSTANTIATE_TEST_SUITE_P(Pages, SaveImageEx2Codes,
    ::testing::Values(CodeCase { "Bitonal", 1, true, 15, 3 }, CodeCase { "Grey", 8, true, 18, 6 },
        CodeCase { "Colour", 32, true, 18, 6 }, CodeCase { "BitonalPlain", 1, false, 4, 0 },
        CodeCase { "ColourPlain", 32, false, 4, 0 }),
    testenv::rowsNamedBy(&CodeCase::name));

TEST(SaveImageEx2, EmptyTargetIsLoggedAndFails)
{
    testenv::TestEnv env;
    ImageControl img;
    img.assignHandle(page(1));
    // An empty path is refused before anything is written.
    EXPECT_FALSE(mdlImageProcess::SaveImageEx2(img, QString(), true, false));
    EXPECT_TRUE(
        logText(env).contains(QStringLiteral("mdlImageProcess-SaveImageEx2-Img.SaveFileName的路径为空")));
}

TEST(SaveImageEx2, FailedWriteIsLoggedAndKeepsTheOldFile)
{
    testenv::TestEnv env;
    const QString path = env.path(QStringLiteral("p.tif"));
    ImageControl img;
    img.assignHandle(page(1));
    // The saves here go through SaveImageEx, yet its log lines carry the SaveImageEx2 prefix
    // checked below.
    ASSERT_TRUE(mdlImageProcess::SaveImageEx(img, path, true, false));
    const QByteArray before = testenv::readBytes(path);
    img.assignHandle(page(8));
    // Only the next write fails, so the second save goes wrong after the first page file exists,
    // and the old bytes must stay as they were.
    platform::fs::injectFault(platform::fs::Op::Write);
    EXPECT_FALSE(mdlImageProcess::SaveImageEx(img, path, true, false));
    EXPECT_EQ(testenv::readBytes(path), before);
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-SaveImageEx2-")));
}

// Root ignores access rights: the mode bits decide. A protected page is
// never replaced, and a page saved over keeps its mode.
TEST(SaveImageEx2, APageWithoutItsOwnersWriteBitIsNeverReplaced)
{
    testenv::TestEnv env;
    const QString path = env.path(QStringLiteral("P1.tif"));
    ImageControl img;
    img.assignHandle(page(1));
    ASSERT_TRUE(mdlImageProcess::SaveImageEx(img, path, true, false));
    const QByteArray before = testenv::readBytes(path);
    // Reads the permission bits only, masking off the file-type bits of st_mode.
    const auto modeOf = [&]() {
        struct stat st { };
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    // Mode 0444 takes the owner's write bit away, and the save must then fail even for a process
    // running as root.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    img.assignHandle(page(8));
    EXPECT_FALSE(mdlImageProcess::SaveImageEx(img, path, true, false));
    EXPECT_EQ(testenv::readBytes(path), before);
    EXPECT_EQ(modeOf(), 0444u);
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-SaveImageEx2-")));
    // Only the page itself is in the folder, hidden files included, so a failed save leaves no
    // temporary file beside it.
    EXPECT_EQ(QDir(env.appFolder()).entryList(QDir::Files | QDir::Hidden), QStringList({ "P1.tif" }));

    // Once the owner may write again, the same save succeeds and the file keeps mode 0640 instead
    // of getting a mode of its own.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_TRUE(mdlImageProcess::SaveImageEx(img, path, true, false));
    EXPECT_NE(testenv::readBytes(path), before);
    EXPECT_EQ(modeOf(), 0640u);
}

struct TargetCase {
    const char* name;
    int depth;
    const char* target;
    // ratios is passed to SaveImage. factorsSet and factor are the JPEG luminance and chrominance
    // factors the work control must then hold.
    int ratios;
    int type;
    bool factorsSet;
    int factor;
};

class SaveImageTargets : public ::testing::TestWithParam<TargetCase> { };

TEST_P(SaveImageTargets, CodesFollowDepthExtensionAndRatios)
{
    testenv::TestEnv env;
    const TargetCase c = GetParam();
    const QString source = env.path(QStringLiteral("src.tif"));
    ImageControl img;
    img.assignHandle(page(c.depth));
    // The source is first saved as a compressed TIFF, so SaveImage always reads a file it can
    // decode.
    ASSERT_TRUE(mdlImageProcess::SaveImageEx(img, source, true, false));
    ImageControl work;
    const QString target = env.path(QString::fromUtf8(c.target));
    // SaveImage reads the source into the work control and saves it to the target, choosing the
    // codes itself from depth, extension and ratios.
    ASSERT_TRUE(mdlImageProcess::SaveImage(work, source, 1, target, true, c.ratios, false));
    EXPECT_EQ(work.saveFileType(), c.type);
    EXPECT_EQ(work.jpegFactorsSet(), c.factorsSet);
    if (c.factorsSet) {
        EXPECT_EQ(work.jpegLuminanceFactor(), c.factor);
        EXPECT_EQ(work.jpegChrominanceFactor(), c.factor);
    }
    EXPECT_FALSE(work.hasImage()) << "the work image is left empty";
    const QByteArray data = testenv::readBytes(target);
    // Type 8 files must begin with the JPEG start-of-image marker. Every other type here is
    // written as a little-endian TIFF.
    if (c.type == 8)
        EXPECT_TRUE(data.startsWith("\xFF\xD8"));
    else
        EXPECT_TRUE(data.startsWith("II"));
}

// The extension is matched without regard to case, and among these rows only a .jpg target gives
// type 8: a .jpeg target is written as a TIFF of type 18. The JPEG factors are set only when
// ratios is non-zero, at 20 per step, so ratio 1 gives 20 and ratio 2 gives 40. A bitonal page
// saved to .jpg is still type 8.
INSTANTIATE_TEST_SUITE_P(Targets, SaveImageTargets,
    ::testing::Values(TargetCase { "ColourJpgCapitals", 32, "out/A.JPG", 0, 8, false, 0 },
        TargetCase { "ColourJpeg", 32, "out/a.jpeg", 0, 18, false, 0 },
        TargetCase { "ColourRatio1", 32, "out/a.jpg", 1, 8, true, 20 },
        TargetCase { "ColourRatio2", 32, "out/a.jpg", 2, 8, true, 40 },
        TargetCase { "BitonalTif", 1, "out/a.tif", 2, 15, false, 0 },
        TargetCase { "BitonalJpgIsJfif", 1, "out/a.jpg", 0, 8, false, 0 }),
    testenv::rowsNamedBy(&TargetCase::name));

TEST(SaveImage, EmptyTargetOverwritesTheSource)
{
    testenv::TestEnv env;
    const QString source = env.path(QStringLiteral("src.tif"));
    ImageControl img;
    img.assignHandle(page(8));
    ASSERT_TRUE(mdlImageProcess::SaveImageEx(img, source, true, false));
    ImageControl work;
    // With an empty target the page goes back to the source path. Compression off gives type 4, as
    // in the plain save codes.
    ASSERT_TRUE(mdlImageProcess::SaveImage(work, source, 1, QString(), false, 0, false));
    EXPECT_EQ(work.saveFileName(), source);
    EXPECT_EQ(work.saveFileType(), 4);
}

TEST(SaveImage, MissingSourceFailsLogsAndLeavesTheWorkImageClean)
{
    testenv::TestEnv env;
    ImageControl work;
    // Append is set first, so the test can check that a failed call clears it.
    work.setAppend(true);
    EXPECT_FALSE(mdlImageProcess::SaveImage(
        work, env.path(QStringLiteral("none.tif")), 1, env.path(QStringLiteral("t.tif")), true, 0, false));
    EXPECT_FALSE(work.append());
    EXPECT_FALSE(work.hasImage());
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("t.tif"))));
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-SaveImage-")));
    // The log records the control's error number, 1 here for a source that does not exist.
    EXPECT_TRUE(logText(env).contains(QStringLiteral(" ImgControl.ImagError =1")));
}

struct ExportCase {
    const char* name;
    bool pdf;
    bool compress;
};

class ExportOneFile : public ::testing::TestWithParam<ExportCase> { };

TEST_P(ExportOneFile, AppendingPagesBuildsOneMultiPageFile)
{
    testenv::TestEnv env;
    const ExportCase c = GetParam();
    QStringList sources;
    // Pages of 1, 8 and 32 bits with widths 60, 70 and 80, so the order of the pages in the result
    // can be read from their widths.
    const int depths[] = { 1, 8, 32 };
    for (int k = 0; k < 3; ++k) {
        ImageControl img;
        img.assignHandle(page(depths[k], 60 + 10 * k));
        sources << env.path(QStringLiteral("doc/%1.tif").arg(k));
        ASSERT_TRUE(mdlImageProcess::SaveImageEx(img, sources.back(), true, false));
    }
    const QString target = env.path(c.pdf ? QStringLiteral("out/D.pdf") : QStringLiteral("out/D.tif"));
    ImageControl work;
    for (int k = 0; k < 3; ++k) {
        // The first call starts the target, and each later call, with the last flag set, adds a
        // page to it. The file is not complete until finishMultiPageFile.
        const bool ok = c.pdf ? mdlImageProcess::SavePDF(work, sources[k], 1, target, c.compress, 1, k > 0)
                              : mdlImageProcess::SaveImage(work, sources[k], 1, target, c.compress, 1, k > 0);
        ASSERT_TRUE(ok) << k;
        if (c.pdf) {
            // PDF saves use type 40 whatever the compress flag, and an uncompressed PDF records
            // compression 0.
            EXPECT_EQ(work.saveFileType(), 40);
        }
        if (c.pdf && !c.compress) {
            EXPECT_EQ(work.savePdfCompression(), 0);
        }
    }
    // Closes the pending multi-page target. The page count is checked only after this call.
    ASSERT_TRUE(mdlImageProcess::finishMultiPageFile(target));
    if (c.pdf) {
        EXPECT_EQ(testenv::pdfPageCount(target), 3);
        return;
    }
    ImageControl a, b;
    // TifPagesCount takes two work controls and counts the pages in the finished file: three, one
    // per appended source.
    EXPECT_EQ(mdlImageProcess::TifPagesCount(a, b, target), 3);
    for (int k = 1; k <= 3; ++k) {
        // The page number is set before each load so that load reads that page; widths 60, 70 and
        // 80 in turn show that file order matches call order.
        a.setPageNumber(k);
        a.load(target);
        EXPECT_EQ(a.width(), 60 + 10 * (k - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ExportOneFile,
    ::testing::Values(ExportCase { "Tiff", false, true }, ExportCase { "TiffPlain", false, false },
        ExportCase { "Pdf", true, true }, ExportCase { "PdfPlain", true, false }),
    testenv::rowsNamedBy(&ExportCase::name));

TEST(finishMultiPageFile, NothingPendingIsLogged)
{
    testenv::TestEnv env;
    // With no multi-page file started there is nothing to close, so the call fails and logs.
    EXPECT_FALSE(mdlImageProcess::finishMultiPageFile(env.path(QStringLiteral("x.pdf"))));
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-FinishMultiPageFile-")));
}

// ---- Blank page ----------------------------------------------------------------------

TEST(IsBlankPage, WhitePageIsBlankTextPageIsNot)
{
    testenv::TestEnv env;
    for (int depth : { 1, 8, 32 }) {
        // An A4 page at 300 dpi, grey 240 all over, with a single 3-pixel speck.
        Canvas white(2480, 3508, depth == 32, 240);
        white.box(1000, 1000, 3, 3);
        ImageControl img;
        img.assignHandle(white.toPix(depth));
        EXPECT_TRUE(mdlImageProcess::IsBlankPage(img)) << depth;
        // IsBlankPage changes the control: afterwards it holds a 1-bit image 300 pixels narrower
        // than the 2480-pixel page, whatever depth went in.
        EXPECT_EQ(img.width(), 2180);
        EXPECT_EQ(img.bitsPerPixel(), 1);
        Canvas text(2480, 3508, depth == 32);
        testpages::drawText(text);
        // The same control is reused for a page of text, which must not count as blank at any
        // depth.
        img.assignHandle(text.toPix(depth));
        EXPECT_FALSE(mdlImageProcess::IsBlankPage(img)) << depth;
    }
}

// ---- What a back side may hold (A4 at 300 dpi unless the row says) -----------

// A thick line from (x0, y0) to (x1, y1).
void stroke(Canvas& c, double x0, double y0, double x1, double y1, int width, std::uint8_t ink = 0)
{
    // One square of side width per step along the longer axis, so the line has no gaps. From
    // (1500, 1800) to (1515, 1820) the longer move is 20, which gives 21 steps and 22 squares.
    const int steps = int(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        c.box(int(x0 + (x1 - x0) * t) - width / 2, int(y0 + (y1 - y0) * t) - width / 2, width, width, ink);
    }
}

// A digit of a seven-segment face, `size` pixels high (12-point type is
// about 35 pixels at 300 dpi), strokes of a ninth of it.
void digit(Canvas& c, int x, int y, int size, int d)
{
    // Segments are named as on a seven-segment display: a at the top, b and c the right halves, d
    // at the bottom, e and f the left halves, g in the middle.
    static const char* segments[10]
        = { "abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg" };
    // For size 35: width 21, stroke 3, and the middle at y + 17.
    const int w = size * 6 / 10, t = std::max(2, size / 9), m = y + size / 2;
    for (const char* s = segments[d]; *s; ++s) {
        switch (*s) {
        case 'a':
            c.box(x, y, w, t);
            break;
        case 'b':
            c.box(x + w - t, y, t, size / 2);
            break;
        case 'c':
            c.box(x + w - t, m, t, size / 2);
            break;
        case 'd':
            c.box(x, y + size - t, w, t);
            break;
        case 'e':
            c.box(x, m, t, size / 2);
            break;
        case 'f':
            c.box(x, y, t, size / 2);
            break;
        case 'g':
            c.box(x, m - t / 2, w, t);
            break;
        }
    }
}

void date(Canvas& c)
{
    // "2008.12.31" in 12-point type: 35-pixel digits, 5-pixel full stops.
    const char* text = "2008.12.31";
    // Digits advance 28 pixels and full stops 14, so the eight digits and two stops span 252
    // pixels from x 1200. The stops sit at y 2035, at the foot of digits that start at y 2000.
    int x = 1200;
    for (const char* p = text; *p; ++p) {
        if (*p == '.') {
            c.box(x, 2035, 5, 5);
            x += 14;
        } else {
            digit(c, x, 2000, 35, *p - '0');
            x += 28;
        }
    }
}

void ok20pt(Canvas& c)
{
    // An ellipse 48 pixels wide and 60 high around (1030, 1530), traced by a 7-pixel square at
    // each degree.
    for (int a = 0; a < 360; ++a) { // "O", 60 pixels high
        const double r = a * 3.14159265 / 180;
        c.box(1030 + int(24 * std::cos(r)), 1530 + int(30 * std::sin(r)), 7, 7);
    }
    // The K is an upright and two arms, each 7 pixels thick.
    stroke(c, 1075, 1500, 1075, 1560, 7); // "K"
    stroke(c, 1078, 1532, 1110, 1500, 7);
    stroke(c, 1085, 1527, 1110, 1560, 7);
}

void signature(Canvas& c, std::uint8_t ink, bool broken)
{
    // 600 pixels (5 cm) of a looping pen line, 3 pixels wide.
    for (int x = 0; x < 600; ++x) {
        // Columns 8, 9 and 10 of every 11 are skipped, so 3 of each 11 columns are gaps.
        if (broken && x % 11 >= 8)
            continue; // a faint pencil line that the 1-bit form breaks up
        // Two sine waves give the line a swing of up to 55 pixels above and below y 2600.
        const int y = 2600 + int(40 * std::sin(x / 30.0) + 15 * std::sin(x / 7.0));
        c.box(1400 + x, y, 3, 3, ink);
    }
}

void specksAndBleedThrough(Canvas& c)
{
    unsigned seed = 7;
    for (int i = 0; i < 60; ++i) { // dust: 1 to 3 pixels
        // A fixed linear congruential step from seed 7 gives the same 60 specks on every run,
        // placed within x 100 to 2099 and y 100 to 3099.
        seed = seed * 1103515245u + 12345u;
        const int size = 1 + int((seed >> 16) % 3);
        c.box(100 + int((seed >> 4) % 2000), 100 + int((seed >> 12) % 3000), size, size);
    }
    testpages::drawText(c, 250, 215); // the other side's text, faint
}

struct BlankCase {
    const char* name;
    // draw marks a white A4 canvas at 300 dpi. A dpi of 0 builds the page without a resolution,
    // and blank is the answer IsBlankPage must give.
    void (*draw)(Canvas&);
    int depth;
    int dpi;
    bool blank;
};

class BlankPages : public ::testing::TestWithParam<BlankCase> { };

TEST_P(BlankPages, OnlyPagesWithoutADeliberateMarkAreBlank)
{
    testenv::TestEnv env;
    const BlankCase& row = GetParam();
    // Other resolutions scale the page: at 150 dpi it is 1240 × 1754, and each of its pixels takes
    // the drawn pixel at twice its coordinates.
    const double scale = row.dpi > 0 ? row.dpi / 300.0 : 1.0;
    // The page starts at grey 250, a light paper tone, and only drawn pixels darker than that are
    // copied onto it.
    Canvas page(int(2480 * scale), int(3508 * scale), row.depth == 32, 250);
    Canvas full(2480, 3508, false, 255);
    row.draw(full);
    for (int y = 0; y < page.h; ++y)
        for (int x = 0; x < page.w; ++x) {
            const std::uint8_t v
                = full.grey(std::min(full.w - 1, int(x / scale)), std::min(full.h - 1, int(y / scale)));
            if (v < 250)
                page.set(x, y, v);
        }
    ImageControl img;
    // The resolution goes into the image, so the test covers any size measure in IsBlankPage that
    // depends on dpi.
    img.assignHandle(page.toPix(row.depth, row.dpi));
    EXPECT_EQ(mdlImageProcess::IsBlankPage(img), row.blank);
    // No IsBlankPage log line may appear, so each answer must come from an analysis that ran to
    // the end.
    EXPECT_FALSE(logText(env).contains(QStringLiteral("IsBlankPage"))) << "no failure on the way";
}

// Dust, faint bleed-through and scattered bitonal specks count as blank. A date, a short word, a
// single digit at any depth or resolution, a signature even in broken pencil, and a small tick do
// not.
INSTANTIATE_TEST_SUITE_P(BackSides, BlankPages,
    ::testing::Values(BlankCase { "truly_blank", [](Canvas&) {}, 8, 300, true },
        BlankCase { "specks_and_faint_bleed_through", specksAndBleedThrough, 8, 300, true },
        BlankCase { "specks_on_a_bitonal_scan",
            [](Canvas& c) {
                // Fifteen 3 × 2 specks spread along a diagonal, each alone.
                for (int i = 0; i < 15; ++i)
                    c.box(300 + 120 * i, 400 + 170 * i, 3, 2);
            },
            1, 300, true },
        BlankCase { "date_in_12_point", date, 8, 300, false },
        BlankCase { "ok_in_20_point", ok20pt, 8, 300, false },
        BlankCase { "single_digit", [](Canvas& c) { digit(c, 1200, 1700, 35, 1); }, 8, 300, false },
        BlankCase { "single_digit_bitonal", [](Canvas& c) { digit(c, 1200, 1700, 35, 7); }, 1, 300, false },
        BlankCase {
            "single_digit_at_150_dpi", [](Canvas& c) { digit(c, 1200, 1700, 35, 4); }, 8, 150, false },
        BlankCase {
            "single_digit_without_resolution", [](Canvas& c) { digit(c, 1200, 1700, 35, 3); }, 8, 0, false },
        BlankCase { "signature_5_cm_wide", [](Canvas& c) { signature(c, 0, false); }, 8, 300, false },
        BlankCase {
            "signature_in_faint_broken_pencil", [](Canvas& c) { signature(c, 100, true); }, 8, 300, false },
        BlankCase { "tick_mark",
            [](Canvas& c) {
                // A short down-stroke and a longer up-stroke, 4 pixels wide, on a colour page.
                stroke(c, 1500, 1800, 1515, 1820, 4);
                stroke(c, 1515, 1820, 1545, 1770, 4);
            },
            32, 300, false }),
    testenv::rowsNamedBy(&BlankCase::name));

TEST(IsBlankPage, TooSmallImageIsLoggedAndNotBlank)
{
    testenv::TestEnv env;
    ImageControl img;
    img.assignHandle(PixHandle::create(200, 200, 1));
    // A 200 × 200 image is too small for the analysis, so the call logs and answers not blank.
    EXPECT_FALSE(mdlImageProcess::IsBlankPage(img));
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-IsBlankPage-")));
}

// ---- Merge -----------------------------------------------------------------------------

struct MergeCase {
    const char* name;
    bool upDown;
    int w1, h1, d1, w2, h2, d2;
    // w, h and bits are the merged page's size and depth.
    int w, h, bits;
    int x2, y2; // where the second page's top left lands
};

class Merge : public ::testing::TestWithParam<MergeCase> { };

TEST_P(Merge, KeepsBothPagesWhole)
{
    testenv::TestEnv env;
    const MergeCase c = GetParam();
    // Each page black along its top row and left column, so its place shows.
    auto framed = [](int w, int h, int d) {
        Canvas cv(w, h, d == 32);
        cv.box(0, 0, w, 1);
        cv.box(0, 0, 1, h);
        // One more dark pixel at the bottom-right corner, so the far end of each page can be found
        // as well.
        cv.box(w - 1, h - 1, 1, 1);
        return cv.toPix(d);
    };
    ImageControl first, second, work;
    first.assignHandle(framed(c.w1, c.h1, c.d1));
    second.assignHandle(framed(c.w2, c.h2, c.d2));
    // The merged image replaces the first control's image, and the work control is left empty.
    const bool ok = c.upDown ? mdlImageProcess::MergeImageForTowPage_UpDown(first, second, work)
                             : mdlImageProcess::MergeImageForTowPage_LeftRigth(first, second, work);
    ASSERT_TRUE(ok);
    EXPECT_EQ(first.width(), c.w);
    EXPECT_EQ(first.height(), c.h);
    EXPECT_EQ(first.bitsPerPixel(), c.bits);
    EXPECT_FALSE(work.hasImage());
    const PixHandle& m = first.handle();
    // The first page's top row stays at the origin.
    EXPECT_EQ(darkPixels(m, 0, 0, c.w1, 1), c.w1);
    EXPECT_EQ(darkPixels(m, c.x2, c.y2, c.w2, 1), c.w2) << "second page's top row";
    EXPECT_EQ(darkPixels(m, c.x2 + c.w2 - 1, c.y2 + c.h2 - 1, 1, 1), 1) << "second page's last pixel";
    EXPECT_EQ(darkPixels(m, c.w1 - 1, c.h1 - 1, 1, 1), 1) << "first page's last pixel";
    // The rest of the canvas is white.
    const long ink = 2L * (c.w1 + c.h1 - 1) - (c.w1 + c.h1 - 1) + 1 + (c.w2 + c.h2 - 1) + 1;
    EXPECT_EQ(darkPixels(m, 0, 0, c.w, c.h), ink);
}

// Up-down puts the second page below the first at y h1, and left-right puts it beside the first at
// x w1. The canvas takes the larger of the other sides. With mixed depths the rows expect the
// deeper one, and 1 with 32 bits gives 24.
INSTANTIATE_TEST_SUITE_P(Pages, Merge,
    ::testing::Values(MergeCase { "UpDownSame", true, 200, 300, 1, 200, 300, 1, 200, 600, 1, 0, 300 },
        MergeCase { "UpDownShorter", true, 200, 300, 1, 200, 100, 1, 200, 400, 1, 0, 300 },
        MergeCase { "UpDownWiderSecond", true, 200, 300, 1, 260, 100, 8, 260, 400, 8, 0, 300 },
        MergeCase { "LeftRightSame", false, 200, 300, 8, 200, 300, 8, 400, 300, 8, 200, 0 },
        MergeCase { "LeftRightHigherSecond", false, 200, 300, 1, 100, 350, 32, 300, 350, 24, 200, 0 }),
    testenv::rowsNamedBy(&MergeCase::name));

TEST(Merge, MissingPageIsLoggedAndChangesNothing)
{
    testenv::TestEnv env;
    ImageControl first, second, work;
    first.assignHandle(page(1));
    // The second control holds no image, so the merge fails, and the first page keeps its 40-pixel
    // height.
    EXPECT_FALSE(mdlImageProcess::MergeImageForTowPage_UpDown(first, second, work));
    EXPECT_EQ(first.height(), 40);
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-MergeImageForTowPage_UpDown Err:")));
}

// ---- Split -------------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    bool rows;
    int size, n;
};

class Split : public ::testing::TestWithParam<SplitCase> { };

TEST_P(Split, PiecesTileThePage)
{
    testenv::TestEnv env;
    const SplitCase c = GetParam();
    // Every row (column) of the source is marked by a black pixel at its own
    // place, so the pieces together must hold every one exactly once.
    const int w = c.rows ? 40 : c.size, h = c.rows ? c.size : 40;
    Canvas src(w, h);
    for (int i = 0; i < c.size; ++i)
        src.set(c.rows ? i % 40 : i, c.rows ? i : i % 40, 0);
    const PixHandle pix = src.toPix(1);
    ImageControl work;
    int total = 0;
    long ink = 0;
    for (int k = 1; k <= c.n; ++k) {
        const QString target = env.path(QStringLiteral("piece%1.tif").arg(k));
        // Each call gets a fresh copy of the whole source, and k picks which of the n pieces to
        // write.
        const bool ok = c.rows ? mdlImageProcess::SplitImageH(work, pix.copy(), k, c.n, target, true)
                               : mdlImageProcess::SplitImageV(work, pix.copy(), k, c.n, target, true);
        ASSERT_TRUE(ok) << k;
        // After each piece the work control's split flag is cleared and the control holds no
        // image.
        EXPECT_FALSE(work.splitFlag());
        EXPECT_FALSE(work.hasImage());
        ImageControl piece;
        piece.load(target);
        total += c.rows ? piece.height() : piece.width();
        EXPECT_EQ(c.rows ? piece.width() : piece.height(), 40);
        ink += darkPixels(piece.handle(), 0, 0, piece.width(), piece.height());
    }
    // The piece lengths add up to the source, and each mark lands in exactly one piece, so the
    // pieces neither overlap nor leave a gap.
    EXPECT_EQ(total, c.size);
    EXPECT_EQ(ink, c.size);
}

// Sizes and counts that do not divide evenly, such as 101 columns in halves, 50 in sevenths and
// 100 rows in thirds, check where the borders fall.
INSTANTIATE_TEST_SUITE_P(Pages, Split,
    ::testing::Values(SplitCase { "RowsWhole", true, 33, 1 }, SplitCase { "RowsHalves", true, 3300, 2 },
        SplitCase { "RowsThirds", true, 100, 3 }, SplitCase { "ColumnsHalvesOdd", false, 101, 2 },
        SplitCase { "ColumnsSevenths", false, 50, 7 }),
    testenv::rowsNamedBy(&SplitCase::name));

TEST(Split, HalvesRoundToEven)
{
    testenv::TestEnv env;
    ImageControl work;
    // 5 rows in 2 pieces: the border 2.5 goes to 2.
    ASSERT_TRUE(mdlImageProcess::SplitImageH(
        work, PixHandle::create(10, 5, 1), 1, 2, env.path(QStringLiteral("a.tif")), true));
    ImageControl piece;
    piece.load(env.path(QStringLiteral("a.tif")));
    EXPECT_EQ(piece.height(), 2);
}

TEST(Split, NullSourceFailsAndWritesNothing)
{
    testenv::TestEnv env;
    ImageControl work;
    EXPECT_FALSE(
        mdlImageProcess::SplitImageV(work, PixHandle(), 1, 2, env.path(QStringLiteral("a.tif")), true));
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("a.tif"))));
}

TEST(Split, FailedSaveFailsAndClearsTheFlag)
{
    testenv::TestEnv env;
    ImageControl work;
    // Every write and every rename fails, so no way of saving the piece can succeed. The faults
    // are cleared before the checks.
    platform::fs::failAlways(platform::fs::Op::Write);
    platform::fs::failAlways(platform::fs::Op::Rename);
    EXPECT_FALSE(mdlImageProcess::SplitImageH(work, page(1), 1, 2, env.path(QStringLiteral("a.tif")), true));
    platform::fs::clearFaults();
    // The split flag is cleared on the failure path just as on success.
    EXPECT_FALSE(work.splitFlag());
    EXPECT_FALSE(work.hasImage());
}

TEST(Split, PieceNumberOutsideTheCountIsLogged)
{
    testenv::TestEnv env;
    ImageControl work;
    // Piece 3 of 2 is refused and logged.
    EXPECT_FALSE(mdlImageProcess::SplitImageH(work, page(1), 3, 2, env.path(QStringLiteral("a.tif")), true));
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-SplitImageH Err:")));
}

// ---- Page count ---------------------------------------------------------------------------

TEST(TifPagesCount, UnreadableFileIsLoggedAsOne)
{
    testenv::TestEnv env;
    testenv::writeBytes(env.path(QStringLiteral("bad.tif")), QByteArray(300, 'z'));
    ImageControl a, b;
    // A file that cannot be read as a TIFF counts as one page, and the failure is logged.
    EXPECT_EQ(mdlImageProcess::TifPagesCount(a, b, env.path(QStringLiteral("bad.tif"))), 1);
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-TifPagesCount Err:")));
}

// ---- Documents made from image files ---------------------------------------------

TEST_F(ImportTest, AThreePageTiffBecomesADocumentInFileOrder)
{
    // The archive number A001 becomes a lower-case folder with one listed page and one page file
    // for each page of the TIFF.
    ASSERT_TRUE(helper.CreateDocumentForImageFile(threePages(), QStringLiteral("A001")));
    EXPECT_TRUE(QFileInfo(batch.folder(QStringLiteral("a001"))).isDir()) << "the folder is lower case";
    EXPECT_EQ(batch.listed(QStringLiteral("a001")).size(), 3);
    EXPECT_EQ(batch.pageFiles(QStringLiteral("a001")).size(), 3);
    EXPECT_EQ(shown(QStringLiteral("a001")), (std::vector<int> { 7, 8, 9 }));
    // The import asks the user nothing.
    EXPECT_TRUE(env.prompts().calls().empty());
    // Nothing hidden is left beside it.
    EXPECT_EQ(
        QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("a001") });
}

TEST_F(ImportTest, EveryReadableFormatAndDepthIsTaken)
{
    struct Source {
        const char* file;
        int depth;
    };
    // Each source is made from the same marked page at its depth: TIFFs through writeImageFile,
    // the others through QImage, which chooses the format from the file suffix.
    for (const Source& s : { Source { "g4.tif", 1 }, Source { "grey.tif", 8 }, Source { "colour.tif", 32 },
             Source { "p.png", 8 }, Source { "p.bmp", 32 }, Source { "p.jpg", 8 } }) {
        const QString path = env.path(QStringLiteral("in/") + QString::fromUtf8(s.file));
        QDir().mkpath(env.path(QStringLiteral("in")));
        const QString ext = QFileInfo(path).suffix();
        if (ext == QLatin1String("tif")) {
            ASSERT_TRUE(writeImageFile(path, storetest::onePage(markedPage(1, 41, 31, s.depth))));
        } else {
            ASSERT_TRUE(imaging::toQImage(markedPage(1, 41, 31, s.depth)).save(path)) << s.file;
        }
        // The document name joins the base name and the extension, such as g4_tif, so each source
        // gets a document of its own.
        const QString doc = QFileInfo(path).baseName() + QStringLiteral("_") + ext;
        EXPECT_TRUE(helper.CreateDocumentForImageFile(path, doc)) << s.file;
        EXPECT_EQ(batch.listed(doc).size(), 1) << s.file;
    }
    // The smallest GIF: one white pixel (Qt writes no GIF).
    const QString gif = env.path(QStringLiteral("in/p.gif"));
    testenv::writeBytes(gif,
        QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
                   "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                   "D\x01\x00;",
            43));
    EXPECT_TRUE(helper.CreateDocumentForImageFile(gif, QStringLiteral("p_gif")));
    EXPECT_EQ(batch.listed(QStringLiteral("p_gif")).size(), 1);
}

TEST_F(ImportTest, AMislabelledFileIsReadByItsContent)
{
    const QString path = env.path(QStringLiteral("jpeg-inside.tif"));
    // JPEG data saved under a .tif name, so the import must tell the format from the bytes.
    ASSERT_TRUE(imaging::toQImage(markedPage(2, 41, 31, 8)).save(path, "JPG"));
    EXPECT_TRUE(helper.CreateDocumentForImageFile(path, QStringLiteral("m1")));
    EXPECT_EQ(batch.listed(QStringLiteral("m1")).size(), 1);
}

struct BadSource {
    const char* name;
    QByteArray bytes; // empty: a zero-byte file
};

class ImportOfBadFile : public ImportTest, public ::testing::WithParamInterface<BadSource> { };

TEST_P(ImportOfBadFile, FailsAndLeavesNoFolder)
{
    const QString path = env.path(QStringLiteral("bad.tif"));
    // An empty byte array gives a zero-byte file.
    testenv::writeBytes(path, GetParam().bytes);
    EXPECT_FALSE(helper.CreateDocumentForImageFile(path, QStringLiteral("B1")));
    // A failed import leaves nothing in the batch folder, hidden entries included.
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("mdlImageProcess")));
}

INSTANTIATE_TEST_SUITE_P(Files, ImportOfBadFile,
    ::testing::Values(BadSource { "ZeroBytes", QByteArray() }, BadSource { "Garbage", QByteArray(500, 'x') },
        BadSource { "TruncatedTiff", QByteArray("II*\0\x08\0\0\0\x0b\0", 10) }),
    testenv::rowsNamedBy(&BadSource::name));

TEST_F(ImportTest, ABrokenThirdPageFailsTheWholeImport)
{
    const QString path = env.path(QStringLiteral("five.tif"));
    ASSERT_TRUE(writeImageFile(path, storetest::markedPages({ 1, 2, 3, 4, 5 })));
    // The file has five pages with page 3 damaged; the two good pages before it must not be kept
    // either.
    ASSERT_TRUE(storetest::breakTiffPage(path, 3));
    EXPECT_FALSE(helper.CreateDocumentForImageFile(path, QStringLiteral("F1")));
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

// ---- Pages copied without decoding ----------------------------------------------------

// A 1-bit G4 page as a TIFF file stores it, its coded data given as it
// stands, so a test can make pages no scanner would write.
struct RawG4 {
    std::uint32_t width;
    std::uint32_t height;
    QByteArray coded;
};

// The coded data of a white page of `rows` rows, whatever its width: each row
// is coded as the row above it, one bit.
QByteArray whiteRows(std::uint32_t rows)
{
    // One bit per row, rounded up to whole bytes: 3508 rows take 439 bytes.
    return QByteArray(qsizetype((rows + 7) / 8), char(0xFF));
}

bool writeRawG4(const QString& path, const QList<RawG4>& pages, qint64 gapBeforeLast = 0)
{
    // Opening for writing replaces any file already at the path.
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t)
        return false;
    bool ok = true;
    for (qsizetype i = 0; i < pages.size() && ok; ++i) {
        const RawG4& p = pages[i];
        // libtiff puts each new strip and directory at the end of the file:
        // a file made longer leaves a hole that holds nothing on disk.
        if (gapBeforeLast > 0 && i == pages.size() - 1)
            ok = ::ftruncate(TIFFFileno(t), off_t(gapBeforeLast)) == 0;
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, p.width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, p.height);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        // One strip holds the whole page, so its coded data goes in with a single raw write.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, p.height);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0f);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0f);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        // A copy, because TIFFWriteRawStrip takes a non-const data pointer.
        QByteArray coded = p.coded;
        // Every byte must be written and the directory must follow, or the page fails. Once ok is
        // false, the loop stops after that page.
        ok = ok && TIFFWriteRawStrip(t, 0, coded.data(), tmsize_t(coded.size())) == tmsize_t(coded.size())
            && TIFFWriteDirectory(t) == 1;
    }
    // The file is closed on every path, whether the pages were written or not.
    TIFFClose(t);
    return ok;
}

enum class Place { Alone, SecondOfThree };

struct UnshowableCase {
    const char* name;
    RawG4 page;
    Place place;
    const char* logged; // what the log tells of the page; "" when it imports
};

// Gtest prints a row with this when it fails, so the report shows the row's name instead of the
// struct's raw bytes.
void PrintTo(const UnshowableCase& row, std::ostream* os)
{
    *os << row.name;
}

class ImportOfG4Page : public ImportTest, public ::testing::WithParamInterface<UnshowableCase> { };

// A G4 page goes in without being decoded and coded again, but only a page
// that can be shown: one within the page bounds whose coded data decodes
// whole. Any other fails the import, and nothing of it goes in.
TEST_P(ImportOfG4Page, GoesInOnlyWhenItCanBeShown)
{
    const UnshowableCase& c = GetParam();
    // A valid white A4 page, placed on each side of the page under test.
    const RawG4 a4 { 2480, 3508, whiteRows(3508) };
    const QString path = env.path(QStringLiteral("in/page.tif"));
    QDir().mkpath(env.path(QStringLiteral("in")));
    // Alone, the page is the whole file. Otherwise it is the second of three, so a bad page in the
    // middle must also fail the good pages around it.
    ASSERT_TRUE(writeRawG4(
        path, c.place == Place::Alone ? QList<RawG4> { c.page } : QList<RawG4> { a4, c.page, a4 }));
    const int pages = c.place == Place::Alone ? 1 : 3;

    const bool made = helper.CreateDocumentForImageFile(path, QStringLiteral("G1"));

    const QString logged = QString::fromUtf8(c.logged);
    // The import succeeds exactly when the row expects no log text.
    EXPECT_EQ(made, logged.isEmpty());
    if (logged.isEmpty()) {
        EXPECT_EQ(batch.listed(QStringLiteral("g1")).size(), pages);
        ImageControl shown;
        // The last listed page must load without error, which shows that the page that went in can
        // be shown.
        shown.load(batch.folder(QStringLiteral("g1")) + QLatin1Char('/')
            + batch.listed(QStringLiteral("g1")).last() + QStringLiteral(".tif"));
        EXPECT_EQ(shown.lastError(), 0) << shown.lastErrorText().toStdString();
        return;
    }
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    // The failure may be logged by the import itself or by the save it calls.
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("CreateDocumentForImage"))
        || batch.logText().contains(QStringLiteral("mdlImageProcess-SaveImage")));
    EXPECT_TRUE(batch.logText().contains(logged)) << batch.logText().toStdString();
    EXPECT_TRUE(env.prompts().calls().empty());
}

std::vector<UnshowableCase> unshowableCases()
{
    // A full-height page given only half the rows' worth of code, so decoding runs out before the
    // last row.
    const QByteArray cutShort = whiteRows(3508 / 2);
    QByteArray noCode = whiteRows(3508);
    // From offset 100, 200 zero bytes replace the code in the middle of the page, so it no longer
    // decodes.
    noCode.replace(100, 200, QByteArray(200, '\0'));
    std::vector<UnshowableCase> rows;
    // Each kind of page is tried alone and as the second of three, ten rows in all.
    for (const Place place : { Place::Alone, Place::SecondOfThree }) {
        const bool alone = place == Place::Alone;
        rows.push_back(
            { alone ? "WhiteA4Alone" : "WhiteA4AmongOthers", { 2480, 3508, whiteRows(3508) }, place, "" });
        // The log names the page size in pixels.
        rows.push_back({ alone ? "LargerThanA0BothWaysAlone" : "LargerThanA0BothWaysAmongOthers",
            { 60000, 60000, whiteRows(60000) }, place, "图像过大（60000 × 60000 像素）" });
        rows.push_back({ alone ? "LongerThanAnySheetAlone" : "LongerThanAnySheetAmongOthers",
            { 96, 65535, whiteRows(65535) }, place, "图像过大（96 × 65535 像素）" });
        rows.push_back({ alone ? "CodedDataCutShortAlone" : "CodedDataCutShortAmongOthers",
            { 2480, 3508, cutShort }, place, "无法读取图像文件" });
        rows.push_back({ alone ? "CodedDataThatIsNoCodeAlone" : "CodedDataThatIsNoCodeAmongOthers",
            { 2480, 3508, noCode }, place, "无法读取图像文件" });
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Pages, ImportOfG4Page, ::testing::ValuesIn(unshowableCases()),
    testenv::rowsNamedBy(&UnshowableCase::name));

// The address space a process has taken, in bytes; -1 when unread.
qint64 addressSpace()
{
    // A Linux proc file. VmSize is given in kilobytes and is turned into bytes below.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmSize:", 0) == 0)
            return qint64(std::atoll(line.c_str() + 7)) * 1024;
    return -1;
}

// A file far larger than the memory an import may take: its pages are read
// from the file itself, one at a time, and never the file whole. The second
// page lies past a hole of 1.5 GB (nothing on disk); the import runs in a
// child process whose address space may grow by 256 MB only.
TEST_F(ImportTest, AFileLargerThanTheMemoryGivenImportsPageByPage)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory takes the address space";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's shadow memory takes the address space";
#endif
#endif
    const QString path = env.path(QStringLiteral("in/long.tif"));
    QDir().mkpath(env.path(QStringLiteral("in")));
    const RawG4 a4 { 2480, 3508, whiteRows(3508) };
    // 1536 MiB, the size of the hole the second page lies beyond.
    constexpr qint64 kGap = qint64(1536) << 20;
    ASSERT_TRUE(writeRawG4(path, { a4, a4 }, kGap));
    // The file's size passes the gap even though little of it is on disk.
    ASSERT_GT(QFileInfo(path).size(), kGap);

    // Output buffers are flushed before the fork, so the child does not write them a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const qint64 now = addressSpace();
        // The child's address space may grow by only 256 MiB beyond what it already uses.
        const rlimit limit { rlim_t(now + (qint64(256) << 20)), rlim_t(now + (qint64(256) << 20)) };
        // Exit code 2 means the limit could not be set, 1 a failed import and 0 success. _exit
        // keeps the child from running the test framework's exit handlers.
        if (now < 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(2);
        ::_exit(helper.CreateDocumentForImageFile(path, QStringLiteral("L1")) ? 0 : 1);
    }
    int status = 0;
    // The child writes its document to disk, so once it has exited the parent can list the pages.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << batch.logText().toStdString();
    EXPECT_EQ(batch.listed(QStringLiteral("l1")).size(), 2);
}

TEST_F(ImportTest, AnInvalidArchiveNumberIsAFailedFile)
{
    // A reserved device name, a path separator, a parent reference, a wildcard character and the
    // empty name are each refused, and none of them creates anything.
    for (const char* name : { "CON", "a/b", "..", "x?", "" })
        EXPECT_FALSE(helper.CreateDocumentForImageFile(threePages(), QString::fromUtf8(name))) << name;
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(ImportTest, AReimportReplacesTheDocumentOnlyOnceTheNewOneStands)
{
    // An existing document A001 with two old pages, which the re-import must replace.
    batch.makeDocument(QStringLiteral("A001"), { QStringLiteral("OLD1"), QStringLiteral("OLD2") });
    const auto before = batch.files(QStringLiteral("A001"));
    const QString source = threePages();
    // Each write of the new document in turn fails: the old one stays whole.
    for (int nth = 1;; ++nth) {
        platform::fs::clearFaults();
        // Only the nth write fails, so across the runs every write of the import is failed in
        // turn, one per run.
        platform::fs::injectFault(platform::fs::Op::Write, nth);
        const bool ok = helper.CreateDocumentForImageFile(source, QStringLiteral("A001"));
        // If the import made fewer than nth writes, the fault never fired. That run must succeed,
        // and it ends the loop.
        const bool fired = platform::fs::callCount(platform::fs::Op::Write) >= nth;
        platform::fs::clearFaults();
        if (!fired) {
            ASSERT_TRUE(ok);
            break;
        }
        if (ok)
            continue; // the fault hit a log line
        // The old document's files stay exactly as they were, and no other entry is left in the
        // batch folder.
        EXPECT_EQ(batch.files(QStringLiteral("A001")), before) << "write " << nth;
        EXPECT_EQ(QDir(mdlGlobal::CurrentBatchPath)
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("A001") })
            << "write " << nth;
        // Stops the loop if the number of writes keeps growing.
        ASSERT_LT(nth, 50);
    }
    const QStringList entries
        = QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // After the replacement, the folder carries the lower-case name instead of A001.
    EXPECT_EQ(entries, QStringList { QStringLiteral("a001") });
    EXPECT_EQ(shown(QStringLiteral("a001")), (std::vector<int> { 7, 8, 9 }));
}

// A re-import whose new folder is not renamed in fails and leaves the old
// document whole under its name, with nothing hidden beside it.
class FailedSwap : public ImportTest { };

TEST_F(FailedSwap, NewFolderNotRenamedInPutsTheOldDocumentBack)
{
    batch.makeDocument(QStringLiteral("a001"), { QStringLiteral("OLD1") });
    const auto before = batch.files(QStringLiteral("a001"));
    const QString source = threePages();
    // The second rename of the import is the one that fails.
    platform::fs::injectFault(platform::fs::Op::Rename, 2);
    EXPECT_FALSE(helper.CreateDocumentForImageFile(source, QStringLiteral("A001")));
    platform::fs::clearFaults();
    EXPECT_EQ(batch.files(QStringLiteral("a001")), before);
    EXPECT_EQ(
        QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("a001") });
    // The injected fault's message reaches the batch log.
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("Injected fault"))) << batch.logText().toStdString();
}

// An old document that will not all go once the new one is in place: the
// re-import stands, and what is left of the old folder is renamed beside it
// to a visible name that says what it is, and logged. No part of it is put
// back under the document's name.
struct LeftoverCase {
    const char* name;
    bool locked; // a folder nothing can be removed from, else a delete that fails
};

class OldDocumentThatWillNotGo : public ImportTest, public ::testing::WithParamInterface<LeftoverCase> {
protected:
    // The name given beside the new folder to what is left of the old one.
    QString leftover() const
    {
        return mdlGlobal::CurrentBatchPath + QStringLiteral("/a001（未能删除的旧副本）");
    }
    // The immutable flag is cleared after each test, so the temporary folder can be removed.
    void TearDown() override { testenv::setImmutable(leftover() + QStringLiteral("/keep"), false); }
};

TEST_P(OldDocumentThatWillNotGo, TheNewDocumentStandsAndTheRestIsNamed)
{
    const LeftoverCase& c = GetParam();
    batch.makeDocument(QStringLiteral("a001"), { QStringLiteral("OLD1") });
    const QString source = threePages();
    if (c.locked) {
        // The subfolder holds a file, so once it is immutable the old folder cannot be emptied.
        testenv::writeBytes(batch.folder(QStringLiteral("a001")) + QStringLiteral("/keep/x.txt"), "x");
        if (!testenv::setImmutable(batch.folder(QStringLiteral("a001")) + QStringLiteral("/keep"), true))
            GTEST_SKIP() << "no immutable folders on this file system";
    } else {
        // Otherwise only the first removal fails.
        platform::fs::injectFault(platform::fs::Op::Remove, 1);
    }
    // The import succeeds even though the old folder could not be fully deleted.
    EXPECT_TRUE(helper.CreateDocumentForImageFile(source, QStringLiteral("A001")));
    platform::fs::clearFaults();
    Document d;
    // The new document loads under the lower-case name with its three pages.
    ASSERT_TRUE(d.LoadDocument(QStringLiteral("a001")));
    EXPECT_EQ(d.PageCount(), 3);
    EXPECT_EQ(
        QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ QStringLiteral("a001"), QStringLiteral("a001（未能删除的旧副本）") }));
    // The log names the path the leftover was renamed to.
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("剩下的部分已改名为：") + leftover()))
        << batch.logText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, OldDocumentThatWillNotGo,
    ::testing::Values(LeftoverCase { "LockedFolder", true }, LeftoverCase { "FailedDelete", false }),
    testenv::rowsNamedBy(&LeftoverCase::name));

} // namespace
