#pragma once
// The workspace's imports: an image file made a document of the open batch,
// named after the file (its name without folder and last extension). It owns
// the two work images the import reads the file with, and reaches the rest
// only through what it is given: the page handler (a delivered page is then
// for nothing), the flow's archive number, the viewer that shows the new
// document and the scan buttons that follow it.
#include "imaging/ImageControl.h"

#include <QString>

class ScanCommandFlow;
class ScanPageHandler;
namespace viewer {
class ImageView;
}

class ScanViewImport {
public:
    class Host {
    public:
        // The scan buttons follow the document now shown.
        virtual void refreshScanButtons() = 0;

    protected:
        ~Host() = default;
    };

    ScanViewImport(ScanPageHandler& pageHandler, ScanCommandFlow& flow, viewer::ImageView& view, Host& host);

    // A document of that archive number is replaced only once the new one
    // stands. Not shown. False, after its box, when the document was not made.
    bool ImportDocumentEX(const QString& sFileName);
    // The same with a file chosen in the open-file dialog; the new document
    // is then shown. False when cancelled or failed.
    bool ImportDocument();

    imaging::ImageControl& ImgControl() { return m_imgControl; }
    imaging::ImageControl& ImgPageCount() { return m_imgPageCount; }

private:
    ScanPageHandler& m_pageHandler;
    ScanCommandFlow& m_flow;
    viewer::ImageView& m_view;
    Host& m_host;
    imaging::ImageControl m_imgControl;
    imaging::ImageControl m_imgPageCount;
};
