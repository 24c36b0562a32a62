#pragma once

// Raster pictures: the common base of the kinds held as an image, the bitmap with its
// device-independent form, and the checked reading every raster decoder goes through, so that
// a file claiming a huge picture is refused before any pixel memory is taken.

#include "platform/graphics/images/Graphic.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>

namespace qv {

// At most 64 Mpixel (8192 x 8192) and 32768 pixels along either side: 256 MiB as 32-bit pixels.
constexpr int64_t kMaxPictureSide = 32768;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;
// Working memory a decoder may take beside the pixels (progressive JPEG coefficients).
constexpr long kMaxPictureBytes = 512L << 20;

// Names the limit in errors about a picture's size.
inline constexpr char kPictureLimitText[] =
    "the limit is 64 Mpixel (8192 x 8192) and 32768 pixels on a side";

constexpr bool PictureSizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

// Decodes data with Qt's reader for format ("BMP", "ICO", "PNG", "GIF") into a 32-bit image
// (ARGB32 when the picture has transparency, else RGB32). Raises EInvalidGraphic for data that
// is not a complete picture of that format or is too large.
QImage ReadRasterImage(const QByteArray& data, const char* format);

// A picture held as a 32-bit image, drawn stretched into a rectangle.
class TRasterGraphic : public TGraphic {
  public:
    int32_t Width() const override { return image_.width(); }
    int32_t Height() const override { return image_.height(); }
    void Draw(TCanvas& canvas, const RECT& rect) const override;
    void LoadFromBytes(const QByteArray& data) override;
    QByteArray SaveToBytes() const override;

    const QImage& Image() const { return image_; }
    void SetImage(const QImage& image) { image_ = image; }

  protected:
    explicit TRasterGraphic(const char* format) : format_(format) {}
    template <typename Kind>
    std::unique_ptr<TGraphic> CloneAs() const {
        auto copy = std::make_unique<Kind>();
        copy->SetImage(image_);
        return copy;
    }
    QImage image_;

  private:
    const char* format_;
};

class TBitmap final : public TRasterGraphic {
  public:
    TBitmap() : TRasterGraphic("BMP") {}
    // A white picture of that size; 0 or less in either direction empties it.
    void SetSize(int32_t width, int32_t height);
    std::unique_ptr<TGraphic> Clone() const override { return CloneAs<TBitmap>(); }
};

// The device-independent form of a bitmap: a BITMAPINFOHEADER, the palette of a paletted
// image, and bottom-up pixel rows padded to 4 bytes; 32-bit BI_RGB unless the image is
// paletted (8-bit then).
void GetDIBSizes(const TBitmap& bitmap, uint32_t& infoHeaderSize, uint32_t& imageSize);
// info must hold infoHeaderSize bytes and bits imageSize bytes; false for an empty bitmap.
bool GetDIB(const TBitmap& bitmap, void* info, void* bits);

}  // namespace qv
