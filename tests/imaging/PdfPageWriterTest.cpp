// The PDF pages of a one-file export, read from the page encoder and from a
// target that is continued: the program's own files and Leptonica's (its
// one-page files and its concatenated ones) read as their pages and are
// written again as they read; a file that does not parse (an offset or a
// length outside the data, an entry behind the cross-reference table, a file
// cut short anywhere) is refused, and a target that cannot be read so fails
// the save and stays as it was.
#include "imaging/PdfPageWriter.h"

#include "imaging/ImageControl.h"
#include "imaging/PageEncoding.h"
#include "imaging/PendingFiles.h"

#include "imaging/TestPages.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/PdfPages.h"
#include "support/TestEnv.h"

#include <leptonica/allheaders.h>

#include <gtest/gtest.h>

#include <QDir>

#include <functional>

using imaging::PdfPageWriter;

namespace {

testpages::Canvas drawn(bool colour = false)
{
    testpages::Canvas c(40, 30, colour);
    c.box(5, 5, 10, 10);
    return c;
}

// A page as the page encoder writes it for a PDF target.
QByteArray ownPage(int depth, int pdfCompression)
{
    imaging::SaveCodes codes;
    codes.fileType = imaging::FileType::Pdf;
    codes.pdfCompression = pdfCompression;
    return imaging::encodePage(drawn(depth == 32).toPix(depth), codes);
}

// Pages as Leptonica's writer lays them out: what the save wrote before it
// wrote every PDF itself, one page per file or concatenated into one.
QByteArray leptonicaPages(const std::vector<std::pair<int, int>>& depthsAndTypes)
{
    L_PTRA* pages = ptraCreate(int(depthsAndTypes.size()));
    for (const auto& [depth, type] : depthsAndTypes) {
        const imaging::PixHandle pix = drawn(depth == 32).toPix(depth);
        l_uint8* data = nullptr;
        size_t size = 0;
        if (pixConvertToPdfData(pix.get(), type, 75, &data, &size, 0, 0, 300, nullptr, nullptr, 0) != 0)
            return {};
        ptraAdd(pages, l_byteaInitFromMem(data, size));
        lept_free(data);
    }
    QByteArray out;
    if (depthsAndTypes.size() == 1) {
        size_t size = 0;
        L_BYTEA* only = static_cast<L_BYTEA*>(ptraGetPtrToItem(pages, 0));
        const l_uint8* data = l_byteaGetData(only, &size);
        out = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    } else {
        l_uint8* data = nullptr;
        size_t size = 0;
        if (ptraConcatenatePdfToData(pages, nullptr, &data, &size) == 0 && data)
            out = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
        lept_free(data);
    }
    l_int32 n = 0;
    ptraGetActualCount(pages, &n);
    for (l_int32 i = 0; i < n; ++i) {
        L_BYTEA* ba = static_cast<L_BYTEA*>(ptraRemove(pages, i, L_NO_COMPACTION));
        l_byteaDestroy(&ba);
    }
    ptraDestroy(&pages, 0, 0);
    return out;
}

struct ReadCase {
    const char* name;
    std::function<QByteArray()> pdf;
    int pages;
};

class PdfPagesRead : public ::testing::TestWithParam<ReadCase> { };

// Each reads as its pages, is written in the writer's layout (which a PDF
// reader of its own reads back as those pages), and that layout is written
// again byte for byte the same and can be continued.
TEST_P(PdfPagesRead, AsTheirPagesAndAreWrittenAgainAsTheyRead)
{
    const QByteArray pdf = GetParam().pdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfPageWriter::countPages(pdf), GetParam().pages);
    QString why;
    const QByteArray own = PdfPageWriter::rewrite(pdf, &why);
    ASSERT_FALSE(own.isEmpty()) << why.toStdString();
    EXPECT_EQ(PdfPageWriter::countPages(own), GetParam().pages);
    EXPECT_EQ(PdfPageWriter::rewrite(own), own);
    testenv::TestEnv env;
    const QString path = env.path(QStringLiteral("read.pdf"));
    testenv::writeBytes(path, own);
    EXPECT_EQ(testenv::pdfPageCount(path), GetParam().pages);

    QByteArray continued;
    PdfPageWriter writer([&continued](const QByteArray& bytes, QString*) {
        continued += bytes;
        return true;
    });
    ASSERT_TRUE(writer.add(own) && writer.add(pdf) && writer.finish());
    EXPECT_EQ(PdfPageWriter::countPages(continued), 2 * GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PdfPagesRead,
    ::testing::Values(
        ReadCase { "own G4 page", [] { return ownPage(1, imaging::PdfCompression::Group4); }, 1 },
        ReadCase { "own JPEG grey page", [] { return ownPage(8, imaging::PdfCompression::Jpeg); }, 1 },
        ReadCase { "own Flate colour page", [] { return ownPage(32, imaging::PdfCompression::Flate); }, 1 },
        ReadCase { "Leptonica G4 page",
            [] {
                return leptonicaPages({ { 1, L_G4_ENCODE } });
            },
            1 },
        ReadCase { "Leptonica JPEG grey page",
            [] {
                return leptonicaPages({ { 8, L_JPEG_ENCODE } });
            },
            1 },
        ReadCase { "Leptonica three pages in one",
            [] {
                return leptonicaPages({ { 1, L_G4_ENCODE }, { 8, L_JPEG_ENCODE }, { 32, L_FLATE_ENCODE } });
            },
            3 }),
    testenv::rowsNamedBy(&ReadCase::name));

// A one-page PDF built object by object; the cross-reference entries are
// the objects' offsets unless given.
struct Built {
    QList<QByteArray> objects; // the text after "n 0 obj\n", numbered from 1
    QList<qint64> entries; // -1: the object's own offset; -2: where behind starts
    QByteArray subsection; // "0 n" when empty
    QByteArray behind; // between the trailer's dictionary and "startxref"

    QByteArray bytes() const
    {
        QByteArray pdf = "%PDF-1.5\n";
        QList<qint64> offsets;
        for (qsizetype i = 0; i < objects.size(); ++i) {
            offsets << pdf.size();
            pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i];
        }
        const qint64 xref = pdf.size();
        const qsizetype n = std::max(offsets.size(), entries.size());
        pdf += "xref\n" + (subsection.isEmpty() ? "0 " + QByteArray::number(n + 1) : subsection) + "\n";
        pdf += "0000000000 65535 f \n";
        const QByteArray trailer = "trailer\n<< /Size " + QByteArray::number(n + 1) + " /Root 1 0 R >>\n";
        const qint64 behindAt = pdf.size() + 20 * n + trailer.size();
        for (qsizetype i = 0; i < n; ++i) {
            qint64 at = i < entries.size() ? entries[i] : -1;
            if (at == -2)
                at = behindAt;
            else if (at < 0)
                at = offsets.value(i);
            pdf += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
        }
        pdf += trailer + behind + "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return pdf;
    }
};

Built onePage(const QByteArray& contents = "<< /Length 8 >>\nstream\n0 0 m S \nendstream\nendobj\n")
{
    Built b;
    b.objects = { "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n",
        "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>\nendobj\n",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 8 8] /Contents 4 0 R >>\nendobj\n", contents };
    return b;
}

// A catalogue and a page tree, whose page the cross-reference table finds
// behind itself, after the trailer's dictionary.
Built pageWithEntryBehindTheTable()
{
    Built b;
    b.objects = { "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n",
        "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>\nendobj\n" };
    b.behind = "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 8 8] >>\nendobj\n";
    b.entries = { -1, -1, -2 };
    return b;
}

TEST(PdfPageWriter, ReadsABuiltPageAsThoseBelowAreBuilt)
{
    const QByteArray pdf = onePage().bytes();
    EXPECT_EQ(PdfPageWriter::countPages(pdf), 1);
    EXPECT_FALSE(PdfPageWriter::rewrite(pdf).isEmpty());
}

struct RefusedCase {
    const char* name;
    std::function<QByteArray()> pdf;
};

class PdfPagesRefused : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(PdfPagesRefused, AsNotAPdfOfTheLayouts)
{
    const QByteArray pdf = GetParam().pdf();
    EXPECT_EQ(PdfPageWriter::countPages(pdf), -1);
    QString why;
    EXPECT_TRUE(PdfPageWriter::rewrite(pdf, &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    PdfPageWriter writer([](const QByteArray&, QString*) { return true; });
    EXPECT_FALSE(writer.add(pdf));
    EXPECT_FALSE(writer.finish());
}

INSTANTIATE_TEST_SUITE_P(Files, PdfPagesRefused,
    ::testing::Values(RefusedCase { "an entry behind the cross-reference table",
                          [] { return pageWithEntryBehindTheTable().bytes(); } },
        RefusedCase { "an entry into the cross-reference table",
            [] {
                Built b = onePage();
                b.entries = { -1, -1, -1, 0 };
                b.entries[3] = b.bytes().indexOf("xref\n") + 40; // the entries are of fixed width
                return b.bytes();
            } },
        RefusedCase { "an entry past the end of the data",
            [] {
                Built b = onePage();
                b.entries = { -1, -1, -1, 1 << 20 };
                return b.bytes();
            } },
        RefusedCase { "an entry at the start of the data",
            [] {
                Built b = onePage();
                b.entries = { -1, -1, -1, 0 };
                return b.bytes();
            } },
        RefusedCase { "a stream longer than its object",
            [] { return onePage("<< /Length 80 >>\nstream\n0 0 m S \nendstream\nendobj\n").bytes(); } },
        RefusedCase { "a stream length that reaches past every offset",
            [] {
                return onePage("<< /Length 9223372036854775807 >>\nstream\n0 0 m S \nendstream\nendobj\n")
                    .bytes();
            } },
        RefusedCase { "a stream length of more digits than a number holds",
            [] {
                return onePage("<< /Length 99999999999999999999 >>\nstream\n0 0 m S \nendstream\nendobj\n")
                    .bytes();
            } },
        RefusedCase { "a stream length naming a negative number",
            [] {
                Built b = onePage("<< /Length 5 0 R >>\nstream\n0 0 m S \nendstream\nendobj\n");
                b.objects << "-8\nendobj\n";
                return b.bytes();
            } },
        RefusedCase { "object numbers past the largest",
            [] {
                Built b = onePage();
                b.subsection = "2147483646 5";
                return b.bytes();
            } },
        RefusedCase { "a cross-reference table past the data",
            [] {
                QByteArray pdf = onePage().bytes();
                const qsizetype at = pdf.lastIndexOf("startxref\n") + 10;
                return pdf.left(at) + "99999999\n%%EOF\n";
            } }),
    testenv::rowsNamedBy(&RefusedCase::name));

// Cut short anywhere, a file is refused or reads as its pages, and what
// reads is written as it reads.
TEST(PdfPageWriter, AFileCutShortAnywhereIsRefusedOrReadWhole)
{
    for (const QByteArray& pdf : { ownPage(1, imaging::PdfCompression::Group4),
             leptonicaPages({ { 1, L_G4_ENCODE }, { 8, L_FLATE_ENCODE } }) }) {
        const int pages = PdfPageWriter::countPages(pdf);
        ASSERT_GE(pages, 1);
        for (qsizetype n = 0; n < pdf.size(); ++n) {
            const QByteArray cut = pdf.left(n);
            const int read = PdfPageWriter::countPages(cut);
            EXPECT_TRUE(read == -1 || read == pages) << n;
            const QByteArray own = PdfPageWriter::rewrite(cut);
            if (!own.isEmpty()) {
                EXPECT_EQ(PdfPageWriter::countPages(own), pages) << n;
            }
        }
    }
}

// Every entry of the folder, hidden ones too.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A one-page PDF target that cannot be read so is not continued: the save
// that would append to it fails as a save fails, nothing is written, and the
// target stays as it was.
TEST(PdfPageWriter, ATargetThatDoesNotParseIsNotContinued)
{
    testenv::TestEnv env;
    const QString folder = env.path(QStringLiteral("out"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/doc.pdf");
    const QByteArray hostile = pageWithEntryBehindTheTable().bytes();
    testenv::writeBytes(path, hostile);

    imaging::PendingFiles own;
    imaging::setPendingFiles(&own);
    imaging::ImageControl img;
    img.assignHandle(drawn().toPix(1));
    img.setSaveFileName(path);
    img.setSaveFileType(imaging::FileType::Pdf);
    img.setSavePdfCompression(imaging::PdfCompression::Group4);
    img.setAppend(true);
    img.save();
    EXPECT_NE(img.lastError(), 0);
    EXPECT_FALSE(own.has(path));
    EXPECT_EQ(entriesOf(folder), QStringList { QStringLiteral("doc.pdf") });
    EXPECT_EQ(testenv::readBytes(path), hostile);
    imaging::setPendingFiles(nullptr);
}

} // namespace
