// The toolbar's pictures: each button key draws its own 24 x 24 picture; an
// unknown key gives an empty one.
#include "viewer/ToolbarPictures.h"

#include "support/TestEnv.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <map>

using viewer::ToolbarPictures;

namespace {

// Renders the key's picture at 24 x 24 and converts it to ARGB32, so alpha can be read the same
// way for every key and two pictures can be compared with ==.
QImage image(const QString& key)
{
    return ToolbarPictures::picture(key)
        .pixmap(QSize(24, 24))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// A picture is blank only when every pixel has zero alpha, so one visible pixel makes it false; a
// 0 x 0 image counts as blank.
bool blank(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0)
                return false;
    return true;
}

TEST(ToolbarPictures, EveryButtonKeyHasItsOwnPicture)
{
    testenv::TestEnv env;
    const char* keys[] = { "PrePage", "NextPage", "ZoomIn", "ZoomOut", "FitToWidth", "FitToALL", "Left90",
        "Right90", "opNone", "opHand", "opSelectEyeBall", "opZoomIn", "opZoomOut", "opZoomRect",
        "OnePageView", "TwoPageView", "FourPageView", "EightPageView" };
    // Keyed by the literal's pointer rather than its text, which works because every entry of keys
    // has different text.
    std::map<const char*, QImage> drawn;
    for (const char* key : keys) {
        const QImage img = image(QString::fromLatin1(key));
        EXPECT_EQ(img.size(), QSize(24, 24)) << key;
        EXPECT_FALSE(blank(img)) << key;
        // Each new picture is compared with all earlier ones, so the 18 keys give 17 + 16 + ... +
        // 1 = 153 comparisons, and any pair that draws alike fails.
        for (const auto& [other, picture] : drawn)
            EXPECT_NE(img, picture) << key << " looks like " << other;
        drawn[key] = img;
    }
}

TEST(ToolbarPictures, AnUnknownKeyGivesAnEmptyPicture)
{
    testenv::TestEnv env;
    const QImage img = image(QStringLiteral("NoSuchButton"));
    EXPECT_EQ(img.size(), QSize(24, 24));
    EXPECT_TRUE(blank(img));
}

} // namespace
