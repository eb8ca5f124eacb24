#pragma once
// The TIFF numbers the tests read or write by hand when they build or break
// a file byte by byte (tests do not include libtiff): tag numbers of a
// directory entry, and the field types of the entries they write.
#include <QtGlobal>

namespace tifftag {

constexpr quint16 ImageWidth = 256;
constexpr quint16 ImageLength = 257;
constexpr quint16 BitsPerSample = 258;
constexpr quint16 Compression = 259;
constexpr quint16 Photometric = 262;
constexpr quint16 StripOffsets = 273;
constexpr quint16 RowsPerStrip = 278;
constexpr quint16 StripByteCounts = 279;

} // namespace tifftag

namespace tifftype {

constexpr quint16 Short = 3; // 16-bit unsigned
constexpr quint16 Long = 4; // 32-bit unsigned

} // namespace tifftype
