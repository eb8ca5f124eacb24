#pragma once
// frmBlobRemoval: where on the page the punch holes lie. Callers only show it
// (exec) and read the result fields; "确定" also keeps the choice under
// [BlobRemoval] Local in "data.ini" (nothing reads it back: every use opens
// on "全部"). The close box counts as "取消".
#include "viewer/PageDialogBase.h"

class QPushButton;
class QRadioButton;

class frmBlobRemoval : public PageDialogBase {
    Q_OBJECT
public:
    explicit frmBlobRemoval(QWidget* parent = nullptr);

    bool IsSuccess = false;
    // 0 "全部" (whole page), 1 "左边", 2 "右边", 3 "顶部", 4 "底部".
    int iSelectIndex = 0;

private:
    void btnOK_Click();
    void btnCancle_Click();
    void SaveBlobRemovalSetting();

    QRadioButton* optLocation[5];
    QPushButton* btnOK;
    QPushButton* btnCancle;
};
