/*
 * Shows the previous and the next page side by side, each with a merge button under it, below a
 * choice of merge direction. InitFrom loads each neighbour whose path is not empty and enables
 * only that neighbour's button. Because InitFrom is what disables a missing neighbour's button, it
 * has to run before the dialog is shown. Pressing a merge button records the direction and the
 * neighbour, sets IsSuccess and accepts.
 */
#include "viewer/frmMergeSetting.h"

#include "viewer/PageView.h"
#include "viewer/Viewport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

frmMergeSetting::frmMergeSetting(QWidget* parent)
    : PageDialogBase(parent, Qt::Tool)
    , ImagPrePage(new viewer::PageView(0, this))
    , ImagNextPage(new viewer::PageView(1, this))
    , btnOpPre(new QPushButton(QStringLiteral("合并前一页"), this))
    , btnOpNext(new QPushButton(QStringLiteral("合并后一页 "), this))
{
    setObjectName(QStringLiteral("frmMergeSetting"));
    setWindowTitle(QStringLiteral("合并页"));
    optType[0] = new QRadioButton(QStringLiteral("上下合并"), this);
    optType[1] = new QRadioButton(QStringLiteral("左右合并"), this);
    // "上下合并" is ticked only here. InitFrom does not reset the choice, so a reused instance keeps
    // the user's last pick.
    optType[0]->setChecked(true);
    auto* type = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("合并方式："), this);
    label->setObjectName(QStringLiteral("Label1"));
    type->addWidget(label);
    for (int i = 0; i < 2; ++i) {
        optType[i]->setObjectName(QStringLiteral("optType(%1)").arg(i));
        type->addWidget(optType[i]);
    }
    type->addStretch();

    ImagPrePage->setObjectName(QStringLiteral("ImagPrePage"));
    ImagNextPage->setObjectName(QStringLiteral("ImagNextPage"));
    btnOpPre->setObjectName(QStringLiteral("btnOpPre"));
    btnOpNext->setObjectName(QStringLiteral("btnOpNext"));
    // The fixed size, together with the fixed-size layout, keeps the window the same size whatever
    // page is loaded.
    for (viewer::PageView* v : { ImagPrePage, ImagNextPage })
        v->setFixedSize(360, 480);
    for (QPushButton* b : { btnOpPre, btnOpNext })
        b->setAutoDefault(false);

    auto* main = new QGridLayout(this);
    // The direction row spans both columns above the two page views.
    main->addLayout(type, 0, 0, 1, 2);
    main->addWidget(ImagPrePage, 1, 0);
    main->addWidget(ImagNextPage, 1, 1);
    main->addWidget(btnOpPre, 2, 0, Qt::AlignHCenter);
    main->addWidget(btnOpNext, 2, 1, Qt::AlignHCenter);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The previous-page button passes -1 and the next-page button passes 1. choose() stores these
    // as iMergeType.
    connect(btnOpPre, &QPushButton::clicked, this, [this] { choose(-1); });
    connect(btnOpNext, &QPushButton::clicked, this, [this] { choose(1); });
}

void frmMergeSetting::InitFrom(const QString& sPerPagePath, const QString& sNextPagePath)
{
    // The results are reset, so closing with the close box after an earlier merge still reads as a
    // cancel.
    iMergeType = 0;
    IsSuccess = false;
    const auto show = [](viewer::PageView* view, QPushButton* button, const QString& path) {
        // The button is disabled first, so an empty path leaves it disabled. That view is not
        // loaded and keeps whatever it already showed.
        button->setEnabled(false);
        if (path.isEmpty())
            return;
        view->load(path);
        // Fitting the whole page keeps the full page visible inside the 360×480 box.
        view->zoomToFit(viewer::Viewport::kFitWholePage);
        button->setEnabled(true);
    };
    show(ImagPrePage, btnOpPre, sPerPagePath);
    show(ImagNextPage, btnOpNext, sNextPagePath);
}

void frmMergeSetting::choose(int mergeType)
{
    IsSuccess = true;
    // The direction is read when the button is clicked, not when a radio button changes.
    bUpDownMerge = optType[0]->isChecked();
    iMergeType = mergeType;
    accept();
}
