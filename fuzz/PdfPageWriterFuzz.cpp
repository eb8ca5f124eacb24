// A PDF from outside read as the pages of a one-file PDF export, as a target
// that is continued is read: any bytes are safe to read; what reads as pages
// is written in the writer's own layout, which reads back as the same number
// of pages, is written again byte for byte the same, and is continued with
// its pages twice over.
#include "FuzzCheck.h"

#include "imaging/PdfPageWriter.h"

#include <cstdint>

using imaging::PdfPageWriter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray pdf(reinterpret_cast<const char*>(data), qsizetype(size));
    const int pages = PdfPageWriter::countPages(pdf);
    fuzzcheck::require(pages == -1 || pages >= 1, "a page count or none");
    QString why;
    const QByteArray own = PdfPageWriter::rewrite(pdf, &why);
    if (own.isEmpty()) {
        fuzzcheck::require(!why.isEmpty(), "a refusal says why");
        return 0;
    }
    fuzzcheck::require(pages >= 1, "pages written only from pages read");
    fuzzcheck::require(PdfPageWriter::countPages(own) == pages, "the file written reads back as its pages",
        QString::number(PdfPageWriter::countPages(own)));
    fuzzcheck::require(PdfPageWriter::rewrite(own) == own, "the writer's own layout is written unchanged");
    QByteArray continued;
    PdfPageWriter writer([&continued](const QByteArray& bytes, QString*) {
        continued += bytes;
        return true;
    });
    fuzzcheck::require(
        writer.add(own) && writer.add(own) && writer.finish(), "the file written is continued");
    fuzzcheck::require(
        PdfPageWriter::countPages(continued) == 2 * pages, "a continued file holds every page");
    return 0;
}
