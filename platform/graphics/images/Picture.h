#pragma once

// TPicture: holds any graphic and loads a file by its extension; PNG and GIF pictures.

#include "platform/graphics/images/Bitmap.h"
#include "platform/graphics/images/Icon.h"
#include "platform/graphics/images/Jpeg.h"

#include <QString>

#include <memory>

namespace qv {

class TMetafile;

class TPngImage final : public TRasterGraphic {
  public:
    TPngImage() : TRasterGraphic("PNG") {}
    std::unique_ptr<TGraphic> Clone() const override { return CloneAs<TPngImage>(); }
};

// The first frame of a GIF file.
class TGIFImage final : public TRasterGraphic {
  public:
    TGIFImage() : TRasterGraphic("GIF") {}
    std::unique_ptr<TGraphic> Clone() const override { return CloneAs<TGIFImage>(); }
};

class TPicture {
  public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // .bmp, .ico, .emf, .wmf, .jpg/.jpeg, .png, .gif (any letter case). An unknown extension
    // raises EInvalidGraphic (before the file is opened), a missing file EFOpenError, a file
    // that is not a whole picture of its kind EInvalidGraphic; the picture is unchanged on
    // error.
    void LoadFromFile(const QString& fileName);
    // The same from the bytes of a file whose extension is given (".png" or "png").
    void LoadFromBytes(const QByteArray& data, const QString& extension);
    void SaveToFile(const QString& fileName) const;

    TGraphic* Graphic() const { return graphic_.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic) { graphic_ = std::move(graphic); }
    // Takes a copy of graphic (none empties the picture).
    void Assign(const TGraphic* graphic);
    // The graphic when it is of that kind, otherwise nullptr.
    TBitmap* Bitmap() const;
    TMetafile* Metafile() const;

    int32_t Width() const { return graphic_ ? graphic_->Width() : 0; }
    int32_t Height() const { return graphic_ ? graphic_->Height() : 0; }

  private:
    std::unique_ptr<TGraphic> graphic_;
};

}  // namespace qv
