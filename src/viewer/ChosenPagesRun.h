#pragma once
// ChosenPagesRun: one correction over chosen pages of a document. Each page
// in turn is loaded from its page file into the work image, processed by the
// step (which may skip it: the file is then neither changed nor written) and
// saved over the same file, so no page file ever gets another page's image.
// The progress shows "i/n" for every page, skipped ones included.
//
// The save of a page is written in the background while the next page is
// loaded and processed; a run never has more than one save under way, and a
// page whose file is being written is loaded only after that write. When the
// run returns or throws, every save it started has finished.
//
// A page file that cannot be found or read ends the run with an
// imaging::ImagingError (pages saved before it stay saved, later pages are
// untouched); so does an error of the step. A page that fails to save keeps
// its old file whole, is logged by the save routine and the run goes on;
// failedPages() names those pages afterwards, also after an error.
//
// User input that arrives during the run is dropped, never run afterwards.
#include "imaging/ImageControl.h"

#include <QList>

#include <functional>
#include <future>

class Document;

namespace viewer {

class ProgressFrame;

class ChosenPagesRun {
public:
    // The step on the loaded page: false skips the page.
    using Step = std::function<bool(imaging::ImageControl&)>;

    ChosenPagesRun(const ::Document& document, imaging::ImageControl& work, ProgressFrame& progress);
    ~ChosenPagesRun();

    // pages: page numbers in the order to process (ascending from frmPageArea).
    void run(const QList<int>& pages, const Step& step);
    const QList<int>& failedPages() const { return m_failed; }

private:
    void processPage(int page, const Step& step);
    void startSave(int page, const QString& path);
    void finishSave();

    const ::Document& m_document;
    imaging::ImageControl& m_work;
    ProgressFrame& m_progress;
    QList<int> m_failed;

    // The page being written in the background, with its own image.
    imaging::ImageControl m_saving;
    std::future<bool> m_saved;
    int m_savingPage = 0;
    QString m_savingPath;
};

} // namespace viewer
