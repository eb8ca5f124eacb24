#pragma once
// Export wizard page 5: runs the export of the batch's documents, one after
// the other, then counts the batch's pages into the workload statistics. A
// progress bar climbs by one per tick of Timer1 (30 ms, ticking whenever
// the run lets messages through) towards ProgressTarget; while a run is on,
// the bar and lblDesc follow the pages as they are written (the document,
// its page and the share of the batch's pages done). Every end of a run
// stops the timer and hides the bar.
#include "store/DocumentHelper.h"

#include <QStringList>
#include <QWidget>

class CommitSettings;
class QLabel;
class QProgressBar;
class QTimer;

class ucCommitDocumentWizard5 : public QWidget {
    Q_OBJECT
public:
    explicit ucCommitDocumentWizard5(QWidget* parent = nullptr);

    ~ucCommitDocumentWizard5() override;

    // Exports the documents aryBatchDocs under the names NewDocuments (same
    // order) as settings say, into settings.exportFolder of the open batch,
    // stopping at the first that fails; afterwards appends the batch's page
    // total to "扫描工作量统计.csv" in the output folder settings.SavePath.
    // No two exported files may share a path (compared without regard to
    // case): such a run is refused before anything is written. A failed
    // document is told in a box with its archive number; a failure of the
    // run itself in lblDesc. True when every document was exported.
    bool CommitDocument(
        const QStringList& aryBatchDocs, const CommitSettings& settings, const QStringList& NewDocuments);

private:
    void Timer1_Timer();
    void endRun();
    // The bar and lblDesc as the run goes: document of documents (id), page
    // of its pages, written of the batch's total pages.
    void showProgress(
        int document, int documents, const QString& id, int page, int pages, qint64 written, qint64 total);
    bool exportAll(const QStringList& docs, const CommitSettings& settings, const QString& SavePath,
        const QStringList& names);

    QLabel* m_lblDesc = nullptr;
    QProgressBar* m_pBar = nullptr;
    QTimer* m_timer1 = nullptr;
    int m_progressTarget = 1;
    // The hidden export control.
    DocumentHelper m_documentHelper1;
};
