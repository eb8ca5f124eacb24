#pragma once
// The export wizard and its pages over the open batch "b1" of ExportBatch.h:
// controls found by name, buttons clicked through the dialog driver, pages
// told apart by name, and the saved settings that export.
#include "export/ExportBatch.h"
#include "export/frmCommitDocumentWizard.h"
#include "platform/FileSystem.h"
#include "support/DialogDriver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace wizardtest {

using testenv::clickOn;

template <typename T = QWidget> T* child(QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

inline void keyClick(QWidget* target, Qt::Key key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// Picks text in a drop-down list with the arrow keys, as a person does: Down
// from where it stands until the text shows. False when it is not offered.
inline bool chooseByKeys(QComboBox* list, const QString& text)
{
    list->setFocus(); // a page tested alone stands in no window to click or Tab in
    for (int i = 0; i < list->count() && list->currentText() != text; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    return list->currentText() == text;
}

// Walks the focus of target's window with Tab to target, as the operator
// reaches a control from the keyboard. False when Tab does not reach it.
inline bool tabTo(QWidget* target)
{
    for (int i = 0; i < 100 && target->window()->focusWidget() != target; ++i) {
        QWidget* focus = target->window()->focusWidget();
        QTest::keyClick(focus ? focus : target->window(), Qt::Key_Tab);
    }
    return target->window()->focusWidget() == target;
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
