#pragma once
// The imaging layer's error: a code (what ImageControl::lastError() reports)
// and a text that names the operation and the cause ("Rotate: 内存不足").
#include <QString>

#include <stdexcept>

namespace imaging {

// lastError() codes.
enum class ImageError : int {
    None = 0,
    FileNotFound = 1, // no such file
    ReadFailed = 2, // unreadable, truncated or of a format we do not read
    PageOutOfRange = 3, // page number past the end of the file (or below 1)
    NoImage = 4, // the control holds no image
    WriteFailed = 5, // encoding or writing the target failed
    BadArgument = 6, // a size, area or code the operation cannot take
    Unsupported = 7, // e.g. appending to a JPEG file
    OperationFailed = 8, // an image operation failed inside
};

class ImagingError : public std::runtime_error {
public:
    ImagingError(ImageError code, const QString& text);
    ImageError code() const { return m_code; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    ImageError m_code;
};

// "op: text", the form of every error text.
QString operationText(const char* op, const QString& text);

// Throws ImagingError(code, "op: text").
[[noreturn]] void raiseError(ImageError code, const char* op, const QString& text);

} // namespace imaging
