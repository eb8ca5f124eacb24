// The readability check measures a label's text as Qt paints it: a framed
// label indents its text past the frame, so a label just wide enough for its
// frame and text shows the text cut, and the check says so.
#include "support/ReadableControls.h"

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The rightmost column inside the frame that holds a dark pixel, -1 if none.
int lastInkColumn(QLabel& label)
{
    const QImage shot = label.grab().toImage();
    const int frame = label.frameWidth();
    for (int x = shot.width() - frame - 1; x >= frame; --x) {
        for (int y = frame; y < shot.height() - frame; ++y) {
            if (qGray(shot.pixel(x, y)) < 128)
                return x;
        }
    }
    return -1;
}

TEST(ReadableControls, AFramedLabelReadsWholeOnlyWithRoomForItsIndent)
{
    QWidget window;
    auto* label = new QLabel(QStringLiteral("正在导出档案包..."), &window);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    const int frame = label->frameWidth();
    ASSERT_GT(frame, 0);
    const int text = QFontMetrics(font).horizontalAdvance(label->text());
    window.resize(2 * text, 40);
    window.show();
    QApplication::processEvents();

    label->setGeometry(0, 0, 2 * text, 24);
    const int ink = lastInkColumn(*label);
    ASSERT_GT(ink, 0);

    // Room for the frame and the text only: the text's end lies under the
    // right frame or past it.
    label->setFixedWidth(2 * frame + text);
    EXPECT_GE(ink, label->width() - frame) << "the screen shows it whole";
    EXPECT_NE(testenv::unreadable(label), QString());

    // Room for the indent as well: whole, on the screen and by the check.
    label->setFixedWidth(2 * frame + text + QFontMetrics(font).horizontalAdvance(QLatin1Char('x')) / 2);
    EXPECT_LT(ink, label->width() - frame);
    EXPECT_EQ(lastInkColumn(*label), ink);
    EXPECT_EQ(testenv::unreadable(label), QString());
}

} // namespace
