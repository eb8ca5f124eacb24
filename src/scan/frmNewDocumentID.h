#pragma once
// Asks for the archive number of the document about to be scanned. Refuses
// an empty text, a text that is not one valid file name (when asked to test
// it) and the number of a document the open batch already holds ("Doc.dat"
// in its folder, found without regard to case).
#include "scan/InputDialogBase.h"

class frmNewDocumentID : public InputDialogBase {
    Q_OBJECT
public:
    explicit frmNewDocumentID(QWidget* parent = nullptr);

    // In: the proposed number, put into the box by InitForm.
    QString DefaultName;
    // Out: the accepted number; "" when cancelled or closed.
    QString sName;

    // Shows the dialog modally and returns when it has closed.
    void InitForm(const QString& sCaption, const QString& sDesc, bool CheckValidName, bool CheckFileName);

protected:
    void onOK() override;
    void onCancel() override;

private:
    bool m_checkValidName = false; // kept for the callers' sake; nothing tests it
    bool m_checkFileName = false;
};
