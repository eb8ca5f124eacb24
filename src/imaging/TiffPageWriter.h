#pragma once
// A multi-page TIFF written page by page into a working file as the pages
// come: each added page's directory and strips go to disk at once, copied as
// they stand (no decoding), and what stays in memory is the shape of each
// page for the read-back check at the end. The same copy rules as
// tiffpages::join: a page that cannot be copied raw is refused, samples
// wider than a byte must keep their byte order, the file is classic TIFF.
#include <QByteArray>
#include <QString>

#include <memory>

namespace platform::fs {
class WorkingFile;
}

namespace imaging {

class TiffPageWriter {
public:
    // Writes into file, which must be open and empty and outlive the writer.
    explicit TiffPageWriter(platform::fs::WorkingFile& file);
    ~TiffPageWriter();
    TiffPageWriter(const TiffPageWriter&) = delete;
    TiffPageWriter& operator=(const TiffPageWriter&) = delete;

    // Adds every page of tiff (a whole TIFF file), in order; the first file
    // added sets the byte order. False (and *error set) when a page cannot
    // be copied or written; nothing more can be added then.
    bool add(const QByteArray& tiff, QString* error = nullptr);
    int pageCount() const;
    // Ends the file and checks that it reads back as the pages added (size,
    // depth, codec and data size of every page). The file is not committed.
    bool finish(QString* error = nullptr);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace imaging
