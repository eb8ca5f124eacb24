// The multi-page TIFF written page by page into a working file: the pages
// stand in it as they were added (copied raw, whatever their codec or byte
// order), and a page that cannot be copied raw is refused with its reason
// and ends the file.
#include "imaging/TiffPageWriter.h"

#include "TiffFiles.h"
#include "imaging/TiffPages.h"
#include "platform/WorkingFile.h"
#include "support/TestEnv.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tiffpages = imaging::tiffpages;

namespace {

using tifffiles::fixture;
using tifffiles::Loaded;
using tifffiles::loadPage;
using tifffiles::writeFile;

TEST(TiffPageWriter, PagesOfEveryCodecAndByteOrderReadBackAsTheyWereAdded)
{
    testenv::TestEnv env;
    const QByteArray g4 = fixture("g4-lsb.tif");
    const QByteArray big = fixture("packbits-be-3pages.tif");
    const QByteArray jpeg = fixture("jpeg-grey.tif");
    const QString target = env.path(QStringLiteral("doc.tif"));
    platform::fs::WorkingFile file(target);
    QString why;
    ASSERT_TRUE(file.open(std::nullopt, &why)) << why.toStdString();
    {
        imaging::TiffPageWriter writer(file);
        for (const QByteArray* added : { &g4, &big, &jpeg })
            ASSERT_TRUE(writer.add(*added, &why)) << why.toStdString();
        EXPECT_EQ(writer.pageCount(), 5);
        ASSERT_TRUE(writer.finish(&why)) << why.toStdString();
    }
    // Finished is not committed: the target comes with the commit.
    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_TRUE(file.commit(&why)) << why.toStdString();

    const QByteArray written = testenv::readBytes(target);
    EXPECT_EQ(tiffpages::count(written), 5);
    EXPECT_EQ(loadPage(target, 1), loadPage(env, g4, 1));
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(loadPage(target, page + 1), loadPage(env, big, page)) << page;
    EXPECT_EQ(loadPage(target, 5), loadPage(env, jpeg, 1));
}

TEST(TiffPageWriter, APageThatCannotBeCopiedRawIsRefusedAndEndsTheFile)
{
    testenv::TestEnv env;
    const QByteArray g4 = fixture("g4-lsb.tif");
    const QByteArray oldJpeg = fixture("hostile-old-jpeg.tif");
    platform::fs::WorkingFile file(env.path(QStringLiteral("doc.tif")));
    QString why;
    ASSERT_TRUE(file.open(std::nullopt, &why)) << why.toStdString();
    imaging::TiffPageWriter writer(file);
    ASSERT_TRUE(writer.add(g4, &why)) << why.toStdString();
    EXPECT_FALSE(writer.add(oldJpeg, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("旧式 JPEG"))) << why.toStdString();
    EXPECT_FALSE(writer.add(g4, &why)) << "nothing more is added after a refusal";
    EXPECT_EQ(writer.pageCount(), 1);
}

} // namespace
