/*
 * Builds the page-range picker: a checklist with one row per page, and start and end boxes beside
 * it. InitFrom fills the list with every page ticked. "设置页范围" re-ticks exactly the rows inside the
 * typed range, and "全部不选" clears every tick. "确定" collects the ticked page numbers into
 * SelectPages. m_pagesCount, set by InitFrom, bounds the end of the range.
 */
#include "viewer/frmPageArea.h"

#include "platform/TypedNumber.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A range end as typed: the leading number, halves to even. Numbers beyond
// the 16-bit page numbers keep their side of the range, so "99999" as an
// end still means the last page and as a start means no page.
double rangeEnd(const QLineEdit* box)
{
    // For example, "1.5" and "2.5" both give 2, and "3.5" gives 4.
    return std::nearbyint(platform::leadingNumber(box->text()));
}

} // namespace

frmPageArea::frmPageArea(QWidget* parent)
    : PageDialogBase(parent, Qt::Dialog)
    , lstPageCount(new QListWidget(this))
    , txtStartIndex(new QLineEdit(QStringLiteral("1"), this))
    , txtEndIndex(new QLineEdit(QStringLiteral("1"), this))
    , btnSetting(new QPushButton(QStringLiteral("设置页范围"), this))
    , btnNoSelect(new QPushButton(QStringLiteral("全部不选"), this))
    , btnOK(new QPushButton(QStringLiteral("确定"), this))
    , btnCancle(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("frmPageArea"));
    setWindowTitle(QStringLiteral("请选择参与批量处理的页"));
    lstPageCount->setObjectName(QStringLiteral("lstPageCount"));
    txtStartIndex->setObjectName(QStringLiteral("txtStartIndex"));
    txtEndIndex->setObjectName(QStringLiteral("txtEndIndex"));
    btnSetting->setObjectName(QStringLiteral("btnSetting"));
    btnNoSelect->setObjectName(QStringLiteral("btnNoSelect"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancle->setObjectName(QStringLiteral("btnCancle"));
    // With autoDefault off on all four buttons, Enter in a text box presses none of them.
    for (QPushButton* b : { btnSetting, btnNoSelect, btnOK, btnCancle })
        b->setAutoDefault(false);

    auto* side = new QGridLayout;
    auto* lblStart = new QLabel(QStringLiteral("起始："), this);
    lblStart->setObjectName(QStringLiteral("Label1"));
    auto* lblEnd = new QLabel(QStringLiteral("结束："), this);
    lblEnd->setObjectName(QStringLiteral("Label2"));
    side->addWidget(lblStart, 0, 0);
    side->addWidget(txtStartIndex, 0, 1);
    side->addWidget(lblEnd, 1, 0);
    side->addWidget(txtEndIndex, 1, 1);
    side->addWidget(btnSetting, 2, 0, 1, 2);
    side->addWidget(btnNoSelect, 3, 0, 1, 2);
    // The stretch row pushes "确定" and "取消" to the bottom of the side column.
    side->setRowStretch(4, 1);
    side->addWidget(btnOK, 5, 0, 1, 2);
    side->addWidget(btnCancle, 6, 0, 1, 2);
    auto* main = new QHBoxLayout(this);
    // Stretch factor 1 gives the list all the extra width when the window grows.
    main->addWidget(lstPageCount, 1);
    main->addLayout(side);
    resize(420, 420);

    connect(btnSetting, &QPushButton::clicked, this, &frmPageArea::btnSetting_Click);
    connect(btnNoSelect, &QPushButton::clicked, this, &frmPageArea::btnNoSelect_Click);
    connect(btnOK, &QPushButton::clicked, this, &frmPageArea::btnOK_Click);
    connect(btnCancle, &QPushButton::clicked, this, &frmPageArea::btnCancle_Click);
}

void frmPageArea::InitFrom(int iPagesCount)
{
    // A negative count is treated as 0, which gives an empty list and an end box showing "0".
    m_pagesCount = std::max(iPagesCount, 0);
    lstPageCount->clear();
    // Row index i - 1 holds page i, and the same mapping is used when reading the ticks back.
    for (int i = 1; i <= m_pagesCount; ++i) {
        auto* row = new QListWidgetItem(QString::number(i), lstPageCount);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Checked);
    }
    // Only the end box is reset here; the start box keeps its text, which is "1" on a fresh
    // instance.
    txtEndIndex->setText(QString::number(m_pagesCount));
}

void frmPageArea::btnSetting_Click()
{
    double start = rangeEnd(txtStartIndex);
    double end = rangeEnd(txtEndIndex);
    // Only a start of zero or below is raised to 1 and written back to the box. A start above the
    // page count is left as it is, so every row gets unticked.
    if (start <= 0) {
        start = 1;
        txtStartIndex->setText(QStringLiteral("1"));
    }
    // Only an end above the page count is clamped. With 10 pages, start "0" and end "99999" become
    // 1 and 10, and both boxes are rewritten.
    if (end > m_pagesCount) {
        end = m_pagesCount;
        txtEndIndex->setText(QString::number(m_pagesCount));
    }
    // Every row is set, so ticks outside the range are cleared. With 10 pages and a range of "3.5"
    // to "7", the start rounds to 4 and rows 4 to 7 end up ticked. An end below the start unticks
    // all rows.
    for (int i = 0; i < lstPageCount->count(); ++i) {
        const int page = i + 1;
        lstPageCount->item(i)->setCheckState(page >= start && page <= end ? Qt::Checked : Qt::Unchecked);
    }
}

void frmPageArea::btnNoSelect_Click()
{
    for (int i = 0; i < lstPageCount->count(); ++i)
        lstPageCount->item(i)->setCheckState(Qt::Unchecked);
}

void frmPageArea::btnOK_Click()
{
    // The rows are walked in order, so the list comes out ascending. IsSelectted becomes true even
    // if the list is empty.
    SelectPages.clear();
    for (int i = 0; i < lstPageCount->count(); ++i)
        if (lstPageCount->item(i)->checkState() == Qt::Checked)
            SelectPages.append(i + 1);
    IsSelectted = true;
    accept();
}

void frmPageArea::btnCancle_Click()
{
    IsSelectted = false;
    reject();
}
