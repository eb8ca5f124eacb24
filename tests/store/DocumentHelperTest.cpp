// The import and export worker of the windows without image controls: its
// page delete and thumbnails.
#include "store/DocumentHelper.h"

#include "StoreTestDocument.h"

#include <gtest/gtest.h>

using imaging::ImageControl;
using storetest::ImportTest;
using storetest::markedPage;
using storetest::writeImageFile;

namespace {

TEST_F(ImportTest, DeletePageRemovesOnePageOfAMultiPageFile)
{
    const QString path = threePages();
    // Pages are counted from 1. Deleting page 2 leaves two pages, and the new page 2 must hold the
    // same rows as markedPage(9).
    EXPECT_TRUE(helper.DeletePage(path, 2));
    ImageControl img;
    EXPECT_EQ(img.pageCount(path), 2);
    img.setPageNumber(2);
    img.load(path);
    EXPECT_EQ(testpages::rowsOf(img.handle()), testpages::rowsOf(markedPage(9)));
    // A page past the end fails, and the log entry carries the helper's prefix.
    EXPECT_FALSE(helper.DeletePage(path, 7));
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("DocumentHelper-DeletePage-Err:")));
}

TEST_F(ImportTest, ThumbnailsShrinkByTheGivenFactor)
{
    const QString path = env.path(QStringLiteral("big.tif"));
    ASSERT_TRUE(writeImageFile(path, storetest::onePage(markedPage(1, 101, 57))));
    // The thumbnail is written beside the file with "_B" appended. Each side is divided by 4 and
    // truncated: 101 gives 25 and 57 gives 14.
    ASSERT_TRUE(helper.CreateThumbnailImage(path, 4));
    ImageControl img;
    img.load(path + QStringLiteral("_B"));
    EXPECT_EQ(img.width(), 25);
    EXPECT_EQ(img.height(), 14);
    // A factor of 0 and a missing source file are both refused.
    EXPECT_FALSE(helper.CreateThumbnailImage(path, 0));
    EXPECT_FALSE(helper.CreateThumbnailImage(env.path(QStringLiteral("missing.tif")), 2));
    helper.Terminate();
}

// Every member but the import starts from empty hidden images, so nothing a
// call before it left there goes into its work.
TEST_F(ImportTest, MembersEmptyTheHiddenImagesFirst)
{
    const QString path = threePages();
    auto fill = [&] {
        // Both hidden controls get an image, so each call below can show that it emptied them.
        helper.ImgControl().assignHandle(markedPage(1));
        helper.ImgPageCount().assignHandle(markedPage(2));
    };
    auto empty = [&] { return !helper.ImgControl().hasImage() && !helper.ImgPageCount().hasImage(); };
    fill();
    EXPECT_TRUE(helper.DeletePage(path, 3));
    EXPECT_TRUE(empty()) << "DeletePage";
    fill();
    EXPECT_FALSE(helper.DeletePage(path, 9));
    EXPECT_TRUE(empty()) << "a failed DeletePage";
    fill();
    EXPECT_TRUE(helper.CreateThumbnailImage(path, 2));
    EXPECT_TRUE(empty()) << "CreateThumbnailImage";
    fill();
    // Emptying is expected even when the call fails.
    EXPECT_FALSE(helper.DeleteDocumentForDocumentID(QStringLiteral("NONE")));
    EXPECT_TRUE(empty()) << "DeleteDocumentForDocumentID";
    fill();
    helper.Terminate();
    EXPECT_TRUE(empty()) << "Terminate";
}

TEST_F(ImportTest, AFailedPageDeleteLogsTheImagingErrorCode)
{
    const QString path = threePages();
    // Page 0 is out of range, and the log is expected to carry that error's numeric code.
    EXPECT_FALSE(helper.DeletePage(path, 0));
    EXPECT_TRUE(batch.logText().contains(
        QStringLiteral(" ImgDelete.ImagError=%1").arg(int(imaging::ImageError::PageOutOfRange))))
        << batch.logText().toStdString();
    EXPECT_FALSE(helper.DeletePage(env.path(QStringLiteral("missing.tif")), 1));
    EXPECT_TRUE(batch.logText().contains(
        QStringLiteral(" ImgDelete.ImagError=%1").arg(int(imaging::ImageError::FileNotFound))))
        << batch.logText().toStdString();
    // Failures are only logged; no prompt reaches the operator.
    EXPECT_TRUE(env.prompts().calls().empty());
}

} // namespace
