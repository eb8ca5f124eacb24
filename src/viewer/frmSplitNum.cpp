/*
 * Builds the page-split dialog: a choice between "左右分割" and "上下分割", and a box for the number of
 * pieces. InitFrom resets the dialog to two pieces, "左右分割". "确定" reads the typed number and the
 * ticked direction into the result fields and accepts; "取消" clears IsSuccess and rejects.
 */
#include "viewer/frmSplitNum.h"

#include "platform/TypedNumber.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmSplitNum::frmSplitNum(QWidget* parent)
    : PageDialogBase(parent, Qt::Tool)
    , txtSplitNum(new QLineEdit(this))
    , btnOK(new QPushButton(QStringLiteral("确定"), this))
    , btnCancle(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("frmSplitNum"));
    setWindowTitle(QStringLiteral("页分割"));
    auto* frame = new QGroupBox(QStringLiteral("分割方式"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // Index 1 on the left, index 0 on the right.
    optSplitType[1] = new QRadioButton(QStringLiteral("左右分割"), frame);
    // Both buttons have the frame as parent, so they are auto-exclusive; ticking one unticks the
    // other.
    optSplitType[0] = new QRadioButton(QStringLiteral("上下分割"), frame);
    auto* options = new QHBoxLayout(frame);
    for (int i : { 1, 0 }) {
        optSplitType[i]->setObjectName(QStringLiteral("optSplitType(%1)").arg(i));
        options->addWidget(optSplitType[i]);
    }
    txtSplitNum->setObjectName(QStringLiteral("txtSplitNum"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancle->setObjectName(QStringLiteral("btnCancle"));
    btnOK->setAutoDefault(false);
    btnCancle->setAutoDefault(false);

    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("分割成"), this));
    count->addWidget(txtSplitNum);
    count->addWidget(new QLabel(QStringLiteral("页"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancle);
    auto* main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addLayout(count);
    main->addLayout(buttons);
    // layout() is the QVBoxLayout set on this dialog just above, so the window is fixed to its
    // size hint.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOK, &QPushButton::clicked, this, &frmSplitNum::btnOK_Click);
    connect(btnCancle, &QPushButton::clicked, this, &frmSplitNum::btnCancle_Click);
}

void frmSplitNum::InitFrom()
{
    // SplitPageNum is reset along with the box, so text that does not fit 16 bits at "确定" leaves 2
    // rather than an older value.
    SplitPageNum = 2;
    // Ticking index 1 unticks index 0 through auto-exclusivity.
    optSplitType[1]->setChecked(true);
    txtSplitNum->setText(QStringLiteral("2"));
}

void frmSplitNum::btnOK_Click()
{
    // A number that does not fit 16 bits leaves the count as it was.
    if (const std::optional<qint16> n = platform::typedNumber16(txtSplitNum->text()))
        SplitPageNum = *n;
    // Any state other than "上下分割" being ticked gives 1. That includes neither being ticked, which
    // happens when InitFrom was not called.
    iSplitType = optSplitType[0]->isChecked() ? 0 : 1;
    IsSuccess = true;
    accept();
}

void frmSplitNum::btnCancle_Click()
{
    IsSuccess = false;
    reject();
}
