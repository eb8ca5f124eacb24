/*
 * A modal list of the scanner devices, each shown with its display name and device name; choose
 * returns the position picked. The starting row is current when that is valid, else the first row,
 * and 确定 is disabled when the list is empty. accept records the selected row before closing, and
 * choose turns a cancel into -1.
 */
#include "scan/SelectSourceDialog.h"

#include "platform/MessagePump.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SelectSourceDialog::SelectSourceDialog(
    const QList<scanner::DeviceInfo>& devices, int current, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectSourceDialog"));
    setWindowTitle(QStringLiteral("选择扫描仪"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* label = new QLabel(QStringLiteral("扫描仪："), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_lstSources = new QListWidget(this);
    m_lstSources->setObjectName(QStringLiteral("lstSources"));
    for (const scanner::DeviceInfo& d : devices) {
        // Two scanners of one model differ only by their device names.
        auto* item = new QListWidgetItem(
            d.displayName() + QStringLiteral("  (") + d.name + QLatin1Char(')'), m_lstSources);
        item->setToolTip(d.name);
    }
    // A current of -1 with three devices starts the selection on row 0.
    if (current >= 0 && current < devices.size())
        m_lstSources->setCurrentRow(current);
    else if (!devices.isEmpty())
        m_lstSources->setCurrentRow(0);
    m_cmdOK = new QPushButton(QStringLiteral("确定"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdOK->setEnabled(!devices.isEmpty());
    m_cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cmdOK, &QPushButton::clicked, this, &SelectSourceDialog::accept);
    connect(m_cmdCancel, &QPushButton::clicked, this, &SelectSourceDialog::reject);
    // Double-clicking an item accepts as 确定 does, through the overriding accept that records the
    // row.
    connect(m_lstSources, &QListWidget::itemDoubleClicked, this, &SelectSourceDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_lstSources);
    layout->addLayout(buttons);
    resize(360, 240);
}

void SelectSourceDialog::accept()
{
    // currentRow is -1 when no row is selected; chooseSource treats that like a cancel.
    m_chosen = m_lstSources->currentRow();
    QDialog::accept();
}

int SelectSourceDialog::choose(const QList<scanner::DeviceInfo>& devices, int current, QWidget* parent)
{
    SelectSourceDialog dialog(devices, current, parent);
    // The pause lasts only while the dialog is open and ends when choose returns.
    platform::BusyPause pause;
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.chosen();
}
