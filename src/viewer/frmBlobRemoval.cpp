/*
 * Builds the punch-hole location dialog: five radio buttons in a group box, laid out as three over
 * two, with "全部" ticked at the start. "确定" stores the index of the ticked button, writes it to the
 * INI file and accepts. "取消" clears IsSuccess and rejects. The caller reads the result fields
 * after exec returns.
 */
#include "viewer/frmBlobRemoval.h"

#include "store/mdlGlobal.h"
#include "store/mdlINI.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmBlobRemoval::frmBlobRemoval(QWidget* parent)
    : PageDialogBase(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , btnOK(new QPushButton(QStringLiteral("确定"), this))
    , btnCancle(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("frmBlobRemoval"));
    setWindowTitle(QStringLiteral("装书孔设置"));
    auto* frame = new QGroupBox(QStringLiteral("选择装书孔所在页面的位置"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    const char* const captions[] = { "全部", "左边", "右边", "顶部", "底部" };
    for (int i = 0; i < 5; ++i) {
        optLocation[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
        optLocation[i]->setObjectName(QStringLiteral("optLocation(%1)").arg(i));
        // The first three buttons fill row 0, columns 0 to 2, and the last two go to row 1. For
        // example, i = 4 ("底部") lands at row 1, column 1.
        grid->addWidget(optLocation[i], i < 3 ? 0 : 1, i < 3 ? i : i - 3);
    }
    optLocation[0]->setChecked(true);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancle->setObjectName(QStringLiteral("btnCancle"));
    // With autoDefault off and no default button, QDialog's Enter handling finds no button to
    // press, so Enter triggers neither "确定" nor "取消".
    btnOK->setAutoDefault(false);
    btnCancle->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancle);
    auto* main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addLayout(buttons);
    // The window is pinned to its layout's size hint, so the user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOK, &QPushButton::clicked, this, &frmBlobRemoval::btnOK_Click);
    connect(btnCancle, &QPushButton::clicked, this, &frmBlobRemoval::btnCancle_Click);
}

void frmBlobRemoval::btnOK_Click()
{
    IsSuccess = true;
    // The buttons share a parent, so they are auto-exclusive and at most one is checked. The loop
    // stops at the first checked one; if none is checked, iSelectIndex keeps its earlier value.
    for (int i = 0; i < 5; ++i) {
        if (optLocation[i]->isChecked()) {
            iSelectIndex = i;
            break;
        }
    }
    // The setting is written before accept(), so it is already on disk when exec returns to the
    // caller.
    SaveBlobRemovalSetting();
    accept();
}

void frmBlobRemoval::SaveBlobRemovalSetting()
{
    // The index is stored as decimal text, for example "3" for "顶部".
    mdlINI::WriteINI(mdlGlobal::IniFilePath, QStringLiteral("BlobRemoval"), QStringLiteral("Local"),
        QString::number(iSelectIndex));
}

void frmBlobRemoval::btnCancle_Click()
{
    IsSuccess = false;
    reject();
}
