// Pictures stored in definitions as PNG or BMP bytes.

#include "platform/ui/StoredImage.h"

#include "platform/core/Exception.h"
#include "platform/graphics/images/Bitmap.h"

#include <QBuffer>

namespace qv {

// Holds a picture both as pixels and as encoded bytes. SetData decodes before it stores anything,
// so a throw leaves the old pair in place. SetImage empties the bytes, which makes the next Data()
// call encode a PNG.
void TStoredImage::SetData(const QByteArray& Data) {
    const char* format = Data.startsWith("\x89PNG") ? "PNG"
                         : Data.startsWith("BM")    ? "BMP"
                                                    : nullptr;
    if (format == nullptr) throw EInvalidGraphic(QStringLiteral("Picture is neither PNG nor BMP"));
    FImage = ReadRasterImage(Data, format);
    FData = Data;
}

const QByteArray& TStoredImage::Data() const {
    // Empty bytes beside a picture mean "not encoded yet"; without a picture they are returned
    // empty.
    if (FData.isEmpty() && !FImage.isNull()) {
        QBuffer buffer(&FData);
        buffer.open(QIODevice::WriteOnly);
        FImage.save(&buffer, "PNG");
    }
    return FData;
}

void TStoredImage::SetImage(const QImage& Image) {
    FImage = Image;
    FData.clear();
}

void TStoredImage::Clear() {
    FImage = QImage();
    FData.clear();
}

}  // namespace qv
