#include "viewer/ChosenPagesRun.h"

#include "platform/MessagePump.h"
#include "store/Document.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"
#include "viewer/ProgressFrame.h"

namespace viewer {

ChosenPagesRun::ChosenPagesRun(
    const ::Document& document, imaging::ImageControl& work, ProgressFrame& progress)
    : m_document(document)
    , m_work(work)
    , m_progress(progress)
{
}

ChosenPagesRun::~ChosenPagesRun()
{
    finishSave();
}

void ChosenPagesRun::run(const QList<int>& pages, const Step& step)
{
    platform::BusyGuard busy;
    m_failed.clear();
    m_progress.begin(int(pages.size()));
    // However the run ends: the last save finishes, the input that came in
    // meanwhile is dropped, the progress is hidden.
    struct End {
        ChosenPagesRun& run;
        ~End()
        {
            run.finishSave();
            platform::pumpMessages();
            run.m_progress.end();
        }
    } end { *this };
    for (int i = 0; i < pages.size(); ++i) {
        m_progress.step(i + 1);
        processPage(pages[i], step);
    }
}

void ChosenPagesRun::processPage(int page, const Step& step)
{
    m_work.load(QString());
    m_work.clearPicture();
    const QString name = m_document.GetPage(page);
    const QString path = name.isEmpty() ? QString() : mdlGlobal::GetPagePath(m_document.DocName(), name);
    if (path.isEmpty())
        throw imaging::ImagingError(
            imaging::ImageError::FileNotFound, QStringLiteral("第%1页没有页文件").arg(page));
    // Two entries may name one file: the second reads what the first wrote.
    if (path == m_savingPath)
        finishSave();
    m_work.load(path);
    if (m_work.lastError() != 0)
        throw imaging::ImagingError(imaging::ImageError(m_work.lastError()), m_work.lastErrorText());
    if (!step(m_work))
        return;
    startSave(page, path);
}

void ChosenPagesRun::startSave(int page, const QString& path)
{
    finishSave();
    // The work image keeps its page (the last one stays there after the run);
    // the save writes a copy.
    m_saving.assignHandle(m_work.copyHandle());
    m_saving.setResolution(m_work.xResolution(), m_work.yResolution());
    m_savingPage = page;
    m_savingPath = path;
    m_saved = std::async(std::launch::async,
        [this, path] { return mdlImageProcess::SaveImageEx2(m_saving, path, true, false); });
}

void ChosenPagesRun::finishSave()
{
    if (!m_saved.valid())
        return;
    if (!m_saved.get())
        m_failed.append(m_savingPage);
    m_saving.load(QString());
    m_saving.clearPicture();
    m_savingPage = 0;
    m_savingPath.clear();
}

} // namespace viewer
