/*
 * Lets the scan command flow read and drive the workspace through its Workspace interface. Each
 * override forwards at the moment of the call to the workspace's viewer, preview, scan buttons or
 * document-number dialog, or reads the scanner label and check boxes, so nothing is cached between
 * calls. As a nested class it reaches ScanView's private members directly. It holds only a
 * reference to the ScanView, so it must not outlive it.
 */
#pragma once
// What the scan commands see of the workspace: the viewer, the preview, the
// scan buttons, the document-number dialog and the scanner box's options.
#include "scan/ScanCommandFlow.h"
#include "scan/ScanPageHandler.h"
#include "scan/ScanView.h"

#include <QCheckBox>
#include <QLabel>

class ScanView::FlowWorkspace : public ScanCommandFlow::Workspace {
public:
    explicit FlowWorkspace(ScanView& scanView)
        : m_scanView(scanView)
    {
    }
    std::shared_ptr<Document> viewerDocument() override { return m_scanView.m_view->Document(); }
    int viewerPageCount() override { return m_scanView.m_view->PageCount(); }
    int viewerSelectedPageNum() override { return m_scanView.m_view->SelectedPageNum(); }
    bool viewerIsAppendAllPage() override { return m_scanView.m_view->IsAppendAllPage; }
    bool viewerIsInsertAllPage() override { return m_scanView.m_view->IsInsertAllPage; }
    void viewerClearAll() override { m_scanView.m_view->ClearAll(); }
    void viewerLoadImage(const QString& sDocName, int iSelectedPageNum) override
    {
        m_scanView.m_view->LoadImage(sDocName, iSelectedPageNum);
    }
    void showPreview(bool on) override { m_scanView.showPreview(on); }
    void RefreshScanButtons() override { m_scanView.RefreshScanButtons(); }
    QString GetNewDocumentID() override { return m_scanView.GetNewDocumentID(); }
    QString scannerLabel() override { return m_scanView.m_lblCurrentScannerName->text(); }
    bool showScanDlgChecked() override { return m_scanView.m_chkShowScanDlg->isChecked(); }
    // Built fresh from the three check boxes on every call, so a box changed between scans applies
    // to the next scan; any other field of Options keeps its default-constructed value.
    ScanPageHandler::Options scanOptions() override
    {
        ScanPageHandler::Options o;
        o.deleteBlankPage = m_scanView.m_chkDeleteBlankPage->isChecked();
        o.backClear = m_scanView.m_chkBackClear->isChecked();
        o.autoDeskew = m_scanView.m_chkAutoDeskew->isChecked();
        return o;
    }

private:
    ScanView& m_scanView;
};
