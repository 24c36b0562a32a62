#pragma once

// Private to the toolkit: not installed and not part of its API.
// The rules of the engine's picture operations: which road a picture file is read by, and
// where a picture with its proportions kept goes in a box.

#include "platform/graphics/dc/Canvas.h"

#include <QString>

#include <optional>

namespace qv {

// True when the file is read by the JPEG image: its extension, dot included and ASCII
// upper-cased, is ".JPG". Every other name (".jpeg" too) goes to the picture's own choice.
bool PictureTakesJpegRoad(const QString& FileName);

// The box a picture of PictWidth x PictHeight pixels takes inside (X1, Y1)-(X2, Y2) with its
// proportions kept and centred; nothing when the box has no width or height or the picture
// is empty, as the ratios are then undefined.
std::optional<TRect> KeptProportionRect(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                                        int32_t PictWidth, int32_t PictHeight);

}  // namespace qv
