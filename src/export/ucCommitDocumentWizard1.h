#pragma once
// Export wizard page 1: the file format of the export.
#include <QWidget>

class QRadioButton;

class ucCommitDocumentWizard1 : public QWidget {
    Q_OBJECT
public:
    explicit ucCommitDocumentWizard1(QWidget* parent = nullptr);

    // 0 TIF, 1 JPG, 2 PDF: the index of the ticked option.
    int SaveFileType = 0;

    // Loads a saved value: 0, 1 or 2 ticks its option; any other value
    // leaves the page as it is.
    void SettingVariable(int iSaveFileType);

private:
    QRadioButton* m_optSaveFileType[3] = {};
};
