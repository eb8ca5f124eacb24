#pragma once
// frmSplitNum: how a page is split. The caller makes a fresh instance, calls
// InitFrom, shows it modally (exec) and reads the result fields afterwards.
// The close box counts as "取消" (IsSuccess stays false).
#include "viewer/PageDialogBase.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSplitNum : public PageDialogBase {
    Q_OBJECT
public:
    explicit frmSplitNum(QWidget* parent = nullptr);

    bool IsSuccess = false;
    // 0 "上下分割": bands one above the other; 1 "左右分割": strips side by side.
    int iSplitType = 0;
    // The number of pieces, as typed (0, 1 and negative numbers included).
    int SplitPageNum = 0;

    // Two pieces, "左右分割".
    void InitFrom();

private:
    void btnOK_Click();
    void btnCancle_Click();

    QRadioButton* optSplitType[2];
    QLineEdit* txtSplitNum;
    QPushButton* btnOK;
    QPushButton* btnCancle;
};
