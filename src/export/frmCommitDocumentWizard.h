#pragma once
// The export wizard "导出档案包": five pages stacked in one window, stepped
// through with "< 上一步  " and "下一步 >", or jumped to the export at once
// with "直接导出". The settings live in [Commit] of "data.ini": read when
// the wizard is made, written only after a successful export.
//
// The opener makes a fresh wizard for every export, fills aryDocs, then
// either calls RunCommitBatch (export at once with the saved settings; the
// wizard closes when the run has ended) or shows it modal for the operator,
// and afterwards reads IsCommitSuccess. A saved value that is not what its
// key holds makes the constructor throw std::runtime_error (see
// CommitSettings::load): the opener's trap reports it and no export runs.
//
// While an export runs, "直接导出" is off and the window ignores its close
// box and Esc; input to it is dropped (platform::BusyGuard).
#include <QDialog>
#include <QStringList>

class CommitSettings;
class QPushButton;
class QTimer;
class ucCommitDocumentWizard1;
class ucCommitDocumentWizard2;
class ucCommitDocumentWizard3;
class ucCommitDocumentWizard4;
class ucCommitDocumentWizard5;
namespace ui {
struct CommandTrap;
}

class frmCommitDocumentWizard : public QDialog {
    Q_OBJECT
public:
    explicit frmCommitDocumentWizard(QWidget* parent = nullptr);
    ~frmCommitDocumentWizard() override;

    // The archive numbers to export, in the order of the batch window's list.
    QStringList aryDocs;
    // False until an export run has returned, then that run's result.
    bool IsCommitSuccess = false;

    // Exports at once with the saved settings: shows the wizard modal and
    // starts "直接导出" from its first timer tick; returns when it has closed.
    void RunCommitBatch();

    int CurrentStep() const { return m_currentStep; }
    int PreviousStep() const { return m_previousStep; }
    bool exporting() const { return m_exporting; }

    void cmdNext_Click();
    void cmdPre_Click();
    void cmdFinish_Click();
    void cmdCancle_Click();

    ucCommitDocumentWizard1* page1() const { return m_ucCommitDocumentWizard11; }
    ucCommitDocumentWizard2* page2() const { return m_ucCommitDocumentWizard21; }
    ucCommitDocumentWizard3* page3() const { return m_ucCommitDocumentWizard31; }
    ucCommitDocumentWizard4* page4() const { return m_ucCommitDocumentWizard41; }
    ucCommitDocumentWizard5* page5() const { return m_ucCommitDocumentWizard51; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void LoadCommitSetting();
    void SaveCommitSetting();
    // The settings as the pages hold them now.
    CommitSettings shownSettings() const;
    void RefreshWizardControl();
    // The trap of a wizard button: whatever escapes it is told in a box under
    // the wizard's title, boxPrefix + the description; the wizard stays open.
    ui::CommandTrap stepTrap(const QString& boxPrefix) const;
    bool exportCall();
    void unload();

    ucCommitDocumentWizard1* m_ucCommitDocumentWizard11 = nullptr;
    ucCommitDocumentWizard2* m_ucCommitDocumentWizard21 = nullptr;
    ucCommitDocumentWizard3* m_ucCommitDocumentWizard31 = nullptr;
    ucCommitDocumentWizard4* m_ucCommitDocumentWizard41 = nullptr;
    ucCommitDocumentWizard5* m_ucCommitDocumentWizard51 = nullptr;
    QPushButton* m_cmdPre = nullptr;
    QPushButton* m_cmdNext = nullptr;
    QPushButton* m_cmdFinish = nullptr;
    QPushButton* m_cmdCancle = nullptr;
    QTimer* m_timerAutoRun = nullptr;
    int m_currentStep = 1;
    int m_previousStep = 1;
    QString m_settingsFile;
    bool m_exporting = false;
};
