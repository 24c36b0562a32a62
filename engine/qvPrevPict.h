#pragma once

// How the engine's picture operations read a picture file.

#include "platform/graphics/Canvas.h"

#include <QString>

#include <optional>

namespace qv {

class TPicture;

// True when the file is read by the JPEG image: its extension, dot included and ASCII
// upper-cased, is ".JPG". Every other name (".jpeg" too) goes to the picture's own choice.
bool PictureTakesJpegRoad(const QString& FileName);

// Loads the picture file into Picture by one of the two roads; the loader's error passes on.
void LoadPictureFile(TPicture& Picture, const QString& FileName);

// The box a picture of PictWidth x PictHeight pixels takes inside (X1, Y1)-(X2, Y2) with its
// proportions kept and centred; nothing when the box has no width or height or the picture
// is empty, as the ratios are then undefined.
std::optional<TRect> KeptProportionRect(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                                        int32_t PictWidth, int32_t PictHeight);

}  // namespace qv
