// Pictures stored in definitions as PNG or BMP bytes.

#include "platform/ui/StoredImage.h"

#include "platform/core/Exception.h"
#include "platform/graphics/images/Bitmap.h"

#include <QBuffer>

namespace qv {

// Holds a picture both decoded and as file bytes, and replaces the two together. The format is
// chosen from the leading bytes, and decoding comes before any assignment.
void TStoredImage::SetData(const QByteArray& Data) {
    const char* format = Data.startsWith("\x89PNG") ? "PNG"
                         : Data.startsWith("BM")    ? "BMP"
                                                    : nullptr;
    if (format == nullptr) throw EInvalidGraphic(QStringLiteral("Picture is neither PNG nor BMP"));
    FImage = ReadRasterImage(Data, format);
    FData = Data;
}

void TStoredImage::SetImage(const QImage& Image) {
    FImage = Image;
    // Clearing first means a null image leaves no bytes behind.
    FData.clear();
    if (Image.isNull()) return;
    QBuffer buffer(&FData);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "PNG");
}

void TStoredImage::Clear() {
    FImage = QImage();
    FData.clear();
}

}  // namespace qv
