#pragma once
// A multi-page PDF written page by page as the pages come: each added page's
// objects (page, contents, image, palette) are written at once under new
// numbers, and the page tree, the catalogue and the cross-reference table at
// the end; what stays in memory is one offset per object and one number per
// page. Every PDF the save writes goes through here, one-page files too, so
// they all have one layout: header, the pages' objects, catalogue (1), page
// tree (2), document information (3), cross-reference table, trailer.
//
// The pages are taken from PDFs of that layout or of Leptonica's own writer
// (what the page encoders give): a classic cross-reference table, each
// object found through it, stream lengths given directly or as a number
// object. Anything else is refused. A file read may come from outside (a
// target that is continued): every offset and length in it is checked
// against its data before use, and one that points outside is refused.
#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace imaging {

class PdfPageWriter {
public:
    // Takes the bytes in order; false (and *error set) when they could not be
    // written.
    using Sink = std::function<bool(const QByteArray& bytes, QString* error)>;

    explicit PdfPageWriter(Sink sink);
    PdfPageWriter(const PdfPageWriter&) = delete;
    PdfPageWriter& operator=(const PdfPageWriter&) = delete;

    // Adds every page of pdf, in order. False (and *error set) when pdf is
    // not of a layout above or the sink failed; nothing more can be added.
    bool add(const QByteArray& pdf, QString* error = nullptr);
    int pageCount() const { return int(m_pages.size()); }
    // Writes the page tree, the catalogue, the cross-reference table and the
    // trailer. False without pages or when the sink failed.
    bool finish(QString* error = nullptr);

    // The pages of pdf as a PDF of this writer's layout; empty (and *error
    // set) when pdf cannot be read so.
    static QByteArray rewrite(const QByteArray& pdf, QString* error = nullptr);
    // Pages of a PDF of a layout above; -1 when it cannot be read so.
    static int countPages(const QByteArray& pdf);

private:
    bool put(const QByteArray& bytes, QString* error);
    bool fail(const QString& why, QString* error);

    Sink m_sink;
    qint64 m_written = 0;
    bool m_failed = false;
    std::vector<qint64> m_offsets; // by object number; [0] unused
    std::vector<int> m_pages; // object numbers of the page objects
    QByteArray m_info; // the document information of the first page that had one
};

} // namespace imaging
