#pragma once
// The page viewer as its host composes it, for the viewer's widget tests: a
// shown ImageView over the open batch "b1" with the ten-page document "D1",
// and the ways a test reaches its toolbar, boxes and views; BandTest adds the
// mouse on a view at actual size, for the band and mouse tests.
#include "ViewerTestDocument.h"
#include "support/LogText.h"
#include "support/ToolbarDriver.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMap>
#include <QMouseEvent>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>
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

// The open batch "b1" with the ten-page document "D1" and a viewer shown at
// 1200 x 800; what the viewer shows first is the fixture's to choose.
class ShownViewer : public ::testing::Test {
protected:
    void showViewer()
    {
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 10);
        view = std::make_unique<viewer::ImageView>();
        view->resize(1200, 800);
        view->show();
    }
    QString logText() const { return testenv::logText(env); }

    testenv::TestEnv env;
    std::unique_ptr<viewer::ImageView> view;
};

class ImageViewTest : public ShownViewer {
protected:
    void SetUp() override
    {
        showViewer();
        view->Refresh();
    }
    QAction* button(const char* key) { return view->findChild<QAction*>(QString::fromLatin1(key)); }
    // A left click on the toolbar button of `key`, as the operator gives it.
    void click(const char* key)
    {
        testenv::clickToolButton(
            view->findChild<QToolBar*>(QStringLiteral("tlPage")), QString::fromLatin1(key));
    }
    QComboBox* box(const char* name) { return view->findChild<QComboBox*>(QString::fromLatin1(name)); }
    QStringList tags(int count)
    {
        QStringList t;
        for (int i = 0; i < count; ++i)
            t << view->ImgView(i)->tag();
        return t;
    }
    void pressKeyIn(QObject* target, Qt::Key key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }
};

// One mouse event on view v at widget point at.
inline void mouse(
    viewer::PageView* v, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
    QMouseEvent e(type, QPointF(at), v->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &e);
}

// Press, two moves and release with one button.
inline void band(viewer::PageView* v, Qt::MouseButton button, QPoint from, QPoint to)
{
    mouse(v, QEvent::MouseButtonPress, button, button, from);
    mouse(v, QEvent::MouseMove, Qt::NoButton, button, (from + to) / 2);
    mouse(v, QEvent::MouseMove, Qt::NoButton, button, to);
    mouse(v, QEvent::MouseButtonRelease, button, Qt::NoButton, to);
}

inline QRgb pixel(const imaging::ImageControl& c, int x, int y)
{
    return imaging::toQImage(c.handle()).convertToFormat(QImage::Format_RGB32).pixel(x, y);
}

inline bool black(QRgb p)
{
    return qGray(p) < 60;
}

inline bool white(QRgb p)
{
    return qGray(p) > 200;
}

// A shown viewer with "D1" loaded, the band tool cutting (MouseOpType 1),
// view 0 at actual size and the document's files as they were.
class BandTest : public ShownViewer {
protected:
    void SetUp() override
    {
        showViewer();
        view->LoadImage(QStringLiteral("D1"));
        view->setMouseOpType(1);
        actualSize(0);
        before = fileState();
    }
    // Zoom 1 on view i; widget point of image pixel (0, 0).
    void actualSize(int i)
    {
        view->ImgView(i)->setZoom(1);
        const QPointF o = view->ImgView(i)->viewport().imageRectInView().topLeft();
        origin = QPoint(int(std::ceil(o.x())), int(std::ceil(o.y())));
    }
    QPoint at(int x, int y) const { return origin + QPoint(x, y); }
    // Every file of the document with its bytes.
    QMap<QString, QByteArray> fileState() const
    {
        QMap<QString, QByteArray> m;
        const QDir d(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1"));
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
            m[f] = testenv::readBytes(d.filePath(f));
        return m;
    }
    void setWhiteSample()
    {
        imaging::ImageControl sample;
        sample.blankCanvas(10, 10, 1, 0x80000005);
        view->SetSelectReplaceImage(sample);
    }
    imaging::ImageControl& page0() { return view->ImgView(0)->control(); }

    QPoint origin;
    QMap<QString, QByteArray> before;
};

} // namespace viewertest
