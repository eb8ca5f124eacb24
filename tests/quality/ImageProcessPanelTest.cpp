// The panel of the quality-check window, read in the window at its own size
// and at the sizes it gets maximised on common small screens: every caption
// and control shows whole, none under "退出 ", and a window too small for the
// panel scrolls the panel instead of hiding buttons.
#include "QualityTestSupport.h"
#include "support/CaseName.h"
#include "support/ReadableControls.h"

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

} // namespace
