/*
 * Offers the export format as three exclusive radio options whose toggled handlers keep
 * SaveFileType equal to the ticked index; SettingVariable ticks an option and so updates the field
 * through the same handler.
 */
#include "export/ucCommitDocumentWizard1.h"

#include "export/WizardPage.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

ucCommitDocumentWizard1::ucCommitDocumentWizard1(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    wizardpage::addHeader(
        this, layout, QStringLiteral("导出档案包选项"), QStringLiteral("请选择导出档案的保存格式。"));
    auto* question = new QLabel(QStringLiteral("要使用什么格式导出档案?"), this);
    question->setObjectName(QStringLiteral("lblQuestion"));
    layout->addWidget(question);
    const QString captions[3]
        = { QStringLiteral("TIF (标记图像文件格式)"), QStringLiteral("JPG，JPEG"), QStringLiteral("PDF") };
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_optSaveFileType[i] = new QRadioButton(captions[i], this);
        m_optSaveFileType[i]->setObjectName(QStringLiteral("optSaveFileType(%1)").arg(i));
        group->addButton(m_optSaveFileType[i], i);
        layout->addWidget(m_optSaveFileType[i]);
        connect(m_optSaveFileType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled fires for the option losing its tick too; only the newly ticked one writes
            // its index.
            if (on)
                SaveFileType = i;
        });
    }
    // Ticking TIF runs the handler, so SaveFileType and the page agree from the start.
    m_optSaveFileType[0]->setChecked(true);
    layout->addStretch();
}

void ucCommitDocumentWizard1::SettingVariable(int iSaveFileType)
{
    if (iSaveFileType >= 0 && iSaveFileType <= 2)
        m_optSaveFileType[iSaveFileType]->setChecked(true);
}
