// The viewer's zoom: the zoom buttons, the zoom box and its text.
#include "ImageViewFixture.h"
#include "platform/AppFolder.h"
#include "support/CaseName.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using viewer::ImageView;
using viewertest::ImageViewTest;
using viewertest::Spy;

namespace {

// Each ZoomIn multiplies the zoom by 4/3 from a start of 1: 1.3333, then 1.7778, then 2.3704,
// shown with two decimals and a percent sign.
TEST_F(ImageViewTest, ZoomButtonsAndZoomText)
{
    view->LoadImage(QStringLiteral("D1"));
    view->setZoomFactor(1);
    QComboBox* zoom = box("cboZoom");
    const char* expected[] = { "133.33%", "177.78%", "237.04%" };
    for (const char* text : expected) {
        click("ZoomIn");
        EXPECT_EQ(zoom->currentText(), QString::fromLatin1(text));
    }
    view->setZoomFactor(1);
    click("ZoomOut");
    // ZoomOut from 1 gives the reciprocal step, 0.75.
    EXPECT_EQ(zoom->currentText(), QStringLiteral("75.00%"));
    click("FitToWidth");
    EXPECT_EQ(zoom->currentText(), view->GetZoomText());
    // The drawn page is 120 pixels wide, so fitting to width makes the zoom the view's width
    // divided by 120.
    EXPECT_NEAR(view->ZoomFactor(), view->ImgView(0)->width() / 120.0, 1e-4);
}

struct ZoomBoxCase {
    const char* typed;
    // The typed text is read as a percentage, with or without the "%" sign.
    float factor; // 0: refused with the box
};

class ImageViewZoomBox : public ImageViewTest, public ::testing::WithParamInterface<ZoomBoxCase> { };

TEST_P(ImageViewZoomBox, EnterReadsTheTypedZoom)
{
    const ZoomBoxCase& c = GetParam();
    view->LoadImage(QStringLiteral("D1"));
    // Starting at 0.5 lets a refused entry be seen to leave the zoom unchanged.
    view->setZoomFactor(0.5f);
    QComboBox* zoom = box("cboZoom");
    zoom->setEditText(QString::fromLatin1(c.typed));
    pressKeyIn(zoom->lineEdit(), Qt::Key_Return);
    if (c.factor > 0) {
        EXPECT_FLOAT_EQ(view->ZoomFactor(), c.factor) << c.typed;
        EXPECT_TRUE(env.prompts().messages().empty());
    } else {
        EXPECT_FLOAT_EQ(view->ZoomFactor(), 0.5f) << c.typed;
        ASSERT_EQ(env.prompts().messages().size(), 1u) << c.typed;
        EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("输入的不是有效的数字值!"));
        EXPECT_EQ(env.prompts().messages()[0].title, platform::appTitle() + QStringLiteral("[ImageView]"));
        EXPECT_EQ(env.prompts().messages()[0].icon, platform::Icon::Information);
    }
}

// Accepted values are bounded: "99999" caps at 32 (3200%), and "0.5" (0.5%) is raised to 0.01.
// Non-numeric, zero and negative entries are refused with a message.
INSTANTIATE_TEST_SUITE_P(Texts, ImageViewZoomBox,
    ::testing::Values(ZoomBoxCase { "150%", 1.5f }, ZoomBoxCase { "150", 1.5f },
        ZoomBoxCase { "99999", 32.0f }, ZoomBoxCase { "0.5", 0.01f }, ZoomBoxCase { "abc", 0 },
        ZoomBoxCase { "0", 0 }, ZoomBoxCase { "-20%", 0 }),
    [](const auto& info) { return testenv::caseName(std::string("typed ") + info.param.typed); });

TEST_F(ImageViewTest, ZoomBoxPresetKeepsItsText)
{
    view->LoadImage(QStringLiteral("D1"));
    QComboBox* zoom = box("cboZoom");
    // Preset index 4 is 400%; picking it keeps the preset's own text rather than a two-decimal
    // form such as "400.00%".
    zoom->setCurrentIndex(4);
    emit zoom->activated(4);
    EXPECT_FLOAT_EQ(view->ZoomFactor(), 4.0f);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("400%"));
}

} // namespace
