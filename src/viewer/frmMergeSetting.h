#pragma once
// frmMergeSetting: the neighbour page and the direction of a merge. The
// caller makes a fresh instance, calls InitFrom with the page files of the
// previous and the next page ("" for one that does not exist), shows it
// modally (exec) and reads the result fields. It has no cancel button: the
// close box cancels (IsSuccess stays false).
#include "viewer/PageDialogBase.h"

class QPushButton;
class QRadioButton;

namespace viewer {
class PageView;
}

class frmMergeSetting : public PageDialogBase {
    Q_OBJECT
public:
    explicit frmMergeSetting(QWidget* parent = nullptr);

    bool IsSuccess = false;
    // -1 with the previous page, 1 with the next; 0 until a merge button.
    int iMergeType = 0;
    // True "上下合并" (one above the other), false "左右合并" (side by side).
    bool bUpDownMerge = false;

    void InitFrom(const QString& sPerPagePath, const QString& sNextPagePath);

private:
    void choose(int mergeType);

    QRadioButton* optType[2];
    viewer::PageView* ImagPrePage;
    viewer::PageView* ImagNextPage;
    QPushButton* btnOpPre;
    QPushButton* btnOpNext;
};
