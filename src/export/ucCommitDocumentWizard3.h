#pragma once
// Export wizard page 3: how the documents are named on export. The page
// mirrors its controls into an ExportNaming, which builds and checks the
// names; see ExportNaming.h for the rules.
#include "export/ExportNaming.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class ucCommitDocumentWizard3 : public QWidget {
    Q_OBJECT
public:
    explicit ucCommitDocumentWizard3(QWidget* parent = nullptr);

    QString ReNameSp1() const { return m_naming.ReNameSp1; }
    QString ReNameSp2() const { return m_naming.ReNameSp2; }
    int ReNameType() const { return m_naming.ReNameType; }
    QString ReNameFormatString() const { return m_naming.ReNameFormatString; }
    // The names of the last build, one per archive number; empty before the
    // first build and after a build that yielded nothing.
    QStringList NewDocumentNames() const { return m_naming.NewDocumentNames.value_or(QStringList()); }

    // Takes the archive numbers and prepares the type list for the file mode
    // (iSaveType 0: one file per page).
    void InitWizard(const QStringList& aryDoc, int iSaveType);
    // The builds of NewDocumentNames for the open batch, each starting a new
    // list. MakeNewDocumentNames follows ReNameType (0 the system type
    // chosen in the list, 1 the format box; any other value builds nothing);
    // the system build follows the list's choice and builds nothing without
    // one; each CreateNewDocNamesFor… builds the names of its own type.
    void MakeNewDocumentNamesForUserDefinition();
    void MakeNewDocumentNamesForSystem();
    void CreateNewDocNamesFor档案包加文档名();
    void CreateNewDocNamesFor文档名加页码();
    void CreateNewDocNamesFor档案包加文档名加页码();
    void MakeNewDocumentNames();
    // The naming check, which also builds the names. A refusal shows in red
    // in lblError, comes back in sErrorMsg, beeps and gives false.
    bool CheckRight(QString& sErrorMsg);
    // Loads the saved choice. A naming type other than 0 or 1 shows the
    // setting box: the separators and ReNameType are loaded, the option and
    // the format keep what they held.
    void SettingVariable(int iReNameType, const QString& sReNameFormatString, const QString& sReNameSp1,
        const QString& sReNameSp2);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitRenameTypeList(int iSaveType);
    void makeSystemNames(const QString& type);
    void optionClicked(int index);

    ExportNaming m_naming;
    QRadioButton* m_optReNameType[2] = {};
    QComboBox* m_cboRenameType = nullptr;
    QLineEdit* m_txtSp1 = nullptr;
    QLineEdit* m_txtSp2 = nullptr;
    QLabel* m_lblPage = nullptr;
    QLineEdit* m_txtReNameFormat = nullptr;
    QPlainTextEdit* m_txtNameDesc = nullptr;
    QLabel* m_lblError = nullptr;
    bool m_fillingList = false;
};
