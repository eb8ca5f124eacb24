#pragma once
// The workspace's page-file commands: pages of an image file inserted or
// appended into the shown document, the selected page moved to a typed
// position, and the page delete. It keeps no state of its own; it reaches
// the viewer, the page handler (a delivered page is then for nothing) and
// whether a document is shown only through what it is given.
#include <QString>

class QWidget;
class ScanPageHandler;
namespace viewer {
class ImageView;
}

class ScanViewPageFiles {
public:
    class Host {
    public:
        // True while a page of a document of the open batch is shown.
        virtual bool shownDocument() const = 0;

    protected:
        ~Host() = default;
    };

    // dialogParent: the window "移动页" opens over.
    ScanViewPageFiles(
        QWidget& dialogParent, ScanPageHandler& pageHandler, viewer::ImageView& view, Host& host);

    // Inserts before the selected page / appends after the last page the
    // first page, or every page as the viewer's IsInsertAllPage /
    // IsAppendAllPage say, of an image file chosen in the open-file dialog.
    // Only while a document is shown; a missing file or a failed insert gets
    // its box.
    void InsertPageFromFile();
    void AppendPageFromFile();
    // Asks for a page number ("移动页") and moves the selected page before
    // it; the viewer refuses a number that is no page. Always false.
    bool MovePage();
    // The viewer's page delete: it asks first and refuses a one-page document.
    void DeletePage();

private:
    // member names the log line, the texts are the boxes for a missing file
    // and a failed add, addPage the viewer's command.
    void pageFromFile(const char* member, const QString& missingText, const QString& failedText,
        bool (viewer::ImageView::*addPage)(const QString& sSourceFile));

    QWidget& m_dialogParent;
    ScanPageHandler& m_pageHandler;
    viewer::ImageView& m_view;
    Host& m_host;
};
