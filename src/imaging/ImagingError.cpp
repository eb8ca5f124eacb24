/*
 * Defines the exception that carries an ImageError code beside its message, and the helpers that
 * prefix a message with its operation.
 */
#include "imaging/ImagingError.h"

namespace imaging {

// toStdString gives UTF-8, so text() gets the same string back from what().
ImagingError::ImagingError(ImageError code, const QString& text)
    : std::runtime_error(text.toStdString())
    , m_code(code)
{
}

QString operationText(const char* op, const QString& text)
{
    return QString::fromUtf8(op) + QStringLiteral(": ") + text;
}

void raiseError(ImageError code, const char* op, const QString& text)
{
    throw ImagingError(code, operationText(op, text));
}

} // namespace imaging
