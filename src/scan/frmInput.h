#pragma once
// A one-line input dialog (the target page of a page move). Refuses an empty
// text when asked to, and a text that is not one valid file name when asked
// to test it.
#include "scan/InputDialogBase.h"

class frmInput : public InputDialogBase {
    Q_OBJECT
public:
    explicit frmInput(QWidget* parent = nullptr);

    // Out: the accepted text; "" when cancelled or closed.
    QString sName;
    // Out: true after "取消", false after "确定".
    bool IsCancel = false;

    // Show the dialog modally (the box empty, or holding SValue) and return
    // when it has closed.
    void InitForm(const QString& sCaption, const QString& sDesc, bool CheckValidName, bool CheckFileName,
        bool bCheckEmptyString);
    void InitFormForValue(const QString& sCaption, const QString& sDesc, const QString& SValue,
        bool CheckValidName, bool CheckFileName, bool bCheckEmptyString);

protected:
    void onOK() override;
    void onCancel() override;

private:
    bool m_checkValidName = false; // kept for the callers' sake; nothing tests it
    bool m_checkFileName = false;
    bool m_checkEmpty = false;
};
