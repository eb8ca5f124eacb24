// The pending multi-page files are an object: the one installed takes the
// appending saves, and another one never sees them.
#include "imaging/PendingFiles.h"

#include "imaging/ImageControl.h"

#include "imaging/TestPages.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
