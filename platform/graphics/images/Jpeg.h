#pragma once

// TJPEGImage: a JPEG file decoded by libjpeg, the whole file at once, when it is loaded.

#include "platform/graphics/images/Bitmap.h"

namespace qv {

class TJPEGImage final : public TRasterGraphic {
  public:
    TJPEGImage() : TRasterGraphic("JPEG") {}
    // Raises EInvalidGraphic for a truncated or corrupt file and for one larger than the
    // picture limit (Bitmap.h).
    void LoadFromBytes(const QByteArray& data) override;
    std::unique_ptr<TGraphic> Clone() const override { return CloneAs<TJPEGImage>(); }
    // The bitmap is decoded at load time already; kept for callers that ask for it.
    void DIBNeeded() const {}
};

}  // namespace qv
