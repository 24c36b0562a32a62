// TPicture: the graphic kind is chosen by the file's extension alone.

#include "platform/graphics/images/Picture.h"

#include "platform/core/Exception.h"
#include "platform/graphics/metafiles/Metafile.h"

#include <QFileInfo>

namespace qv {
namespace {

// Holds one graphic at a time and replaces it as a whole. Both load methods let NewGraphicFor
// create an empty object of the right kind, fill it, and only then move it into graphic_, so an
// exception on the way leaves the old picture in place. EMF and WMF share one class and differ by
// a flag set before loading.
std::unique_ptr<TGraphic> NewGraphicFor(QString extension) {
    if (extension.startsWith(u'.')) extension.remove(0, 1);
    const QString kind = extension.toUpper();
    if (kind == u"BMP") return std::make_unique<TBitmap>();
    if (kind == u"ICO") return std::make_unique<TIcon>();
    if (kind == u"EMF" || kind == u"WMF") {
        auto metafile = std::make_unique<TMetafile>();
        metafile->SetEnhanced(kind == u"EMF");
        return metafile;
    }
    if (kind == u"JPG" || kind == u"JPEG") return std::make_unique<TJPEGImage>();
    if (kind == u"PNG") return std::make_unique<TPngImage>();
    if (kind == u"GIF") return std::make_unique<TGIFImage>();
    throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const QString& fileName) {
    // The extension is checked before the file is opened.
    std::unique_ptr<TGraphic> graphic = NewGraphicFor(QFileInfo(fileName).suffix());
    graphic->LoadFromFile(fileName);
    graphic_ = std::move(graphic);
}

void TPicture::LoadFromBytes(const QByteArray& data, const QString& extension) {
    std::unique_ptr<TGraphic> graphic = NewGraphicFor(extension);
    graphic->LoadFromBytes(data);
    graphic_ = std::move(graphic);
}

void TPicture::SaveToFile(const QString& fileName) const {
    // An empty picture writes nothing and creates no file.
    if (graphic_) graphic_->SaveToFile(fileName);
}

// The copy is finished before the old graphic is destroyed, so graphic may be the one this picture
// already holds.
void TPicture::Assign(const TGraphic* graphic) { graphic_ = graphic ? graphic->Clone() : nullptr; }

TBitmap* TPicture::Bitmap() const { return dynamic_cast<TBitmap*>(graphic_.get()); }

TMetafile* TPicture::Metafile() const { return dynamic_cast<TMetafile*>(graphic_.get()); }

}  // namespace qv
