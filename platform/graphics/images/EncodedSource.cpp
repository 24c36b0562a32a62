// Encoded files attached to the pixels decoded from them.

#include "platform/graphics/images/EncodedSource_p.h"

#include <mutex>
#include <unordered_map>

namespace qv {
namespace {

struct Source {
    QImage pixels;
    QByteArray encoded;
};

std::mutex sourcesMutex;
// Keyed by the first pixel: an image's pixels are found again through any copy of it.
std::unordered_map<const uchar*, const Source*>& Sources() {
    static std::unordered_map<const uchar*, const Source*> sources;
    return sources;
}

void Forget(void* info) {
    const auto* source = static_cast<const Source*>(info);
    {
        std::lock_guard lock(sourcesMutex);
        Sources().erase(source->pixels.constBits());
    }
    delete source;
}

}  // namespace

QImage WithEncodedSource(const QImage& decoded, const QByteArray& encoded) {
    if (decoded.isNull() || encoded.isEmpty()) return decoded;
    auto source = std::make_unique<Source>(Source{decoded, encoded});
    const uchar* bits = source->pixels.constBits();
    // Read-only pixels: whoever paints into the image paints into a copy of its own.
    QImage shared(bits, decoded.width(), decoded.height(), decoded.bytesPerLine(), decoded.format(),
                  Forget, source.get());
    shared.setDotsPerMeterX(decoded.dotsPerMeterX());
    shared.setDotsPerMeterY(decoded.dotsPerMeterY());
    std::lock_guard lock(sourcesMutex);
    Sources()[bits] = source.release();
    return shared;
}

QByteArray EncodedSourceOf(const QImage& image) {
    if (image.isNull()) return {};
    std::lock_guard lock(sourcesMutex);
    const auto it = Sources().find(image.constBits());
    return it == Sources().end() ? QByteArray() : it->second->encoded;
}

}  // namespace qv
