#pragma once
// The batch work window: the document list lstView on the right, the
// scanning workspace ScanView1 filling the rest, the toolbar tlMain above and
// the status bar sBarMain below. It keeps no batch state of its own: the open
// batch is mdlGlobal::CurrentBatchPath, which is also the workspace's
// RootPath. The start window makes a fresh one for every batch it opens,
// calls NewBatch or OpenBatch and shows it modal (exec()).
//
// Its parts, each owning its state and reaching the window only through its
// Host: ScanMainToolbar the toolbar's buttons and which are enabled;
// ScanMainDocuments the listed documents with their page counts;
// ScanMainStatus the status panels; ScanMainKeys the keys. The window wires
// them to the workspace and runs the commands (FrmScanMainCommands.cpp),
// each in its trap.
#include "batch/ScanMainDocuments.h"
#include "batch/ScanMainKeys.h"
#include "batch/ScanMainToolbar.h"

#include <QDialog>
#include <QString>

#include <memory>

class QAction;
class QTimer;
class ScanMainStatus;
class ScanView;
namespace ui {
struct CommandTrap;
}

class FrmScanMain : public QDialog,
                    private ScanMainToolbar::Host,
                    private ScanMainDocuments::Host,
                    private ScanMainKeys::Host {
    Q_OBJECT
public:
    // Creating the window loads it: the workspace reads its settings, the
    // scan panel opens and the toolbar follows the batch that is open.
    explicit FrmScanMain(QWidget* parent = nullptr);
    ~FrmScanMain() override;

    // Binds the batch in CurrentBatchPath (just created) to this window.
    void NewBatch();
    // Lists the documents of the batch in CurrentBatchPath and shows the first.
    void OpenBatch();
    // The quality check of the selected document in frmImageProcess; the
    // document is read again from disk afterwards.
    void DocImageProcess();
    // Deletes the batch folder and closes the window; IsShowAwoke asks first.
    // A folder that is not deleted keeps the window open and is told.
    void DeleteBatch(bool IsShowAwoke);
    // Moves the batch folder into the backup root, replacing a backup of that
    // name; a failed move is tried once more. The move routine shows its own
    // boxes; false when the batch is still (whole or in part) in the working
    // root. leftover, when given, gets the name given to what would not go of an
    // older backup of the same name that the batch replaced.
    bool MoveBatchToCommitted(QString* leftover = nullptr);
    // The export of every listed document, row 1 first: with the saved
    // settings at once, or with the wizard shown to the operator. After a
    // successful export the batch moves to the backup, the export is
    // reported and the operator is asked for the next batch; otherwise the
    // batch stays open and unchanged.
    void AutoCommitBatch();
    void CommitBatchEx();

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // ScanMainToolbar::Host
    void buttonClicked(QAction* button) override { tlMain_ButtonClick(button); }
    void menuChosen(QAction* entry) override { tlMain_ButtonMenuClick(entry); }
    // ScanMainDocuments::Host
    void documentChosen(int row) override { lstView_ItemClick(row); }
    void refreshChosen() override { mnuReflash_Click(); }
    // ScanMainKeys::Host
    bool windowClosed() const override { return m_closed; }
    void keyCommandDone() override { ShowStatus(QString()); }

    void LoadDocumentList();
    void ShowScanPanel();
    // The toolbar follows the batch, its rows and the page on screen.
    void RefreshToolbar();
    // The status panels: the operation text, the batch, its documents and
    // pages, the selected document and its page on screen.
    void ShowStatus(const QString& text);
    void CloseWindow();
    void fitMinimumSize();
    int toolbarHeight() const;
    void layoutWindow();
    void setCaption();

    void tlMain_ButtonClick(QAction* button);
    void runToolbarCommand(QAction* button);
    // The trap of a window command: logged as logName + "-Err:", its box
    // caption + "时出错 Err:" + the description; the toolbar comes back.
    ui::CommandTrap commandTrap(const QString& caption, const QString& logName);
    void tlMain_ButtonMenuClick(QAction* entry);
    // Loads the document of row into the workspace.
    void lstView_ItemClick(int row);
    void mnuReflash_Click();
    void ScanView1_SelectedPageNumEvent();
    void ScanView1_ScanedNewDocumentEvent();
    // Image files chosen by the operator become documents, one per file;
    // the last one imported is shown.
    void ImportDocumentsFromFiles();
    // Deletes the selected document after its question; the row now at its
    // place (or the new last row) is shown.
    void DeleteSelectedDocument();
    // The export of AutoCommitBatch (showWizard false) and CommitBatchEx.
    void commitBatch(bool showWizard);
    // A new batch in this window, or the window closes.
    void PromptNextBatch();
    // Selects row and loads its document.
    void showRow(int row);

    std::unique_ptr<ScanMainToolbar> m_toolbar;
    ScanView* m_scanView = nullptr;
    std::unique_ptr<ScanMainDocuments> m_documents;
    std::unique_ptr<ScanMainStatus> m_status;
    std::unique_ptr<ScanMainKeys> m_keys;
    QTimer* m_captionTimer = nullptr;
    bool m_closed = false;
};
