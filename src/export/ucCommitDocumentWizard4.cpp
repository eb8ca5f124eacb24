/*
 * Builds the export wizard's folder page and keeps its public fields in step with its controls:
 * the select button sets SavePath, the check box sets IsCreateBatchName and the radio buttons set
 * SubFolderType. CheckRight judges those fields, not the controls' text, and SettingVariable loads
 * saved values through the controls, whose signals write the same fields again.
 */
#include "export/ucCommitDocumentWizard4.h"

#include "export/WizardPage.h"
#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "store/SaveAsDocument.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ucCommitDocumentWizard4::ucCommitDocumentWizard4(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    wizardpage::addHeader(this, layout, QStringLiteral("导出选项"),
        QStringLiteral("请从下列选项中选择导出档案包的目录保存方式。"));
    auto* q1 = new QLabel(QStringLiteral("档案包要导出到哪个文件夹？"), this);
    q1->setObjectName(QStringLiteral("lblQuestion1"));
    layout->addWidget(q1);
    auto* row = new QHBoxLayout;
    auto* lblPath = new QLabel(QStringLiteral("路径:"), this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    m_txtSavePath = new QLineEdit(this);
    m_txtSavePath->setObjectName(QStringLiteral("txtSavePath"));
    m_txtSavePath->setReadOnly(true);
    m_cmdSelectPath = new QPushButton(QStringLiteral("选择目录"), this);
    m_cmdSelectPath->setObjectName(QStringLiteral("cmdSelectPath"));
    row->addWidget(lblPath);
    row->addWidget(m_txtSavePath, 1);
    row->addWidget(m_cmdSelectPath);
    layout->addLayout(row);
    connect(m_cmdSelectPath, &QPushButton::clicked, this, &ucCommitDocumentWizard4::cmdSelectPath_Click);

    m_chkCreateBatchName = new QCheckBox(QStringLiteral("以档案包名作为父目录"), this);
    m_chkCreateBatchName->setObjectName(QStringLiteral("chkCreateBatchName"));
    // The field follows every toggle, so CheckRight sees the box's current state without reading
    // the control.
    connect(m_chkCreateBatchName, &QCheckBox::toggled, this, [this](bool on) { IsCreateBatchName = on; });
    layout->addWidget(m_chkCreateBatchName);

    auto* q2 = new QLabel(QStringLiteral("是否需要创建子文件夹？"), this);
    q2->setObjectName(QStringLiteral("lblQuestion2"));
    layout->addWidget(q2);
    const QString captions[2] = { QStringLiteral("不创建(以JPG格式导出一个多页文档时，谨慎使用该选项！)"),
        QStringLiteral("为每个档案创建以文档名为命名的文件夹") };
    auto* g = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_optSubFolderType[i] = new QRadioButton(captions[i], this);
        m_optSubFolderType[i]->setObjectName(QStringLiteral("optSubFolderType(%1)").arg(i));
        g->addButton(m_optSubFolderType[i], i);
        layout->addWidget(m_optSubFolderType[i]);
        // Only the button turning on writes its index; the one turning off sends false and leaves
        // SubFolderType alone.
        connect(m_optSubFolderType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                SubFolderType = i;
        });
    }
    // Checking button 0 fires its toggled signal, so SubFolderType starts at 0 in step with the
    // page.
    m_optSubFolderType[0]->setChecked(true);
    m_lblError = wizardpage::errorLabel(this);
    layout->addWidget(m_lblError);
    layout->addStretch();
}

void ucCommitDocumentWizard4::cmdSelectPath_Click()
{
    const QString chosen = mdlFolderAndFile::BrowseForFolder(QStringLiteral("档案包导出路径"));
    // A cancelled dialog keeps the folder chosen before, if any.
    if (chosen.isEmpty())
        return;
    // SavePath is held with its final separator, as the export folder and the statistics path
    // build on it.
    SavePath = mdlFolderAndFile::AddBackslash(chosen);
    m_txtSavePath->setText(SavePath);
}

bool ucCommitDocumentWizard4::CheckRight()
{
    m_lblError->clear();
    QString refusal;
    if (SavePath.isEmpty()) {
        refusal = QStringLiteral("请选择导出档案包的存放文件夹!");
    } else {
        const QString base = mdlDocumentHelper::exportFolder(SavePath);
        // The batch's own folder is checked when it will be created: base "D:/out/" and batch "B"
        // give "D:/out/B/".
        const QString folder = IsCreateBatchName ? base + mdlGlobal::GetBatchName() + QLatin1Char('/') : base;
        if (mdlDocumentHelper::isInsideBatchRoots(folder))
            refusal = mdlDocumentHelper::kInsideBatchRoots;
    }
    // The label was cleared on entry, so a passing check leaves no old refusal shown.
    if (refusal.isEmpty())
        return true;
    m_lblError->setText(refusal);
    platform::prompts().beep();
    return false;
}

void ucCommitDocumentWizard4::SettingVariable(
    int iSubFolderType, const QString& sSavePath, bool bIsCreateBatchName)
{
    SubFolderType = iSubFolderType;
    if (iSubFolderType != 0 && iSubFolderType != 1) {
        wizardpage::settingFailed(QStringLiteral("下标越界"));
        return;
    }
    // Checking the option fires its toggled signal, which writes SubFolderType again with the same
    // value.
    m_optSubFolderType[iSubFolderType]->setChecked(true);
    // A hand-edited folder is held as the export reads it: taken from the
    // application folder when relative, cleaned, with its final "/".
    SavePath = sSavePath.isEmpty() ? QString() : mdlDocumentHelper::exportFolder(sSavePath);
    // The default folder is only shown; SavePath stays empty, so CheckRight refuses until a folder
    // is chosen.
    m_txtSavePath->setText(SavePath.isEmpty()
            ? mdlFolderAndFile::AddBackslash(platform::appFolder()) + QStringLiteral("Commit/")
            : SavePath);
    m_chkCreateBatchName->setChecked(bIsCreateBatchName);
    // toggled fires only when the state changes, so the field is set directly as well.
    IsCreateBatchName = bIsCreateBatchName;
}
