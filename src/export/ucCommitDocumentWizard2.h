#pragma once
// Export wizard page 2: one file per page or one multi-page file per
// document, and whether and how strongly pages are compressed.
#include <QWidget>

class QGroupBox;
class QRadioButton;

class ucCommitDocumentWizard2 : public QWidget {
    Q_OBJECT
public:
    explicit ucCommitDocumentWizard2(QWidget* parent = nullptr);

    // Each the index of the ticked option of its group.
    int SaveType = 0; // 0 one file per page, 1 one multi-page file per document
    int CompressionType = 0; // 0 compressed, 1 not compressed
    int CompressionRatios = 0; // 0 "一般", 1 "中", 2 "高" (pages deeper than 1 bit)

    // Prepares the page for page 1's format: JPG (1) allows one file per
    // page only; any other format allows both again and changes no choice.
    void InitWizard(int iSaveFileType);
    // Loads saved values, in order; a value outside its options changes
    // nothing of its group. A ratio outside 0-2 with a valid compression
    // shows the setting box; what was set before it stays.
    void SettingVariable(int iSaveType, int iCompressionType, int iCompressionRatios);

private:
    QRadioButton* m_optSaveType[2] = {};
    QRadioButton* m_optCompressionType[2] = {};
    QRadioButton* m_optCompressionRatios[3] = {};
    QGroupBox* m_frame4 = nullptr;
};
