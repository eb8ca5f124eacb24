#pragma once
// The blocks of GIF data walked without decoding anything: the logical
// screen and each image in the file, with where its data ends. A GIF page is
// the file's first image, so the decoder is given that image alone: the
// images after it are never decoded or held, however many and large.
#include <QByteArray>

#include <optional>
#include <vector>

namespace imaging::gifblocks {

struct Image {
    qint64 left = 0, top = 0, width = 0, height = 0;
    qsizetype end = 0; // just past its last data block; past the data when cut short
};

struct Layout {
    qint64 screenWidth = 0, screenHeight = 0;
    std::vector<Image> images; // in file order, up to the trailer or data no decoder reads on from
};

// nullopt when the data is too short for the header.
std::optional<Layout> layoutOf(const QByteArray& gif);

// The data up to the end of its first image, then the trailer: what the
// decoder reads for the first page. The data as it stands when it holds no
// whole image (the decoder then fails on it as on the file).
QByteArray firstImageOnly(const QByteArray& gif);

} // namespace imaging::gifblocks
