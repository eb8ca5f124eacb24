#pragma once
// The TIFF numbers the tests read or write by hand when they build or break
// a file byte by byte (tests do not include libtiff): tag numbers of a
// directory entry, the field types of the entries they write and the values
// of the Compression tag they look for.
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

namespace tiffcompression {

constexpr int None = 1;
constexpr int Group4 = 4; // CCITT T.6
constexpr int Deflate = 8; // Adobe's code for zip

} // namespace tiffcompression
