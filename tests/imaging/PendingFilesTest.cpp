// The pending multi-page files are an object: the one installed takes the
// appending saves, and another one never sees them.
#include "imaging/PendingFiles.h"

#include "imaging/ImageControl.h"

#include "imaging/TestPages.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/PdfPages.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// A one-page PDF laid out as Leptonica's writer lays it out: catalogue,
// information, a page tree without its "endobj", page, contents and an 8 x 8
// grey image; the cross-reference table gives each object's offset.
QByteArray leptonicaLayoutPdf()
{
    const QByteArray pixels(64, '\x40');
    const QList<QByteArray> objects {
        "<<\n/Type /Catalog\n/Pages 3 0 R\n>>\nendobj\n",
        "<<\n/CreationDate (D:20240102030405Z00'00')\n/Producer (leptonica: leptonica-1.82.0)\n>>\nendobj\n",
        "<<\n/Type /Pages\n/Kids [ 4 0 R ]\n/Count 1\n>>\n",
        "<<\n/Type /Page\n/Parent 3 0 R\n/MediaBox [0 0 72 72]\n/Contents 5 0 R\n/Resources\n<<\n"
        "/XObject << /Im1 6 0 R    >>\n/ProcSet [ /ImageB /ImageI /ImageC ]\n>>\n>>\nendobj\n",
        "<< /Length 48 >>\nstream\nq 72.0000 0 0 72.0000 0.0000 0.0000 cm /Im1 Do Q\nendstream\nendobj\n",
        "<<\n/Length 64\n/Subtype /Image\n/ColorSpace /DeviceGray\n/Width 8\n/Height 8\n"
        "/BitsPerComponent 8\n>>\nstream\n"
            + pixels + "\nendstream\nendobj\n",
    };
    QByteArray pdf = "%PDF-1.5\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i];
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 7\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<<\n/Size 7\n/Root 1 0 R\n/Info 2 0 R\n>>\nstartxref\n" + QByteArray::number(xref)
        + "\n%%EOF\n";
    return pdf;
}

void appendPage(const QString& path, bool append)
{
    imaging::ImageControl img;
    testpages::Canvas c(40, 30);
    c.box(5, 5, 10, 10);
    img.assignHandle(c.toPix(1));
    img.setSaveFileName(path);
    img.setSaveFileType(imaging::FileType::TiffBitonal);
    img.setSaveCompression(imaging::Compression::Group4);
    img.setAppend(append);
    img.save();
    ASSERT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
}

TEST(PendingFiles, TheInstalledOneTakesTheAppendedPages)
{
    testenv::TestEnv env;
    const QString path = env.path(QStringLiteral("two.tif"));
    imaging::PendingFiles own;
    imaging::setPendingFiles(&own);
    appendPage(path, false);
    appendPage(path, true);
    EXPECT_EQ(own.pageCount(path), 2);
    {
        imaging::PendingFiles other;
        imaging::setPendingFiles(&other);
        EXPECT_FALSE(imaging::ImageControl::hasAppendedFile(path));
        imaging::setPendingFiles(&own);
    }
    EXPECT_EQ(imaging::ImageControl::appendedPageCount(path), 2);
    ASSERT_TRUE(imaging::ImageControl::finishAppendedFile(path));
    EXPECT_FALSE(own.has(path));
    imaging::setPendingFiles(nullptr);
    imaging::ImageControl img;
    EXPECT_EQ(img.pageCount(path), 2);
}

TEST(PendingFiles, GoingAwayUninstallsItself)
{
    testenv::TestEnv env;
    const QString path = env.path(QStringLiteral("one.tif"));
    {
        imaging::PendingFiles own;
        imaging::setPendingFiles(&own);
        appendPage(path, false);
        appendPage(path, true);
        EXPECT_TRUE(own.has(path));
    }
    EXPECT_EQ(&imaging::pendingFiles(), &imaging::pendingFiles());
    EXPECT_FALSE(imaging::pendingFiles().has(path));
}

// Every entry of the folder, hidden ones too.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct KindCase {
    const char* name;
    bool pdf;
    const char* file;
};

class PendingKind : public ::testing::TestWithParam<KindCase> {
protected:
    void TearDown() override { platform::fs::clearFaults(); }
    // Saves one drawn page to path, appending or not, in the row's kind.
    bool savePage(const QString& path, bool append)
    {
        imaging::ImageControl img;
        testpages::Canvas c(40, 30);
        c.box(5, 5, 10, 10);
        img.assignHandle(c.toPix(1));
        img.setSaveFileName(path);
        img.setSaveFileType(GetParam().pdf ? imaging::FileType::Pdf : imaging::FileType::TiffBitonal);
        img.setSaveCompression(imaging::Compression::Group4);
        img.setSavePdfCompression(imaging::PdfCompression::Group4);
        img.setAppend(append);
        img.save();
        return img.lastError() == 0;
    }
    int pagesOf(const QString& path)
    {
        if (GetParam().pdf)
            return testenv::pdfPageCount(path);
        imaging::ImageControl img;
        return img.pageCount(path);
    }
};

// The pages go to a hidden working file beside the target as they come;
// the target keeps what it held until the finish renames the file over it.
TEST_P(PendingKind, PagesWaitInAHiddenWorkingFileUntilTheFinish)
{
    testenv::TestEnv env;
    imaging::PendingFiles own;
    imaging::setPendingFiles(&own);
    const QString folder = env.path(QStringLiteral("out"));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + QString::fromUtf8(GetParam().file);
    ASSERT_TRUE(savePage(path, false));
    const QByteArray first = testenv::readBytes(path);
    for (int k = 2; k <= 4; ++k)
        ASSERT_TRUE(savePage(path, true)) << k;
    const QString working = platform::fs::partialName(QString::fromUtf8(GetParam().file));
    EXPECT_EQ(entriesOf(folder), QStringList({ working, QString::fromUtf8(GetParam().file) }));
    EXPECT_EQ(testenv::readBytes(path), first);
    ASSERT_TRUE(own.finish(path));
    EXPECT_EQ(entriesOf(folder), QStringList({ QString::fromUtf8(GetParam().file) }));
    EXPECT_EQ(pagesOf(path), 4);
    imaging::setPendingFiles(nullptr);
}

// A page that fails, a discard and the owner going away each remove the
// working file, and the target stays as it was.
TEST_P(PendingKind, AFileThatIsNotFinishedLeavesNoWorkingFile)
{
    testenv::TestEnv env;
    const QString folder = env.path(QStringLiteral("out"));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + QString::fromUtf8(GetParam().file);
    const QStringList targetAlone { QString::fromUtf8(GetParam().file) };
    for (int how = 0; how < 3; ++how) {
        auto own = std::make_unique<imaging::PendingFiles>();
        imaging::setPendingFiles(own.get());
        ASSERT_TRUE(savePage(path, false));
        const QByteArray first = testenv::readBytes(path);
        ASSERT_TRUE(savePage(path, true));
        ASSERT_TRUE(savePage(path, true));
        if (how == 0) {
            platform::fs::injectFault(platform::fs::Op::Write, 1, QStringLiteral("磁盘已满"));
            EXPECT_FALSE(savePage(path, true));
            EXPECT_FALSE(own->has(path));
        } else if (how == 1) {
            own->discard(path);
        } else {
            own.reset();
        }
        EXPECT_EQ(entriesOf(folder), targetAlone) << how;
        EXPECT_EQ(testenv::readBytes(path), first) << how;
        imaging::setPendingFiles(nullptr);
    }
}

// A target that the system wrote before is continued with its own pages
// first: a multi-page TIFF, and a one-page PDF in the layout of Leptonica's
// writer (whose page tree lacks its "endobj").
TEST_P(PendingKind, ContinuesTheTargetAsItStands)
{
    testenv::TestEnv env;
    imaging::PendingFiles own;
    imaging::setPendingFiles(&own);
    const QString path = env.path(QString::fromUtf8(GetParam().file));
    int before = 1;
    if (GetParam().pdf) {
        testenv::writeBytes(path, leptonicaLayoutPdf());
    } else {
        ASSERT_TRUE(savePage(path, false));
        ASSERT_TRUE(savePage(path, true));
        ASSERT_TRUE(own.finish(path));
        before = 2;
    }
    ASSERT_EQ(pagesOf(path), before);
    ASSERT_TRUE(savePage(path, true));
    EXPECT_EQ(own.pageCount(path), before + 1);
    ASSERT_TRUE(own.finish(path));
    EXPECT_EQ(pagesOf(path), before + 1);
    imaging::setPendingFiles(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PendingKind,
    ::testing::Values(KindCase { "Tiff", false, "doc.tif" }, KindCase { "Pdf", true, "doc.pdf" }),
    testenv::rowsNamedBy(&KindCase::name));

} // namespace
