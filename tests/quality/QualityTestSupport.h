#pragma once
// A quality-check window opened on a drawn document of the open batch "b1",
// driven as the operator does: clicks on its buttons, keys to the focused
// control, bands drawn with the mouse on the view.
#include "imaging/CleanUpControl.h"
#include "imaging/PixImage.h"
#include "platform/FileSystem.h"
#include "quality/frmImageProcess.h"
#include "support/OnNextModal.h"
#include "support/WindowFocus.h"
#include "viewer/PageCorrections.h"
#include "viewer/PageView.h"
#include "viewer/ViewerTestDocument.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace qualitytest {

// Every control of the window's panel by objectName, in the order the panel
// builds them, and the view.
inline const QStringList kPanelControls = { "lblDocName", "txtDocName", "lblPageCount", "btnPrePage",
    "txtCurPage", "btnNextPage", "FramePageFile", "btnSplitPage", "btnMergePage", "btnDeletePage", "Frame2",
    "opIPType(0)", "opIPType(1)", "btnLeft90", "btnRight90", "btnRotate180", "btn1Rotate", "btnRotate1",
    "btnBackClear", "btnDespeckle", "btnAutoDeskew", "btnBlobRemoval", "btnLineRemoval", "btnAddBrightness",
    "btnSubBrightness", "btnAddContrast", "btnSubContrast", "btnAddBlack", "btnSubBlack", "FrameDrop",
    "optCur", "optDelete", "Label1", "ImgReplace", "btnChangeColor", "btnSaveGotoNextPage", "btnCancle",
    "btnExit", "Img" };

class QualityWindowTest : public ::testing::Test {
protected:
    // A document "D1" of `pages` pages (page n has n bars), then the window.
    void open(int pages, int depth = 1)
    {
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), pages, [depth](int) { return depth; });
        openWindow(QStringLiteral("D1"));
    }
    void openWindow(const QString& doc)
    {
        window = std::make_unique<frmImageProcess>();
        window->InitForm(doc);
        testenv::focusOn(window.get());
        before = fileState();
    }

    template <typename T = QWidget> T* child(const char* name) const
    {
        T* c = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Where the operator clicks `control`: its middle, or for an option
    // button the middle of its circle and caption (the rest of its width
    // takes no click).
    static QPoint middleOf(QWidget* control)
    {
        if (auto* option = qobject_cast<QRadioButton*>(control)) {
            QStyleOptionButton o;
            o.initFrom(option);
            o.text = option->text();
            o.icon = option->icon();
            o.iconSize = option->iconSize();
            return option->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &o, option).center();
        }
        return control->rect().center();
    }
    // Why an operator could not click the middle of `control`; empty when
    // one could. A disabled control can be clicked: the click does nothing.
    static QString whyNotClickable(QWidget* control)
    {
        if (!control->isVisible())
            return QStringLiteral("it is hidden");
        const QPoint middle = middleOf(control);
        if (!control->visibleRegion().contains(middle))
            return QStringLiteral("its middle lies outside the visible part of the window");
        QWidget* top = control->window();
        if (top->childAt(control->mapTo(top, middle)) != control)
            return QStringLiteral("another widget covers its middle");
        return QString();
    }
    // The panel that holds `control` turned with the mouse wheel over it
    // until the middle of `control` shows, as the operator reaches a button
    // of a panel taller than the window.
    static void scrollTo(QWidget* control)
    {
        QAbstractScrollArea* area = nullptr;
        for (QWidget* p = control->parentWidget(); p && !area; p = p->parentWidget())
            area = qobject_cast<QAbstractScrollArea*>(p);
        if (!area || !area->isVisible())
            return;
        QWidget* port = area->viewport();
        for (int turns = 0; turns < 100; ++turns) {
            const QPoint middle = control->mapTo(port, middleOf(control));
            const int notch = middle.y() < 0 ? 120 : middle.y() >= port->height() ? -120 : 0;
            if (notch == 0)
                return;
            const int was = area->verticalScrollBar()->value();
            const QPointF at = QRectF(port->rect()).center();
            QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(port, &wheel);
            if (area->verticalScrollBar()->value() == was)
                return;
        }
    }
    // A left click of the mouse on the middle of the named control, as the
    // operator makes it (the panel scrolled to it first). False, with a
    // failure of the test and nothing clicked, when no operator could click
    // there.
    bool click(const char* name)
    {
        QWidget* control = child<QWidget>(name);
        if (!control)
            return false;
        scrollTo(control);
        const QString why = whyNotClickable(control);
        if (!why.isEmpty()) {
            ADD_FAILURE() << name << " cannot be clicked: " << why.toStdString();
            return false;
        }
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, middleOf(control));
        return true;
    }
    // The focus walked with Tab from the page box to the named control.
    void tabTo(const char* name)
    {
        QWidget* target = child<QWidget>(name);
        click("txtCurPage");
        for (int i = 0; i <= kPanelControls.size() && QApplication::focusWidget() != target; ++i)
            key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), target) << name << " is not reached with Tab";
    }
    // A click on the close box of the title bar of `top` (the window when
    // none is given): the close request the window system hands it.
    void clickCloseBox(QWidget* top = nullptr)
    {
        QCloseEvent request;
        QApplication::sendEvent((top ? top : window.get())->windowHandle(), &request);
    }
    QLineEdit* pageBox() const { return child<QLineEdit>("txtCurPage"); }
    viewer::PageView* view() const { return child<viewer::PageView>("Img"); }
    imaging::ImageControl& img() const { return view()->control(); }
    bool enabled(const char* name) const { return child<QWidget>(name)->isEnabled(); }
    QString pageTotal() const { return child<QLabel>("lblPageCount")->text(); }

    // A key to the control that has the focus (the window when none has).
    void key(int qtKey, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
        QApplication::sendEvent(target, &release);
    }
    // A click in the page box, then all its text selected and erased.
    void clearPageBox()
    {
        click("txtCurPage");
        key(Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
        key(Qt::Key_Backspace);
    }
    // Types text into the page box (cleared first) as keys.
    void typeIntoPageBox(const QString& text, bool enter)
    {
        clearPageBox();
        for (QChar c : text)
            key(c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - 'A'),
                QString(c));
        if (enter)
            key(Qt::Key_Return, QStringLiteral("\r"));
    }

    // The page file (its name, "P<n>.tif") that the view was loaded from.
    QString shownFile() const { return QFileInfo(img().fileName()).fileName(); }
    QString docFolder() const { return mdlGlobal::CurrentBatchPath + QStringLiteral("/D1"); }
    QString pageFile(const QString& page) const
    {
        return docFolder() + QLatin1Char('/') + page + QStringLiteral(".tif");
    }
    QMap<QString, QByteArray> fileState() const
    {
        QMap<QString, QByteArray> m;
        const QDir d(docFolder());
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
            m[f] = testenv::readBytes(d.filePath(f));
        return m;
    }
    QString docList() const
    {
        return QString::fromUtf8(testenv::readBytes(docFolder() + QStringLiteral("/Doc.dat")));
    }
    // The image of a page file.
    static QImage fileImage(const QString& path)
    {
        imaging::ImageControl c;
        c.load(path);
        return c.hasImage() ? imaging::toQImage(c.handle()).convertToFormat(QImage::Format_RGB32) : QImage();
    }
    // A page after the text-darkness step (low, high) of the window's clean-up
    // settings: what a darker or lighter press shows.
    static QImage withTextDarkness(const imaging::PixHandle& page, int low, int high)
    {
        imaging::ImageControl c;
        c.assignHandle(page.copy());
        imaging::CleanUpControl sf;
        viewer::PageCorrections::CleanUpStep step;
        step.kind = viewer::PageCorrections::CleanUp::TextDarkness;
        step.low = low;
        step.high = high;
        viewer::PageCorrections::cleanUp(c, sf, step, viewer::PageCorrections::kQualityCleanUp);
        return imaging::toQImage(c.handle()).convertToFormat(QImage::Format_RGB32);
    }
    // The same for a page file as it loads.
    static QImage withTextDarkness(const QString& path, int low, int high)
    {
        imaging::ImageControl c;
        c.load(path);
        return withTextDarkness(c.handle(), low, high);
    }
    QImage viewImage() const
    {
        return img().hasImage() ? imaging::toQImage(img().handle()).convertToFormat(QImage::Format_RGB32)
                                : QImage();
    }
    std::vector<platform::PromptCall> messages() { return env.prompts().messages(); }
    QString lastText()
    {
        const auto m = messages();
        return m.empty() ? QString() : m.back().text;
    }

    // ---- The band, at zoom 1 -------------------------------------------------
    void actualSize()
    {
        view()->setZoom(1);
        const QPointF o = view()->viewport().imageRectInView().topLeft();
        origin = QPoint(int(std::ceil(o.x())), int(std::ceil(o.y())));
    }
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
    {
        QMouseEvent e(type, QPointF(at), view()->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view(), &e);
    }
    // A band from image pixel `from` to `to` (zoom 1), drawn with one button.
    void band(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        actualSize();
        mouse(QEvent::MouseButtonPress, button, button, origin + from);
        mouse(QEvent::MouseMove, Qt::NoButton, button, origin + (from + to) / 2);
        mouse(QEvent::MouseMove, Qt::NoButton, button, origin + to);
        mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, origin + to);
    }

    testenv::TestEnv env;
    std::unique_ptr<frmImageProcess> window;
    QMap<QString, QByteArray> before;
    QPoint origin;
};

inline bool blackAt(const QImage& i, int x, int y)
{
    return qGray(i.pixel(x, y)) < 60;
}

inline bool whiteAt(const QImage& i, int x, int y)
{
    return qGray(i.pixel(x, y)) > 200;
}

} // namespace qualitytest
