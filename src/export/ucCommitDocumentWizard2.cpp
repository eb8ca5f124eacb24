/*
 * Holds three exclusive option groups (save form, compression and colour ratio), each of whose
 * toggled handlers copies the ticked index into its public field. Choosing no compression disables
 * the ratio frame without changing CompressionRatios. InitWizard restricts the save form to one
 * file per page for JPG, and SettingVariable ticks saved options so that the handlers update the
 * fields.
 */
#include "export/ucCommitDocumentWizard2.h"

#include "export/WizardPage.h"
#include "ui/NamedChild.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QGroupBox* group(const QString& caption, const QString& name, QWidget* parent)
{
    return ui::namedChild<QGroupBox>(caption, name, parent);
}

} // namespace

ucCommitDocumentWizard2::ucCommitDocumentWizard2(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    wizardpage::addHeader(
        this, layout, QStringLiteral("导出档案包选项"), QStringLiteral("请从下列选项中选择导出档案的参数。"));

    auto* frame1 = group(QStringLiteral("请问导出的档案以什么形式保存？"), QStringLiteral("Frame1"), this);
    auto* l1 = new QVBoxLayout(frame1);
    const QString saveCaptions[2]
        = { QStringLiteral("每页保存为一个文件"), QStringLiteral("保存为一个多页文件") };
    auto* g1 = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_optSaveType[i] = new QRadioButton(saveCaptions[i], frame1);
        m_optSaveType[i]->setObjectName(QStringLiteral("optSaveType(%1)").arg(i));
        g1->addButton(m_optSaveType[i], i);
        l1->addWidget(m_optSaveType[i]);
        connect(m_optSaveType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                SaveType = i;
        });
    }
    layout->addWidget(frame1);

    auto* frame2
        = group(QStringLiteral("请问导出的档案以什么压缩格式保存？"), QStringLiteral("Frame2"), this);
    auto* l2 = new QHBoxLayout(frame2);
    auto* left = new QVBoxLayout;
    const QString compCaptions[2] = { QStringLiteral("压缩(系统默认)"), QStringLiteral("不压缩") };
    auto* g2 = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_optCompressionType[i] = new QRadioButton(compCaptions[i], frame2);
        m_optCompressionType[i]->setObjectName(QStringLiteral("optCompressionType(%1)").arg(i));
        g2->addButton(m_optCompressionType[i], i);
        left->addWidget(m_optCompressionType[i]);
    }
    l2->addLayout(left);
    // The ratio frame sits inside the compression frame, to the right of its two options.
    m_frame4 = group(QStringLiteral("彩色图片压缩比率"), QStringLiteral("Frame4"), frame2);
    auto* l4 = new QHBoxLayout(m_frame4);
    const QString ratioCaptions[3] = { QStringLiteral("一般"), QStringLiteral("中"), QStringLiteral("高") };
    auto* g4 = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_optCompressionRatios[i] = new QRadioButton(ratioCaptions[i], m_frame4);
        m_optCompressionRatios[i]->setObjectName(QStringLiteral("optCompressionRatios(%1)").arg(i));
        g4->addButton(m_optCompressionRatios[i], i);
        l4->addWidget(m_optCompressionRatios[i]);
        connect(m_optCompressionRatios[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                CompressionRatios = i;
        });
    }
    l2->addWidget(m_frame4);
    for (int i = 0; i < 2; ++i) {
        // Connected after m_frame4 exists, since these handlers enable or disable it.
        connect(m_optCompressionType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            CompressionType = i;
            // Only option 0, compressed, leaves the ratios open; the ratio picked before stays
            // stored either way.
            m_frame4->setEnabled(i == 0);
        });
    }
    layout->addWidget(frame2);
    layout->addStretch();

    // Ticking the first option of each group runs its handler, so the fields start at 0 and the
    // ratio frame starts enabled.
    m_optSaveType[0]->setChecked(true);
    m_optCompressionType[0]->setChecked(true);
    m_optCompressionRatios[0]->setChecked(true);
}

void ucCommitDocumentWizard2::InitWizard(int iSaveFileType)
{
    // For JPG one file per page is ticked and the multi-page option disabled; SaveType is also
    // written directly.
    if (iSaveFileType == 1) {
        m_optSaveType[0]->setChecked(true);
        m_optSaveType[1]->setEnabled(false);
        SaveType = 0;
    } else {
        // Any other format reopens the multi-page option but keeps the current tick, so a return
        // from JPG still shows one file per page.
        m_optSaveType[1]->setEnabled(true);
    }
}

void ucCommitDocumentWizard2::SettingVariable(int iSaveType, int iCompressionType, int iCompressionRatios)
{
    if (iSaveType == 0 || iSaveType == 1)
        m_optSaveType[iSaveType]->setChecked(true);
    if (iCompressionType == 0 || iCompressionType == 1) {
        m_optCompressionType[iCompressionType]->setChecked(true);
        // The ratio is checked only with a valid compression: (1, 1, 5) ticks the multi-page file
        // and no compression, then shows the "下标越界" box and leaves the ratio unchanged.
        if (iCompressionRatios < 0 || iCompressionRatios > 2) {
            wizardpage::settingFailed(QStringLiteral("下标越界"));
            return;
        }
        m_optCompressionRatios[iCompressionRatios]->setChecked(true);
    }
}
