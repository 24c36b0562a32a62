// TIcon: an icon file's first image.

#include "platform/graphics/Icon.h"

namespace qv {

std::unique_ptr<TGraphic> TIcon::Clone() const {
    auto copy = std::make_unique<TIcon>();
    copy->SetImage(Image());
    return copy;
}

}  // namespace qv
