/*
 * Installs Qt's translations on the running application, opens the folder picker and reads the
 * header of the first column of its tree view, a text Qt itself supplies. The translator is then
 * removed and deleted, so later tests run without it.
 */
#include "ui/QtTranslations.h"

#include "support/OnNextModal.h"
#include "support/TestEnv.h"
#include "ui/QtPrompts.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QTranslator>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The folder picker's own texts, which Qt builds itself, come in Chinese
// once the program has installed Qt's translations.
TEST(QtTranslations, FolderPickerSpeaksChinese)
{
    testenv::TestEnv env;
    // Returns nullptr when the translation files are not found, which stops the test at the
    // assert.
    QTranslator* translator = ui::installQtTranslations(*qApp);
    ASSERT_NE(translator, nullptr) << "Qt's translation files are installed by scripts/deps.sh";
    QString nameHeader;
    testenv::onNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        auto* tree = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        nameHeader = tree->model()->headerData(0, Qt::Horizontal).toString();
        static_cast<QDialog*>(dlg)->reject();
    });
    ui::QtPrompts prompts;
    prompts.browseForFolder(QStringLiteral("请选择文件夹"));
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(nameHeader, QStringLiteral("名称"));
}

} // namespace
