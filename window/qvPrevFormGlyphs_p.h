#pragma once

// Private to the toolkit: not installed and not part of its API.
// Pictures of the preview window: the tool-bar glyphs (a 24 x 24 image and its grey form side by
// side) and the 16 x 16, 16-colour pictures of the page menu, drawn by code.

#include "engine/qvPrev.h"

#include <QImage>

namespace qv::prevform {

inline constexpr int kGlyphSize = 24;
inline constexpr int kMenuPictureSize = 16;

// 48 x 24, 32-bit: the normal image on the left, the disabled one on the right. Transparent
// around the picture, except for the print button, whose glyph is opaque on the button face.
QImage ButtonGlyph(TqvPrevBtnOption Button);

enum class MenuPicture { PageCopy, ScreenCopy, HardCopy };

// 16 x 16 with a 16-colour table; the table's fuchsia entry is the transparent one.
QImage MenuPictureImage(MenuPicture Picture);

}  // namespace qv::prevform
