// The progress display of a run over chosen pages, on its own: hidden until
// a run begins, "i/n" and the bar at each page, hidden again at the end.
#include "viewer/ProgressFrame.h"

#include "support/TestEnv.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

using viewer::ProgressFrame;

namespace {

TEST(ProgressFrame, CountsThePagesOfARunAndHidesAtItsEnd)
{
    testenv::TestEnv env;
    QWidget host;
    host.resize(800, 600);
    auto* below = new QWidget(&host);
    ProgressFrame progress(&host);
    below->setGeometry(0, 0, 800, 600); // made after it: it lies on top until a run
    host.show();
    EXPECT_FALSE(progress.isVisibleTo(&host));
    EXPECT_EQ(progress.findChild<QGroupBox*>(QStringLiteral("frameProccessCaption"))->title(),
        QStringLiteral("批量保存进度"));
    EXPECT_EQ(progress.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("处理进度："));

    progress.begin(4);
    EXPECT_TRUE(progress.isVisibleTo(&host));
    EXPECT_EQ(host.childAt(progress.geometry().center()) == below, false) << "the frame is raised";
    EXPECT_EQ(progress.ProBar()->minimum(), 0);
    EXPECT_EQ(progress.ProBar()->maximum(), 4);
    for (int i = 1; i <= 4; ++i) {
        progress.step(i);
        EXPECT_EQ(progress.lblProValue()->text(), QStringLiteral("%1/4").arg(i));
        EXPECT_EQ(progress.ProBar()->value(), i);
    }
    progress.end();
    EXPECT_FALSE(progress.isVisibleTo(&host));
    EXPECT_EQ(progress.lblProValue()->text(), QStringLiteral("4/4"));

    // The next run counts from its own length.
    progress.begin(2);
    progress.step(1);
    EXPECT_EQ(progress.lblProValue()->text(), QStringLiteral("1/2"));
    EXPECT_EQ(progress.ProBar()->maximum(), 2);
}

} // namespace
