/*
 * Tests ChosenPagesRun, which walks a list of page numbers of a loaded document, puts each page's
 * picture into one shared ImageControl and hands it to a step callback while a ProgressFrame shows
 * the count. The fixture opens a batch, makes a three-page document D1 and loads it before each
 * test. The progress frame lives inside a host widget, so its visibility is checked relative to
 * that host. The tests cover the count shown at each step, input that arrives during a run, a step
 * that throws, and two list entries that name one file.
 */
#include "viewer/ChosenPagesRun.h"

#include "ViewerTestDocument.h"
#include "store/Document.h"
#include "viewer/ProgressFrame.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class ChosenPagesRunTest : public ::testing::Test {
protected:
    // Runs before each test body, so every test starts from a freshly made and loaded D1.
    void SetUp() override
    {
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 3);
        ASSERT_TRUE(document.LoadDocument(QStringLiteral("D1")));
    }
    testenv::TestEnv env;
    ::Document document;
    // Parent of the progress frame; isVisibleTo(&host) asks whether the frame itself is shown,
    // whatever the host's own state.
    QWidget host;
    viewer::ProgressFrame progress { &host };
    imaging::ImageControl work;
};

TEST_F(ChosenPagesRunTest, InputDuringTheRunIsDroppedNotRunAfterwards)
{
    QLineEdit box;
    box.show();
    QStringList seen;
    // Two pages are chosen, so the label must read 1/2 at the first step and 2/2 at the second.
    // Each step posts a key press to the box and returns false.
    viewer::ChosenPagesRun run(document, work, progress);
    run.run({ 1, 3 }, [&](imaging::ImageControl&) {
        seen << progress.lblProValue()->text();
        EXPECT_TRUE(progress.isVisibleTo(&host));
        QCoreApplication::postEvent(
            &box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        return false;
    });
    // Flushes anything still queued after run returns, so an empty box proves the posted keys were
    // discarded and not merely delayed.
    QCoreApplication::processEvents();
    EXPECT_EQ(box.text(), QString());
    EXPECT_EQ(seen, (QStringList { QStringLiteral("1/2"), QStringLiteral("2/2") }));
    EXPECT_FALSE(progress.isVisibleTo(&host));
    EXPECT_TRUE(run.failedPages().isEmpty());
}

TEST_F(ChosenPagesRunTest, StepErrorEndsTheRunAndHidesTheProgress)
{
    viewer::ChosenPagesRun run(document, work, progress);
    int steps = 0;
    // The second call throws. A count of 2 afterwards shows that page 3 was never visited, and the
    // frame must be hidden on this exception path too.
    EXPECT_THROW(run.run({ 1, 2, 3 },
                     [&](imaging::ImageControl&) -> bool {
                         if (++steps == 2)
                             throw imaging::ImagingError(
                                 imaging::ImageError::OperationFailed, QStringLiteral("x"));
                         return false;
                     }),
        imaging::ImagingError);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(progress.isVisibleTo(&host));
}

TEST_F(ChosenPagesRunTest, TwoEntriesOfOneFileAreCorrectedOneAfterTheOther)
{
    const QString folder = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1");
    // Doc.dat is rewritten so that entries 1 and 2 both name P1 and entry 3 names P2; the document
    // is then loaded again to take the new list.
    testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), "P1$P1$P2$");
    ASSERT_TRUE(document.LoadDocument(QStringLiteral("D1")));
    viewer::ChosenPagesRun run(document, work, progress);
    // The step turns each page by 90 and returns true, and the turns appear in the files read back
    // below.
    run.run({ 1, 2, 3 }, [](imaging::ImageControl& img) {
        img.rotate(90);
        return true;
    });
    imaging::ImageControl p1, p2;
    p1.load(folder + QStringLiteral("/P1.tif"));
    p2.load(folder + QStringLiteral("/P2.tif"));
    // P1 gets two quarter turns, so its width goes 120, 160, 120. The second turn must start from
    // the first one's result; the pixel 12 in from the far corner being set tells a half turn from
    // none.
    EXPECT_EQ(p1.width(), 120) << "page 1 turned twice: a half turn";
    EXPECT_EQ(p1.handle().pixel(120 - 12, 160 - 12), 1u) << "its corner box is now bottom right";
    // P2 is turned once, so its width goes from 120 to 160.
    EXPECT_EQ(p2.width(), 160);
    EXPECT_TRUE(run.failedPages().isEmpty());
}

} // namespace
