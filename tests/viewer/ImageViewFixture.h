#pragma once
// The page viewer as its host composes it, for the viewer's widget tests: a
// shown ImageView over the open batch "b1" with the ten-page document "D1",
// and the ways a test reaches its toolbar, boxes and views.
#include "ViewerTestDocument.h"
#include "support/LogText.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

namespace viewertest {

// Counts a signal's emissions and keeps the last int argument.
struct Spy {
    template <typename Sender, typename Signal> Spy(Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &context, [this](auto... args) {
            ++n;
            ((last = int(args)), ...);
        });
    }
    int count() const { return n; }
    QObject context;
    int n = 0;
    int last = -99;
};

class ImageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 10);
        view = std::make_unique<viewer::ImageView>();
        view->resize(1200, 800);
        view->show();
        view->Refresh();
    }
    QAction* button(const char* key) { return view->findChild<QAction*>(QString::fromLatin1(key)); }
    QComboBox* box(const char* name) { return view->findChild<QComboBox*>(QString::fromLatin1(name)); }
    QStringList tags(int count)
    {
        QStringList t;
        for (int i = 0; i < count; ++i)
            t << view->ImgView(i)->tag();
        return t;
    }
    QString logText() const { return testenv::logText(env); }
    void pressKeyIn(QObject* target, Qt::Key key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }

    testenv::TestEnv env;
    std::unique_ptr<viewer::ImageView> view;
};

} // namespace viewertest
