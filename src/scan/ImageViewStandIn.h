#pragma once
// Temporary stand-in for the page viewer while it is being built: it binds a
// document by its page list and keeps the selection, paging and events the
// workspace relies on, and paints nothing. It goes away when ImageView lands.
#include <QStringList>
#include <QWidget>

class ImageViewStandIn : public QWidget {
    Q_OBJECT
public:
    explicit ImageViewStandIn(QWidget* parent = nullptr);

    bool IsAppendAllPage = false;
    bool IsInsertAllPage = false;
    bool CanUseDeleteKey = false;

    void LoadImage(const QString& sDocName, int iSelectedPageNum = 0);
    void SelectPage(int iPageNum);
    void ClearAll();
    void Terminate() { }
    void Refresh() { }
    void ZoomToFit(long) { }
    void NextPage();
    void PrePage();
    int PageCount() const { return m_bound ? m_pages.size() : 0; }
    int SelectedPageNum() const { return m_selected; }
    QString DocName() const { return m_docName; }
    bool AllowDrawing() const { return m_allowDrawing; }
    void setAllowDrawing(bool v) { m_allowDrawing = v; }
    long MouseOpType() const { return m_mouseOpType; }
    void setMouseOpType(long v) { m_mouseOpType = v; }
    void UserControl_KeyDown(int& keyCode, int shift);

signals:
    void SelecttedColorNumEvent();
    void SelectedPageNumEvent();
    void PageViewType(int ePageViewType);

private:
    QString m_docName;
    QStringList m_pages;
    bool m_bound = false;
    int m_selected = -1;
    bool m_allowDrawing = false;
    long m_mouseOpType = 0;
};
