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

void ChosenPagesRun::run(const QList<int>& pages, const Step& step)
{
    platform::BusyGuard busy;
    m_failed.clear();
    m_progress.begin(int(pages.size()));
    // Hides the progress however the run ends, after dropping the input that
    // came in meanwhile.
    struct End {
        ProgressFrame& progress;
        ~End()
        {
            platform::pumpMessages();
            progress.end();
        }
    } end { m_progress };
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
    m_work.load(path);
    if (m_work.lastError() != 0)
        throw imaging::ImagingError(imaging::ImageError(m_work.lastError()), m_work.lastErrorText());
    if (!step(m_work))
        return;
    if (!mdlImageProcess::SaveImageEx2(m_work, path, true, false))
        m_failed.append(page);
}

} // namespace viewer
