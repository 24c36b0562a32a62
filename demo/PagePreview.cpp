#include "demo/PagePreview.h"

#include "platform/graphics/Surfaces.h"

#include <QImage>

namespace demo {

bool SavePagePreview(qv::TCustomqvPrev& prev, int32_t page, const QString& path) {
    const qv::TMetafile* metafile = prev.GetMetaImage(page);
    if (metafile == nullptr) return false;
    const int32_t width = prev.ViewWidth() * 100 / 254;
    const int32_t height = prev.ViewHeight() * 100 / 254;
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3937);  // 100 dpi
    image.setDotsPerMeterY(3937);
    {
        auto dc = qv::CreateImageDC(image);
        qv::TCanvas canvas(dc.get());
        metafile->Draw(canvas, qv::Rect(0, 0, width, height));
    }
    return image.save(path);
}

}  // namespace demo
