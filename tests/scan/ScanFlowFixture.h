#pragma once
// A scan command flow on a scripted page source, with a workspace that
// records what the commands asked of it and the events they raised, in its
// own application folder with one open batch "b1".
#include "ScanTestPages.h"
#include "imaging/ImageControl.h"
#include "scan/ScanCommandFlow.h"
#include "scan/ScanPageHandler.h"
#include "scan/ScannerConnection.h"
#include "scanner/FakePageSource.h"
#include "store/Document.h"
#include "store/mdlGlobal.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <ostream>

// Readable failure output for lists of names.
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace scantest {

// The host of the flow and of its page handler, as the workspace is.
class RecordingWorkspace : public ScanCommandFlow::Host, public ScanPageHandler::Host {
public:
    std::shared_ptr<Document> viewerDoc;
    int selected = -1;
    bool appendAll = true;
    bool insertAll = true;
    QString newDocumentId;
    QString label = QStringLiteral("Tessaroll Fake Scanner");
    bool showDlg = false;
    ScanPageHandler::Options options;
    QStringList calls;
    // The events raised, by name.
    QStringList events;
    std::function<void()> onRefresh;
    std::function<void()> onPreviewShown;
    // Runs whenever the page handler changed the preview's image.
    std::function<void()> onPreviewChanged;

    // Binds the viewer to a document of the open batch, as its LoadImage does.
    void load(const QString& id, int page)
    {
        viewerDoc = std::make_shared<Document>();
        selected = -1;
        if (!viewerDoc->LoadDocument(id))
            return;
        const int n = viewerDoc->PageCount();
        selected = n < 1 ? -1 : (page >= 1 && page <= n ? page : 1);
    }

    std::shared_ptr<Document> viewerDocument() override { return viewerDoc; }
    int viewerPageCount() override { return viewerDoc ? viewerDoc->PageCount() : 0; }
    int viewerSelectedPageNum() override { return selected; }
    bool viewerIsAppendAllPage() override { return appendAll; }
    bool viewerIsInsertAllPage() override { return insertAll; }
    void viewerClearAll() override
    {
        calls << QStringLiteral("ClearAll");
        selected = -1;
    }
    void viewerLoadImage(const QString& id, int page) override
    {
        calls << QStringLiteral("LoadImage(%1,%2)").arg(id).arg(page);
        load(id, page);
    }
    void showPreview(bool on) override
    {
        calls << QStringLiteral("ShowPreview(%1)").arg(on ? 1 : 0);
        // A hook may clear or replace itself while it runs: call a copy.
        if (on && onPreviewShown) {
            const std::function<void()> hook = onPreviewShown;
            hook();
        }
    }
    void RefreshScanButtons() override
    {
        calls << QStringLiteral("RefreshScanButtons");
        if (onRefresh) {
            const std::function<void()> hook = onRefresh;
            hook();
        }
    }
    QString GetNewDocumentID() override
    {
        calls << QStringLiteral("GetNewDocumentID");
        return newDocumentId;
    }
    QString scannerLabel() override { return label; }
    bool showScanDlgChecked() override { return showDlg; }
    ScanPageHandler::Options scanOptions() override { return options; }
    void ScanedNewDocumentEvent() override { events << QStringLiteral("ScanedNewDocumentEvent"); }
    void AppendPageScanedEvent() override { events << QStringLiteral("AppendPageScanedEvent"); }
    void InsertPageScanedEvent() override { events << QStringLiteral("InsertPageScanedEvent"); }
    void previewChanged() override
    {
        if (onPreviewChanged) {
            const std::function<void()> hook = onPreviewChanged;
            hook();
        }
    }
};

class ScanFlowTest : public ::testing::Test {
protected:
    ScanFlowTest()
        : connection(source)
        , handler(preview, imgCrop, workspace)
        , flow(workspace, connection, handler)
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        batch = env.path(QStringLiteral("Batchs/b1"));
        QDir().mkpath(batch);
        mdlGlobal::CurrentBatchPath = batch;
    }
    ~ScanFlowTest() override { mdlGlobal::CurrentBatchPath.clear(); }

    // The names in a document's "Doc.dat".
    QStringList docNames(const QString& id) const
    {
        const QByteArray bytes = testenv::readBytes(mdlGlobal::GetDocumentDataFile(id));
        QStringList names = QString::fromUtf8(bytes).split(QLatin1Char('$'));
        if (!names.isEmpty())
            names.removeLast();
        return names;
    }
    // Page files (".tif") in a document folder, in any case.
    QStringList pageFiles(const QString& id) const
    {
        QDir d(mdlGlobal::GetDocumentPath(id));
        return d.entryList({ QStringLiteral("*.tif") }, QDir::Files, QDir::Name);
    }
    void addPages(int n, const ScannedPageShape& shape = ScannedPageShape())
    {
        for (int i = 0; i < n; ++i)
            source.addPage(drawPage(shape));
    }
    // A document of the open batch with the given page names, shown in the
    // viewer at page `selected`.
    void showDocument(const QString& id, const QStringList& names, int selectedPage)
    {
        QByteArray bytes;
        for (const QString& n : names)
            bytes += n.toUtf8() + '$';
        testenv::writeBytes(batch + QLatin1Char('/') + id + QStringLiteral("/Doc.dat"), bytes);
        workspace.load(id, selectedPage);
    }
    std::vector<platform::PromptCall> boxes() { return env.prompts().messages(); }

    testenv::TestEnv env;
    QString batch;
    scanner::FakePageSource source;
    imaging::ImageControl preview;
    imaging::ImageControl imgCrop;
    RecordingWorkspace workspace;
    ScannerConnection connection;
    ScanPageHandler handler;
    ScanCommandFlow flow;
    QStringList& events = workspace.events;
};

} // namespace scantest
