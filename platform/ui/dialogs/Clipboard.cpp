// The clipboard through QClipboard, with the formats other Linux programs paste.
#include "platform/ui/dialogs/Clipboard.h"

#include "platform/core/Exception.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/images/Bitmap.h"
#include "platform/graphics/metafiles/Metafile.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qv::Clipboard {

namespace {

// Moves pictures between the program and QClipboard. A metafile goes out as its EMF bytes and as a
// page drawn onto a white raster, so a program that cannot read EMF still gets a picture; bitmaps
// and window grabs go out as plain images. PutMetafile collects its formats in one QMimeData
// before handing it over, because setMimeData replaces the whole content. On the way in, a null
// image makes HasBitmap answer false and GetBitmap raise.
constexpr double kMetresPerInch = 0.0254;

// Pixels along a frame side of `hundredthsMm` at the page image's resolution.
int64_t PagePixels(int32_t hundredthsMm) {
    // An A4 width of 21000 gives 21000 * 300 / 2540 = 2480.3, so 2480 pixels. The product is
    // formed in double and cannot overflow int32_t.
    return std::llround(hundredthsMm * static_cast<double>(kPageImageDpi) / 2540.0);
}

// The page at 300 dpi, or a smaller image of it when that would exceed the picture limits;
// null for a metafile without a frame.
QImage PageImage(const TMetafile& metafile) {
    int64_t width = PagePixels(metafile.MMWidth());
    int64_t height = PagePixels(metafile.MMHeight());
    if (width <= 0 || height <= 0) return {};
    double dpi = kPageImageDpi;
    if (!PictureSizeAllowed(width, height)) {
        const auto w = static_cast<double>(width);
        const auto h = static_cast<double>(height);
        const auto side = static_cast<double>(kMaxPictureSide);
        // The tightest of the three limits wins. The area ratio goes under a square root because
        // both sides shrink by it: four times the allowed pixels gives 0.5. The casts below round
        // down to stay within the limits, and the floor of 1 keeps a very thin frame from losing a
        // side.
        const double fit = std::min(
            {std::sqrt(static_cast<double>(kMaxPicturePixels) / (w * h)), side / w, side / h});
        width = std::max<int64_t>(1, static_cast<int64_t>(w * fit));
        height = std::max<int64_t>(1, static_cast<int64_t>(h * fit));
        // The resolution shrinks with the pixels, so the page keeps its physical size: a fit of
        // 0.5 records 150 dpi, or 5906 dots per metre.
        dpi *= fit;
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / kMetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
        // The inner block destroys the DC before the image it draws on is returned.
        std::unique_ptr<DC> dc = CreateImageDC(image);
        const RECT all{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
        PlayEnhMetaFile(dc.get(), metafile.Handle(), &all);
    }
    return image;
}

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

void PutMetafile(const TMetafile& Metafile) {
    auto data = std::make_unique<QMimeData>();
    const QByteArray emf = Metafile.SaveToBytes();
    data->setData(QStringLiteral("image/emf"), emf);
    data->setData(QStringLiteral("image/x-emf"), emf);
    // Without a frame there is no page image, and the EMF formats go out alone.
    if (const QImage page = PageImage(Metafile); !page.isNull()) {
        data->setData(QStringLiteral("image/png"), Png(page));
        data->setImageData(page);
    }
    // QClipboard takes ownership of the data, hence the release.
    QApplication::clipboard()->setMimeData(data.release());
}

void PutBitmap(const TBitmap& Bitmap) { QApplication::clipboard()->setImage(Bitmap.Image()); }

bool HasBitmap() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // An offered image format may still fail to decode, so the converted image is checked as well.
    return data != nullptr && data->hasImage() &&
           !qvariant_cast<QImage>(data->imageData()).isNull();
}

void GetBitmap(TBitmap& Bitmap) {
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull()) throw EInvalidGraphic(QStringLiteral("The clipboard holds no bitmap"));
    Bitmap.SetImage(image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                  : QImage::Format_RGB32));
}

bool CopyActiveWindow() {
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr) return false;
    const QImage image = window->grab().toImage();
    if (image.isNull()) return false;
    QApplication::clipboard()->setImage(image);
    return true;
}

}  // namespace qv::Clipboard
