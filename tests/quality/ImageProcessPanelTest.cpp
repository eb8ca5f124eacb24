// The panel of the quality-check window, read in the window at its own size
// and at the sizes it gets maximised on common small screens: every caption
// and control shows whole, none under "退出 ", and a window too small for the
// panel scrolls the panel instead of hiding buttons.
#include "QualityTestSupport.h"
#include "support/CaseName.h"
#include "support/ReadableControls.h"

#include "quality/ImageProcessKeys.h"

#include <QRegularExpression>

#include <QScrollArea>
#include <QScrollBar>

namespace {

using qualitytest::kPanelControls;
using qualitytest::QualityWindowTest;
using testenv::WindowSize;

class QualityWindowLayout : public QualityWindowTest, public ::testing::WithParamInterface<WindowSize> { };

TEST_P(QualityWindowLayout, EveryControlReadsWhole)
{
    open(3);
    testenv::showAt(window.get(), GetParam().size);
    EXPECT_EQ(testenv::unreadableControls(window.get(), kPanelControls), std::vector<std::string>());
}

std::vector<WindowSize> sizes()
{
    std::vector<WindowSize> s = testenv::commonWindowSizes();
    s.push_back({ "Window900x600", QSize(900, 600) });
    return s;
}

// An archive number too long to wrap widens the panel: its right column
// ("下一页[>]", "删除") still reads whole.
TEST_P(QualityWindowLayout, ALongArchiveNumberLeavesEveryControlWhole)
{
    viewertest::openBatch(env);
    const QString name = QStringLiteral("2024-ABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789");
    viewertest::makeDocument(name, 3);
    openWindow(name);
    testenv::showAt(window.get(), GetParam().size);
    EXPECT_EQ(child<QLabel>("txtDocName")->text(), name);
    EXPECT_EQ(testenv::unreadableControls(window.get(), kPanelControls), std::vector<std::string>());
    EXPECT_GE(view()->width(), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, QualityWindowLayout, ::testing::ValuesIn(sizes()), testenv::rowsNamedBy(&WindowSize::name));

TEST_F(QualityWindowTest, ASmallWindowScrollsItsPanelAndKeepsAMinimumSize)
{
    open(3);
    testenv::showAt(window.get(), QSize(200, 200));
    EXPECT_GE(window->width(), window->minimumWidth());
    EXPECT_GT(window->minimumWidth(), 200);
    auto* area = window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "the panel scrolls";
    // Whatever the height, "退出 " stays at the foot and every button can be
    // scrolled into view whole.
    EXPECT_EQ(testenv::unreadableControls(window.get(), kPanelControls), std::vector<std::string>());
}

// Tab walks the panel top to bottom as the panel builds it, from the page
// box through every button that is enabled down to "退出 ", and round again.
TEST_F(QualityWindowTest, TabFollowsThePanelFromTopToBottom)
{
    open(3);
    click("txtCurPage");
    ASSERT_EQ(QApplication::focusWidget(), pageBox());
    QStringList walked;
    do {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        walked << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    } while (QApplication::focusWidget() != pageBox() && walked.size() <= kPanelControls.size());
    EXPECT_EQ(QApplication::focusWidget(), pageBox()) << "round again";
    int last = -1;
    for (const QString& name : walked) {
        const int at = kPanelControls.indexOf(name);
        EXPECT_GT(at, last) << name.toStdString() << " out of the panel's order";
        last = std::max(last, at);
    }
    EXPECT_EQ(walked.last(), QStringLiteral("btnExit"));
    for (const QString& name : kPanelControls) {
        auto* b = window->findChild<QPushButton*>(name);
        if (b && b->isEnabled()) {
            EXPECT_TRUE(walked.contains(name)) << name.toStdString() << " is never reached";
        }
    }
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
    EXPECT_EQ(fileState(), before);
    EXPECT_TRUE(messages().empty());
}

// A caption that names a key in brackets ("向左90[Q]", "前一页[<]") names the
// key that runs that very button.
TEST_F(QualityWindowTest, EveryKeyInACaptionRunsThatButton)
{
    open(2);
    const QRegularExpression bracket(QStringLiteral("\\[(.)\\]$"));
    QStringList named;
    for (QPushButton* b : child<QWidget>("FrameScanner")->findChildren<QPushButton*>()) {
        const QRegularExpressionMatch m = bracket.match(b->text());
        if (!m.hasMatch())
            continue;
        const QChar k = m.captured(1).at(0);
        const int code = k == QLatin1Char('<') ? 188 : k == QLatin1Char('>') ? 190 : k.toUpper().unicode();
        EXPECT_EQ(quality::ImageProcessKeys::buttonFor(code), b->objectName()) << b->text().toStdString();
        named << b->objectName();
    }
    EXPECT_TRUE(named.contains(QStringLiteral("btnPrePage")));
    EXPECT_TRUE(named.contains(QStringLiteral("btnSaveGotoNextPage")));
}

} // namespace
