#pragma once

// A picture kept as the file bytes it was stored as (PNG or BMP), so that a definition written
// back carries the same bytes; pictures set in code are stored as PNG.

#include <QByteArray>
#include <QImage>

namespace qv {

class TStoredImage {
  public:
    const QImage& Image() const { return FImage; }
    // Encoded on first use: most pictures set in code are never written out.
    const QByteArray& Data() const;
    bool Empty() const { return FImage.isNull(); }
    // EInvalidGraphic for bytes that are not a whole PNG or BMP picture; unchanged then.
    void SetData(const QByteArray& Data);
    void SetImage(const QImage& Image);
    void Clear();

  private:
    QImage FImage;
    mutable QByteArray FData;
};

}  // namespace qv
