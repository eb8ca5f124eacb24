#pragma once
// The handling of one page delivered by the scanner, run once per page inside
// the acquisition: the keep-first rule, the preview, the blank-page drop of
// double-sided scans, black-border removal and deskew, a new page name, the
// page file and the entry in the target document.
//
// The handler holds what the scan command sets before acquiring (the mode,
// the target document, the options ticked in the scanner box) and what it
// counts while pages arrive. It owns no image: the preview and the work image
// for the blank-page test belong to the workspace.
#include "imaging/PixHandle.h"

#include <QString>

class Document;
namespace imaging {
class ImageControl;
}

class ScanPageHandler {
public:
    // What a delivered page is for.
    enum Mode { Nothing = 0, NewDocument = 1, Append = 2, Insert = 3 };

    // The options of the scanner box, read at every page.
    struct Options {
        bool deleteBlankPage = false; // "去白页", double-sided scans only
        bool backClear = false; // "去黑边"
        bool autoDeskew = false; // "自动纠偏"
    };

    // What the handler tells the workspace while pages arrive.
    class Host {
    public:
        // The preview's image changed: its view repaints.
        virtual void previewChanged() = 0;

    protected:
        ~Host() = default;
    };

    ScanPageHandler(imaging::ImageControl& preview, imaging::ImageControl& imgCrop, Host& host);

    int ScanMode() const { return m_scanMode; }
    void setScanMode(int mode) { m_scanMode = mode; }
    // Pages kept in the current acquisition (not dropped as blank); page n of
    // the failure boxes.
    int ScanPageCount() const { return m_scanPageCount; }
    // Position before which the next inserted page goes (insert scans).
    int InsertAt() const { return m_insertAt; }
    void setInsertAt(int at) { m_insertAt = at; }
    // The document pages are entered into; not owned. Null outside a scan.
    Document* TargetDocument() const { return m_target; }
    void setTargetDocument(Document* document) { m_target = document; }
    // 1 double-sided, 0 single-sided.
    void setScanDuplex(int duplex) { m_scanDuplex = duplex; }
    void setOptions(const Options& options) { m_options = options; }
    // The viewer's fields: an append (insert) scan keeps every delivered page,
    // or only the first one kept.
    void setKeepAll(bool appendAll, bool insertAll)
    {
        m_appendAll = appendAll;
        m_insertAll = insertAll;
    }

    // Starts a new acquisition: ScanPageCount and the saved count go to 0.
    void beginAcquisition();
    // Pages saved and entered into the document in the current acquisition.
    int savedPageCount() const { return m_savedPages; }
    // True once a failed save of the list was told in this acquisition: the
    // command does not tell it again.
    bool listSaveTold() const { return m_listSaveTold; }

    // Handles one page; the handler takes it over. Failures end the handling
    // of this page only: they are logged, or told in a box when the page could
    // not be saved or entered. Always lets the acquisition go on.
    bool handlePage(imaging::PixHandle page);

private:
    bool ignoredByKeepFirst() const;
    void resetPreviewIfFailed();
    bool dropIfBlank();
    void correct();
    void saveAndEnter();
    void failedBox() const;

    imaging::ImageControl& m_preview;
    imaging::ImageControl& m_imgCrop;
    Host& m_host;
    int m_scanMode = Nothing;
    int m_scanPageCount = 0;
    int m_insertAt = 0;
    int m_savedPages = 0;
    // A failed save of the list in the middle of the stack is told once.
    bool m_listSaveTold = false;
    int m_scanDuplex = 0;
    bool m_appendAll = true;
    bool m_insertAll = true;
    Options m_options;
    Document* m_target = nullptr;
};
