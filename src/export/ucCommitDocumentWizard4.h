#pragma once
// Export wizard page 4: the output folder, a folder named after the batch
// inside it, and a folder per document.
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ucCommitDocumentWizard4 : public QWidget {
    Q_OBJECT
public:
    explicit ucCommitDocumentWizard4(QWidget* parent = nullptr);

    int SubFolderType = 0; // 0 no folder per document, 1 one folder per document
    QString SavePath; // the output folder with a final "/"; "" when none is chosen
    bool IsCreateBatchName = false; // the documents go into SavePath + batch name + "/"

    // Passes when an output folder is chosen and the export folder (with the
    // batch's folder when IsCreateBatchName) lies outside the batch roots;
    // otherwise says why in red and beeps.
    bool CheckRight();
    // Loads the saved values. The box shows the application folder's
    // "Commit/" while no folder is saved; SavePath stays empty then. A saved
    // folder is held as the export reads it (mdlDocumentHelper::exportFolder).
    // A folder option other than 0 or 1 shows the setting box and loads
    // nothing else.
    void SettingVariable(int iSubFolderType, const QString& sSavePath, bool bIsCreateBatchName);

    void cmdSelectPath_Click();

private:
    QLineEdit* m_txtSavePath = nullptr;
    QPushButton* m_cmdSelectPath = nullptr;
    QCheckBox* m_chkCreateBatchName = nullptr;
    QRadioButton* m_optSubFolderType[2] = {};
    QLabel* m_lblError = nullptr;
};
