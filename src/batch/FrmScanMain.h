#pragma once
// The batch work window: the document list lstView on the right, the
// scanning workspace ScanView1 filling the rest, the toolbar tlMain above and
// the status bar sBarMain below. It keeps no batch state of its own: the open
// batch is mdlGlobal::CurrentBatchPath, which is also the workspace's
// RootPath. The start window makes a fresh one for every batch it opens,
// calls NewBatch or OpenBatch and shows it modal (exec()).
#include <QDialog>
#include <QString>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class ScanView;
namespace ui {
struct CommandTrap;
}

class FrmScanMain : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 13;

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
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildToolbar();
    void buildList();
    void buildStatusBar();
    void LoadDocumentList();
    void ShowScanPanel();
    void RefreshToolbar();
    void ShowStatus(const QString& text);
    void CloseWindow();
    void fitMinimumSize();
    int toolbarHeight() const;
    void layoutWindow();
    void setCaption();
    // Handles a key before the focused control; true when it was consumed.
    bool windowKeyDown(QKeyEvent* e);

    void tlMain_ButtonClick(QAction* button);
    void runToolbarCommand(QAction* button);
    // The trap of a window command: logged as logName + "-Err:", its box
    // caption + "时出错 Err:" + the description; the toolbar comes back.
    ui::CommandTrap commandTrap(const QString& caption, const QString& logName);
    void tlMain_ButtonMenuClick(QAction* entry);
    void lstView_ItemClick(QTreeWidgetItem* item);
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

    // The archive number kept with a row (rows are names, never paths).
    static QString rowName(const QTreeWidgetItem* item);
    // A row at the end, counting the pages its document loads with (or
    // pages, already counted from the list the caller read).
    QTreeWidgetItem* addRow(const QString& name);
    QTreeWidgetItem* addRow(const QString& name, int pages);
    // The row of that archive number (found without regard to case), added
    // at the end when the list has none.
    QTreeWidgetItem* rowFor(const QString& name);
    QTreeWidgetItem* selectedRow() const;
    void selectRow(QTreeWidgetItem* item);
    int batchPageTotal();
    QAction* button(const char* key) const;

    ScanView* m_scanView = nullptr;
    QToolBar* m_tlMain = nullptr;
    QTreeWidget* m_lstView = nullptr;
    QMenu* m_popup = nullptr;
    QStatusBar* m_sBarMain = nullptr;
    std::array<QLabel*, kPanelCount> m_panels {};
    QTimer* m_captionTimer = nullptr;
    bool m_closed = false;
    bool m_selectingByCode = false;
};
