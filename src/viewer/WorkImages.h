#pragma once
// The viewer's hidden work images that more than one of its parts works
// through: control, which reads the pages of a correction run and the file
// of an insert, and merge, the canvas of the erases with the sample, of
// inserts and of merges. The viewer lends them to those parts.
#include "imaging/ImageControl.h"

namespace viewer {

struct WorkImages {
    imaging::ImageControl control;
    imaging::ImageControl merge;
};

} // namespace viewer
