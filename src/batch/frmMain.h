#pragma once
// The start window: the working batches and, on request, the exported ones
// kept as backups. From here the operator creates or opens a batch, moves a
// backup back for rework, deletes a backup, reads the about box and ends the
// application. It stays open until the application ends; every other window
// opens modal over it.
#include "store/DocumentHelper.h"

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class frmMain : public QWidget {
    Q_OBJECT
public:
    enum class BatchOpen { NewBatch, OpenBatch };
    // Opens the batch work window on mdlGlobal::CurrentBatchPath: a fresh
    // window, its NewBatch or OpenBatch called, shown modal over owner and
    // released once it has closed. Main installs the production one; until
    // one is installed the two commands that open a batch stop after the
    // batch is chosen.
    using BatchWindowOpener = std::function<void(QWidget* owner, BatchOpen how)>;

    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    void setBatchWindowOpener(BatchWindowOpener opener) { m_openBatchWindow = std::move(opener); }

    // The load handler, also the working-list refresh that commands run when
    // they finish: lists every subfolder of the working root, creating the
    // root (in lower case) when it is missing.
    void Form_Load();

    void cmdScanBatch_Click();
    void cmdImportBatch_Click();
    void cmdOpenBatch_Click();
    void btnShowList_Click();
    void btnDeleteCommitBatch_Click();
    void btnMoveCommitBatch_Click();
    void btnHelp_Click();
    void cmdExit_Click();

    // Makes one image file a document of the open batch, its archive number
    // the file's base name, replacing a document of that number once the new
    // one stands. On failure the box "导入文档失败!" and false.
    bool CreateDocument(const QString& sFilePath);

private:
    void buildLayout();
    void fillList(QTreeWidget* list, const QString& root, bool created);
    // The folder name kept with the selected row; "" when none is selected.
    static QString selectedName(QTreeWidget* list);
    void openBatchWindow(BatchOpen how);
    // The folder import's file loop with its progress panel.
    void importFiles(const QString& folder, const QStringList& files);

    QPushButton* m_cmdScanBatch = nullptr;
    QPushButton* m_cmdImportBatch = nullptr;
    QPushButton* m_cmdOpenBatch = nullptr;
    QTreeWidget* m_lstBatchView = nullptr;
    QPushButton* m_btnShowList = nullptr;
    QPushButton* m_btnDeleteCommitBatch = nullptr;
    QPushButton* m_btnMoveCommitBatch = nullptr;
    QTreeWidget* m_lstCommitBatchView = nullptr;
    QPushButton* m_btnHelp = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QFrame* m_frameProccess = nullptr;
    QLabel* m_lblProValue = nullptr;
    QProgressBar* m_ProBar = nullptr;
    BatchWindowOpener m_openBatchWindow;
    // The folder import's worker, with its hidden work images.
    DocumentHelper m_documentHelper1;
};
