// The corrections over chosen pages on scanned-looking pages (a sheet of text
// turned on a dark lid, with punch holes), drawn at 150 dpi to keep the test
// quick: each page comes out as the correction promises.
#include "viewer/ImageView.h"

#include "ViewerTestDocument.h"
#include "imaging/Corrections.h"
#include "imaging/TestPages.h"
#include "store/mdlImageProcess.h"
#include "support/DialogDriver.h"

#include <gtest/gtest.h>

#include <cmath>

using imaging::ImageControl;
using namespace viewertest;
using namespace testenv;

namespace {

constexpr int kW = 1240, kH = 1754; // A4 at 150 dpi

// Draws a page sized kW by kH at the given skew, deriving the two flag arguments from depth (the
// first true only for 32, the second for every depth but 1). It then stamps two discs and converts
// the canvas to the requested depth at 150 dpi.
imaging::PixHandle scan(int depth, double skew)
{
    testpages::Canvas c = testpages::scannedPage(skew, 20, depth == 32, depth != 1, kW, kH);
    // Both discs sit at x 80, so their centres (80, 600) and (80, 1150) fall inside the 50-pixel
    // windows starting at x 55 that the punch-hole test checks.
    c.disc(80, 600, 17, 20); // 6 mm holes
    c.disc(80, 1150, 17, 20);
    return c.toPix(depth, 150);
}

class CorrectionsOnScans : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewertest::openBatch(env);
        const QString folder = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1");
        QDir().mkpath(folder);
        QByteArray list;
        // Page n takes depths[n - 1] and skews[n - 1], so pages 1 and 3 are one-bit, page 2 is
        // 8-bit grey, page 4 is 32-bit, and only page 3 starts straight.
        const int depths[] = { 1, 8, 1, 32 };
        const double skews[] = { 2.0, -1.5, 0.0, 1.0 };
        for (int n = 1; n <= 4; ++n) {
            ImageControl c;
            c.assignHandle(scan(depths[n - 1], skews[n - 1]));
            ASSERT_TRUE(mdlImageProcess::SaveImageEx2(c, path(n), true, false));
            // Builds the text "P1$P2$P3$P4$", one entry per saved page, which the view reads from
            // Doc.dat when D1 is loaded below.
            list += QStringLiteral("P%1$").arg(n).toUtf8();
        }
        testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), list);
        view = std::make_unique<viewer::ImageView>();
        view->resize(900, 700);
        view->show();
        view->LoadImage(QStringLiteral("D1"));
    }
    static QString path(int n)
    {
        return mdlGlobal::GetPagePath(QStringLiteral("D1"), QStringLiteral("P%1").arg(n));
    }
    // Reads the page back from its file, so the checks see what the correction saved. A load error
    // fails the test but still returns the handle.
    static imaging::PixHandle page(int n)
    {
        ImageControl c;
        c.load(path(n));
        EXPECT_EQ(c.lastError(), 0) << "page " << n << ": " << c.lastErrorText().toStdString();
        return c.copyHandle();
    }
    // Arms a handler that presses OK on the next modal dialog; it has to be set before the call
    // that opens that dialog.
    static void allPages()
    {
        testenv::onNextModal([](QWidget* w) { clickOn(w, QStringLiteral("btnOK")); });
    }
    testenv::TestEnv env;
    std::unique_ptr<viewer::ImageView> view;
};

TEST_F(CorrectionsOnScans, DeskewStraightensEveryDepth)
{
    allPages();
    view->IO_Deskew(true);
    for (int n = 1; n <= 4; ++n) {
        double confidence = 0;
        const double rest = imaging::corrections::measureSkew(page(n), 80, 5, &confidence);
        EXPECT_LT(std::abs(rest), 0.2) << "page " << n;
    }
    EXPECT_TRUE(env.prompts().messages().empty());
}

TEST_F(CorrectionsOnScans, BorderRemovalClearsTheLidAndKeepsTheText)
{
    // The 600-pixel box at (300, 400) on the straight one-bit page must keep exactly the same
    // dark-pixel count after clearing.
    const long textBefore = testpages::darkPixels(page(3), 300, 400, 600, 600);
    allPages();
    view->IO_BackClear(true);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(testpages::darkPixels(page(n), 0, 0, kW, 10), 0) << "top edge of page " << n;
        EXPECT_EQ(testpages::darkPixels(page(n), 0, 0, 10, kH), 0) << "left edge of page " << n;
    }
    EXPECT_EQ(testpages::darkPixels(page(3), 300, 400, 600, 600), textBefore);
}

TEST_F(CorrectionsOnScans, PunchHolesOnTheLeftGoFromOneBitPages)
{
    // The first dialog sets location 1 and confirms, then arms allPages for the dialog that
    // follows it, so two dialogs are answered in turn.
    testenv::onNextModal([](QWidget* w) {
        clickOn(w, QStringLiteral("optLocation(1)"));
        clickOn(w, QStringLiteral("btnOK"));
        allPages();
    });
    const QByteArray grey = testenv::readBytes(path(2));
    view->IO_RemovalBlob(true);
    EXPECT_EQ(testpages::darkPixels(page(3), 55, 575, 50, 50), 0);
    EXPECT_EQ(testpages::darkPixels(page(3), 55, 1125, 50, 50), 0);
    EXPECT_EQ(testenv::readBytes(path(2)), grey) << "a grey page is skipped";
}

} // namespace
