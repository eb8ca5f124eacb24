#pragma once
// The export wizard as the batch window opens it, on the open batch "b1" of
// ExportBatch.h: its controls found by name, its buttons clicked, its pages
// told apart by name, and the saved settings that export.
#include "export/ExportBatch.h"
#include "export/frmCommitDocumentWizard.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace wizardtest {

template <typename T = QWidget> T* child(QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// A left click in the middle of the widget, as the mouse gives it.
inline void mouseClick(QWidget* b)
{
    const QPointF at(b->width() / 2.0, b->height() / 2.0);
    const QPointF global = b->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &release);
}

inline void click(QWidget* w, const QString& name)
{
    QWidget* b = child(w, name);
    ASSERT_TRUE(b);
    mouseClick(b);
}

inline void keyClick(QWidget* target, Qt::Key key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

inline QString pageName(int step)
{
    return QStringLiteral("ucCommitDocumentWizard%1").arg(step * 10 + 1);
}

inline int visiblePage(QWidget* w)
{
    int shown = 0;
    for (int s = 1; s <= 5; ++s) {
        if (!child(w, pageName(s))->isHidden())
            shown = shown == 0 ? s : -1;
    }
    return shown;
}

// RunCommitBatch, closing a wizard that waits for the operator instead of
// ending by itself (a failure of the test, not a hang).
inline void runWithWatchdog(frmCommitDocumentWizard& w)
{
    bool waited = false;
    QTimer::singleShot(15000, &w, [&]() {
        waited = true;
        w.close();
    });
    w.RunCommitBatch();
    EXPECT_FALSE(waited) << "the wizard did not close by itself";
}

inline void typeText(QWidget* target, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

inline bool ticked(QWidget* page, const QString& name)
{
    auto* o = child<QRadioButton>(page, name);
    return o && o->isChecked();
}

// A page on its own, over the open batch.
class PagesTest : public ::testing::Test {
protected:
    void SetUp() override { exporttest::openBatch(env); }
    void TearDown() override { mdlGlobal::CurrentBatchPath.clear(); }
    testenv::TestEnv env;
};

// The wizard with its five pages, over the open batch.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        exporttest::openBatch(env);
        out = env.path("out/");
        QDir().mkpath(out);
    }
    void TearDown() override
    {
        platform::fs::clearFaults();
        mdlGlobal::CurrentBatchPath.clear();
    }
    // Settings that export: TIF page files, named "文档名称 + 页码", into out.
    void saveGoodSettings()
    {
        exporttest::writeCommit({ { "SaveFileType", "0" }, { "SaveType", "0" }, { "CompressionType", "0" },
            { "CompressionRatios", "0" }, { "ReNameType", "0" }, { "ReNameFormat", "文档名称 + 页码" },
            { "ReNameSp1", "-" }, { "ReNameSp2", "_" }, { "SubFolderType", "0" }, { "SavePath", out },
            { "IsCreateBatchName", "False" } });
    }
    QStringList threeDocuments()
    {
        exporttest::makeDocument("A01", 2);
        exporttest::makeDocument("A02", 1);
        exporttest::makeDocument("A03", 3);
        return { "A01", "A02", "A03" };
    }
    QString csv() const { return QString::fromUtf8(testenv::readBytes(out + "扫描工作量统计.csv")); }

    testenv::TestEnv env;
    QString out;
};

} // namespace wizardtest
