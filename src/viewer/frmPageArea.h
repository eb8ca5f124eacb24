#pragma once
// frmPageArea: picks the pages that a command over chosen pages works on.
// The caller makes a fresh instance, calls InitFrom with the document's page
// count, shows it modally (exec) and then reads the result fields, which
// outlast the dialog's closing. The close box counts as "取消".
#include "viewer/PageDialogBase.h"
#include <QList>

class QLineEdit;
class QListWidget;
class QPushButton;

class frmPageArea : public PageDialogBase {
    Q_OBJECT
public:
    explicit frmPageArea(QWidget* parent = nullptr);

    // True once "确定" closed the dialog.
    bool IsSelectted = false;
    // The ticked page numbers, ascending; set by "确定" only.
    QList<int> SelectPages;

    // Rows "1" .. "n", each ticked; the end box shows n.
    void InitFrom(int iPagesCount);

private:
    void btnSetting_Click();
    void btnNoSelect_Click();
    void btnOK_Click();
    void btnCancle_Click();

    int m_pagesCount = 0;
    QListWidget* lstPageCount;
    QLineEdit* txtStartIndex;
    QLineEdit* txtEndIndex;
    QPushButton* btnSetting;
    QPushButton* btnNoSelect;
    QPushButton* btnOK;
    QPushButton* btnCancle;
};
