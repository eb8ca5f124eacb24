/*
 * Turns the name the operator types into a batch folder. The constructor builds a fixed-size
 * dialog. showEvent puts DefaultName in the box on the first show only. cmdOK_Click trims,
 * validates and confirms the name, then creates a new folder or, for an existing one, deletes and
 * recreates it or keeps it. Every success goes through accepted, which sets
 * mdlGlobal::CurrentBatchPath and CreateSuccess and then closes the dialog. Every creation failure
 * goes through failed, which keeps the dialog open for another try.
 */
#include "batch/frmNewBatch.h"

#include "platform/AppFolder.h"
#include "platform/NameRule.h"
#include "platform/Prompts.h"
#include "platform/TextTrim.h"
#include "platform/Twips.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "ui/NamedChild.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Title of the window and of the prompts about the name and the existing batch.
const QString kCaption = QStringLiteral("创建档案包");

QLabel* plainText(const QString& text, const QString& name, QWidget* parent)
{
    return ui::namedChild<QLabel>(text, name, parent);
}

} // namespace

frmNewBatch::frmNewBatch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmNewBatch"));
    setWindowTitle(kCaption);
    // The size is given in twips and converted; being fixed, the window cannot be resized.
    setFixedSize(platform::twipsToPixels(5730), platform::twipsToPixels(3465));
    // The fixed window is laid out for a 9-point face: with a larger one
    // the two-line help texts would lose their second line.
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);

    m_txtNewBatchName = new QLineEdit(this);
    m_txtNewBatchName->setObjectName(QStringLiteral("txtNewBatchName"));
    m_cmdOK = ui::okButton(this);
    m_cmdCancel = ui::cancelButton(this);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmNewBatch::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(plainText(QStringLiteral("档案包名称："), QStringLiteral("lblNewBatchName"), this));
    nameRow->addWidget(m_txtNewBatchName);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(plainText(QStringLiteral("说明："), QStringLiteral("lblExplain"), this));
    texts->addWidget(plainText(QStringLiteral("1、如果成果文件以【件】为单位，档案包名称可以\n"
                                              "是【档案号】或【档案盒号+档案号】"),
        QStringLiteral("lblExplain1"), this));
    texts->addWidget(plainText(QStringLiteral("2、如果成果文件以【档案或案卷】为单位，档案包\n"
                                              "名称可以是【档案盒号（目录号-分类号-年份）】"),
        QStringLiteral("lblExplain2"), this));
    texts->addWidget(plainText(
        QStringLiteral("3、其他逻辑，可根据档案加工要求自定义"), QStringLiteral("lblExplain3"), this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(texts);
    layout->addStretch();
    layout->addLayout(buttons);

    // Centres the dialog on the primary screen's available area; with no primary screen, Qt's
    // default position stays.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmNewBatch::showEvent(QShowEvent* e)
{
    // The guard makes a later show keep the typed text instead of resetting it, so DefaultName is
    // read only once and must be set before the first show.
    if (!m_loaded) {
        m_loaded = true;
        m_txtNewBatchName->setText(DefaultName);
        m_txtNewBatchName->setFocus();
    }
    QDialog::showEvent(e);
}

void frmNewBatch::cmdOK_Click()
{
    auto& prompts = platform::prompts();
    // The trimmed text is what is checked and what becomes the folder name; a name that trims to
    // nothing is refused.
    const QString name = platform::trimSpaces(m_txtNewBatchName->text());
    if (name.isEmpty()) {
        prompts.message(Icon::None, kCaption, QStringLiteral("档案包名称不能为空，请重新录入！"));
        return;
    }
    // One file name: nothing typed may lead outside the working root.
    if (!platform::isValidName(name)) {
        prompts.message(Icon::None, kCaption, QStringLiteral("档案包名称不合法，请重新录入！"));
        return;
    }
    // The confirmation is asked for every valid name; any answer but Yes goes back to the box with
    // the text kept.
    if (prompts.message(Icon::None, QStringLiteral("提醒"),
            name + QStringLiteral("：名称可能有问题，请仔细检查！确认没问题，请按【是】。"), Buttons::YesNo)
        != Answer::Yes)
        return;

    // isValidName above keeps the name to one component, so the batch is a direct child of
    // BatchRootPath.
    const QString path = mdlGlobal::BatchRootPath + QLatin1Char('/') + name;
    if (mdlFolderAndFile::FolderExist(path)) {
        const Answer a = prompts.message(Icon::None, kCaption,
            QStringLiteral("档案包已存在，是否删除已有的档案包？如果不删除，则保留原来档案包中的内容！"),
            Buttons::YesNoCancel);
        if (a == Answer::Yes) {
            // Recreating over a batch that could not be removed would
            // report an empty batch that is not empty.
            QString created = path;
            // When FolderDelete fails, CreateFolderTree is not called. created is a copy handed to
            // CreateFolderTree, and accepted reports that copy, so any path the call writes back
            // is the one the caller receives.
            if (!mdlFolderAndFile::FolderDelete(path) || !mdlFolderAndFile::CreateFolderTree(created)) {
                failed(QStringLiteral("删除原档案包后，重新创建档案包出错!"));
                return;
            }
            accepted(created);
        } else if (a == Answer::No) {
            // No reuses the existing folder as it is, with its contents and without creating
            // anything.
            accepted(path);
        } else {
            // Cancel in this box, unlike the Cancel button, clears CurrentBatchPath, and the
            // dialog stays open for another name.
            mdlGlobal::CurrentBatchPath.clear();
            m_txtNewBatchName->setFocus();
        }
        return;
    }

    QString created = path;
    if (!mdlFolderAndFile::CreateFolderTree(created)) {
        failed(QStringLiteral("不能根据用户录入的值创建档案包，请重新输入!"));
        return;
    }
    accepted(created);
}

void frmNewBatch::failed(const QString& text)
{
    // Neither accept nor reject is called, so the dialog stays open with the typed name.
    platform::prompts().message(Icon::Critical, platform::appFolder(), text);
    m_txtNewBatchName->setFocus();
}

void frmNewBatch::accepted(const QString& batchPath)
{
    // Both values are set before accept, so they are in place when the caller's modal run returns.
    mdlGlobal::CurrentBatchPath = batchPath;
    CreateSuccess = true;
    accept();
}
