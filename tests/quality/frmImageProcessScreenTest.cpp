// The quality-check window on the operator's screen: restored from its
// maximised state it lies on the screen whole, title bar included. Run on the
// test platform's own screen and, as their own tests, on the small screens
// operators have (TESSAROLL_TEST_SCREEN names the one the run is given).
#include "QualityTestSupport.h"

#include <QScreen>

namespace {

using qualitytest::QualityWindowTest;

TEST_F(QualityWindowTest, RestoredTheWindowAndItsTitleBarLieOnTheScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QByteArray asked = qgetenv("TESSAROLL_TEST_SCREEN");
    if (!asked.isEmpty()) {
        const QSize size = screen->size();
        ASSERT_EQ(QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()), asked);
    }
    open(3);
    ASSERT_TRUE(window->windowState() & Qt::WindowMaximized);
    window->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    const QRect available = screen->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << "frame " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " on "
        << available.width() << "x" << available.height();
    EXPECT_GE(window->frameGeometry().top(), available.top()) << "the title bar lies above the screen";
    // Maximised again it fills the screen, and restored it comes back whole.
    window->showMaximized();
    QApplication::processEvents();
    window->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(available.contains(window->frameGeometry()));
}

} // namespace
