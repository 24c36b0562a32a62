#pragma once

// TIcon: the first image of an icon file, read by Qt's icon reader.

#include "platform/graphics/images/Bitmap.h"

namespace qv {

class TIcon final : public TRasterGraphic {
  public:
    TIcon() : TRasterGraphic("ICO") {}
    std::unique_ptr<TGraphic> Clone() const override { return CloneAs<TIcon>(); }
};

}  // namespace qv
