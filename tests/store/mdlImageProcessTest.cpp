#include "store/mdlImageProcess.h"

#include "imaging/TestPages.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/LogText.h"
#include "support/PdfPages.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using imaging::ImageControl;
using imaging::PixHandle;
using testpages::Canvas;
using testpages::darkPixels;

namespace {

// Everything written to the day's log so far.
using testenv::logText;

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
    bool compress;
    int type, compression;
};

class SaveImageEx2Codes : public ::testing::TestWithParam<CodeCase> { };

TEST_P(SaveImageEx2Codes, SetTheCodesOfThePageFileRule)
{
    testenv::TestEnv env;
    const CodeCase c = GetParam();
    ImageControl img;
    img.assignHandle(page(c.depth));
    ASSERT_TRUE(mdlImageProcess::SaveImageEx2(img, env.path(QStringLiteral("B/p.tif")), c.compress, false));
    EXPECT_EQ(img.saveFileType(), c.type);
    EXPECT_EQ(img.saveCompression(), c.compression);
    EXPECT_TRUE(img.hasImage()) << "the image stays in the control";
    ImageControl back;
    back.load(img.saveFileName());
    EXPECT_EQ(back.lastError(), 0);
}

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
    ASSERT_TRUE(mdlImageProcess::SaveImageEx(img, path, true, false));
    const QByteArray before = testenv::readBytes(path);
    img.assignHandle(page(8));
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
    const auto modeOf = [&]() {
        struct stat st { };
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    img.assignHandle(page(8));
    EXPECT_FALSE(mdlImageProcess::SaveImageEx(img, path, true, false));
    EXPECT_EQ(testenv::readBytes(path), before);
    EXPECT_EQ(modeOf(), 0444u);
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-SaveImageEx2-")));
    EXPECT_EQ(QDir(env.appFolder()).entryList(QDir::Files | QDir::Hidden), QStringList({ "P1.tif" }));

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_TRUE(mdlImageProcess::SaveImageEx(img, path, true, false));
    EXPECT_NE(testenv::readBytes(path), before);
    EXPECT_EQ(modeOf(), 0640u);
}

struct TargetCase {
    const char* name;
    int depth;
    const char* target;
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
    ASSERT_TRUE(mdlImageProcess::SaveImageEx(img, source, true, false));
    ImageControl work;
    const QString target = env.path(QString::fromUtf8(c.target));
    ASSERT_TRUE(mdlImageProcess::SaveImage(work, source, 1, target, true, c.ratios, false));
    EXPECT_EQ(work.saveFileType(), c.type);
    EXPECT_EQ(work.jpegFactorsSet(), c.factorsSet);
    if (c.factorsSet) {
        EXPECT_EQ(work.jpegLuminanceFactor(), c.factor);
        EXPECT_EQ(work.jpegChrominanceFactor(), c.factor);
    }
    EXPECT_FALSE(work.hasImage()) << "the work image is left empty";
    const QByteArray data = testenv::readBytes(target);
    if (c.type == 8)
        EXPECT_TRUE(data.startsWith("\xFF\xD8"));
    else
        EXPECT_TRUE(data.startsWith("II"));
}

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
    ASSERT_TRUE(mdlImageProcess::SaveImage(work, source, 1, QString(), false, 0, false));
    EXPECT_EQ(work.saveFileName(), source);
    EXPECT_EQ(work.saveFileType(), 4);
}

TEST(SaveImage, MissingSourceFailsLogsAndLeavesTheWorkImageClean)
{
    testenv::TestEnv env;
    ImageControl work;
    work.setAppend(true);
    EXPECT_FALSE(mdlImageProcess::SaveImage(
        work, env.path(QStringLiteral("none.tif")), 1, env.path(QStringLiteral("t.tif")), true, 0, false));
    EXPECT_FALSE(work.append());
    EXPECT_FALSE(work.hasImage());
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("t.tif"))));
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-SaveImage-")));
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
        const bool ok = c.pdf ? mdlImageProcess::SavePDF(work, sources[k], 1, target, c.compress, 1, k > 0)
                              : mdlImageProcess::SaveImage(work, sources[k], 1, target, c.compress, 1, k > 0);
        ASSERT_TRUE(ok) << k;
        if (c.pdf) {
            EXPECT_EQ(work.saveFileType(), 40);
        }
        if (c.pdf && !c.compress) {
            EXPECT_EQ(work.savePdfCompression(), 0);
        }
    }
    ASSERT_TRUE(mdlImageProcess::finishMultiPageFile(target));
    if (c.pdf) {
        EXPECT_EQ(testenv::pdfPageCount(target), 3);
        return;
    }
    ImageControl a, b;
    EXPECT_EQ(mdlImageProcess::TifPagesCount(a, b, target), 3);
    for (int k = 1; k <= 3; ++k) {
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
    EXPECT_FALSE(mdlImageProcess::finishMultiPageFile(env.path(QStringLiteral("x.pdf"))));
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-FinishMultiPageFile-")));
}

// ---- Blank page ----------------------------------------------------------------------

TEST(IsBlankPage, WhitePageIsBlankTextPageIsNot)
{
    testenv::TestEnv env;
    for (int depth : { 1, 8, 32 }) {
        Canvas white(2480, 3508, depth == 32, 240);
        white.box(1000, 1000, 3, 3);
        ImageControl img;
        img.assignHandle(white.toPix(depth));
        EXPECT_TRUE(mdlImageProcess::IsBlankPage(img)) << depth;
        EXPECT_EQ(img.width(), 2180);
        EXPECT_EQ(img.bitsPerPixel(), 1);
        Canvas text(2480, 3508, depth == 32);
        testpages::drawText(text);
        img.assignHandle(text.toPix(depth));
        EXPECT_FALSE(mdlImageProcess::IsBlankPage(img)) << depth;
    }
}

// ---- What a back side may hold (A4 at 300 dpi unless the row says) -----------

// A thick line from (x0, y0) to (x1, y1).
void stroke(Canvas& c, double x0, double y0, double x1, double y1, int width, std::uint8_t ink = 0)
{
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
    static const char* segments[10]
        = { "abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg" };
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
    for (int a = 0; a < 360; ++a) { // "O", 60 pixels high
        const double r = a * 3.14159265 / 180;
        c.box(1030 + int(24 * std::cos(r)), 1530 + int(30 * std::sin(r)), 7, 7);
    }
    stroke(c, 1075, 1500, 1075, 1560, 7); // "K"
    stroke(c, 1078, 1532, 1110, 1500, 7);
    stroke(c, 1085, 1527, 1110, 1560, 7);
}

void signature(Canvas& c, std::uint8_t ink, bool broken)
{
    // 600 pixels (5 cm) of a looping pen line, 3 pixels wide.
    for (int x = 0; x < 600; ++x) {
        if (broken && x % 11 >= 8)
            continue; // a faint pencil line that the 1-bit form breaks up
        const int y = 2600 + int(40 * std::sin(x / 30.0) + 15 * std::sin(x / 7.0));
        c.box(1400 + x, y, 3, 3, ink);
    }
}

void specksAndBleedThrough(Canvas& c)
{
    unsigned seed = 7;
    for (int i = 0; i < 60; ++i) { // dust: 1 to 3 pixels
        seed = seed * 1103515245u + 12345u;
        const int size = 1 + int((seed >> 16) % 3);
        c.box(100 + int((seed >> 4) % 2000), 100 + int((seed >> 12) % 3000), size, size);
    }
    testpages::drawText(c, 250, 215); // the other side's text, faint
}

struct BlankCase {
    const char* name;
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
    const double scale = row.dpi > 0 ? row.dpi / 300.0 : 1.0;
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
    img.assignHandle(page.toPix(row.depth, row.dpi));
    EXPECT_EQ(mdlImageProcess::IsBlankPage(img), row.blank);
    EXPECT_FALSE(logText(env).contains(QStringLiteral("IsBlankPage"))) << "no failure on the way";
}

INSTANTIATE_TEST_SUITE_P(BackSides, BlankPages,
    ::testing::Values(BlankCase { "truly_blank", [](Canvas&) {}, 8, 300, true },
        BlankCase { "specks_and_faint_bleed_through", specksAndBleedThrough, 8, 300, true },
        BlankCase { "specks_on_a_bitonal_scan",
            [](Canvas& c) {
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
    EXPECT_FALSE(mdlImageProcess::IsBlankPage(img));
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-IsBlankPage-")));
}

// ---- Merge -----------------------------------------------------------------------------

struct MergeCase {
    const char* name;
    bool upDown;
    int w1, h1, d1, w2, h2, d2;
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
        cv.box(w - 1, h - 1, 1, 1);
        return cv.toPix(d);
    };
    ImageControl first, second, work;
    first.assignHandle(framed(c.w1, c.h1, c.d1));
    second.assignHandle(framed(c.w2, c.h2, c.d2));
    const bool ok = c.upDown ? mdlImageProcess::MergeImageForTowPage_UpDown(first, second, work)
                             : mdlImageProcess::MergeImageForTowPage_LeftRigth(first, second, work);
    ASSERT_TRUE(ok);
    EXPECT_EQ(first.width(), c.w);
    EXPECT_EQ(first.height(), c.h);
    EXPECT_EQ(first.bitsPerPixel(), c.bits);
    EXPECT_FALSE(work.hasImage());
    const PixHandle& m = first.handle();
    EXPECT_EQ(darkPixels(m, 0, 0, c.w1, 1), c.w1);
    EXPECT_EQ(darkPixels(m, c.x2, c.y2, c.w2, 1), c.w2) << "second page's top row";
    EXPECT_EQ(darkPixels(m, c.x2 + c.w2 - 1, c.y2 + c.h2 - 1, 1, 1), 1) << "second page's last pixel";
    EXPECT_EQ(darkPixels(m, c.w1 - 1, c.h1 - 1, 1, 1), 1) << "first page's last pixel";
    // The rest of the canvas is white.
    const long ink = 2L * (c.w1 + c.h1 - 1) - (c.w1 + c.h1 - 1) + 1 + (c.w2 + c.h2 - 1) + 1;
    EXPECT_EQ(darkPixels(m, 0, 0, c.w, c.h), ink);
}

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
        const bool ok = c.rows ? mdlImageProcess::SplitImageH(work, pix.copy(), k, c.n, target, true)
                               : mdlImageProcess::SplitImageV(work, pix.copy(), k, c.n, target, true);
        ASSERT_TRUE(ok) << k;
        EXPECT_FALSE(work.splitFlag());
        EXPECT_FALSE(work.hasImage());
        ImageControl piece;
        piece.load(target);
        total += c.rows ? piece.height() : piece.width();
        EXPECT_EQ(c.rows ? piece.width() : piece.height(), 40);
        ink += darkPixels(piece.handle(), 0, 0, piece.width(), piece.height());
    }
    EXPECT_EQ(total, c.size);
    EXPECT_EQ(ink, c.size);
}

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
    platform::fs::failAlways(platform::fs::Op::Write);
    platform::fs::failAlways(platform::fs::Op::Rename);
    EXPECT_FALSE(mdlImageProcess::SplitImageH(work, page(1), 1, 2, env.path(QStringLiteral("a.tif")), true));
    platform::fs::clearFaults();
    EXPECT_FALSE(work.splitFlag());
    EXPECT_FALSE(work.hasImage());
}

TEST(Split, PieceNumberOutsideTheCountIsLogged)
{
    testenv::TestEnv env;
    ImageControl work;
    EXPECT_FALSE(mdlImageProcess::SplitImageH(work, page(1), 3, 2, env.path(QStringLiteral("a.tif")), true));
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-SplitImageH Err:")));
}

// ---- Page count ---------------------------------------------------------------------------

TEST(TifPagesCount, UnreadableFileIsLoggedAsOne)
{
    testenv::TestEnv env;
    testenv::writeBytes(env.path(QStringLiteral("bad.tif")), QByteArray(300, 'z'));
    ImageControl a, b;
    EXPECT_EQ(mdlImageProcess::TifPagesCount(a, b, env.path(QStringLiteral("bad.tif"))), 1);
    EXPECT_TRUE(logText(env).contains(QStringLiteral("mdlImageProcess-TifPagesCount Err:")));
}

} // namespace
