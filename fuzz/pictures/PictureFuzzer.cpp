// Loads arbitrary bytes as a picture file of one of the known extensions (chosen by the first
// byte) and draws what loaded into a small image.

#include "fuzz/core/FuzzApplication.h"
#include "platform/core/Exception.h"
#include "platform/graphics/dc/Canvas.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/images/Picture.h"

#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::array kExtensions = {"bmp", "ico", "emf", "wmf", "jpg", "png", "gif"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv::fuzz::StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* extension = kExtensions[data[0] % kExtensions.size()];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    qv::TPicture picture;
    try {
        picture.LoadFromBytes(bytes, QLatin1String(extension));
    } catch (const qv::Exception&) {
        return 0;  // refusing bad input with an error is the expected outcome
    }
    QImage target(32, 32, QImage::Format_RGB32);
    target.fill(Qt::white);
    qv::TCanvas canvas(qv::CreateImageDC(target));
    canvas.StretchDraw(qv::Rect(0, 0, 32, 32), *picture.Graphic());
    // A bitmap also goes through its device-independent form, as the engine draws it.
    if (const qv::TBitmap* bitmap = picture.Bitmap()) {
        uint32_t infoSize = 0;
        uint32_t imageSize = 0;
        qv::GetDIBSizes(*bitmap, infoSize, imageSize);
        std::vector<uint8_t> info(infoSize);
        std::vector<uint8_t> bits(imageSize);
        if (qv::GetDIB(*bitmap, info.data(), bits.data())) {
            const auto* header = reinterpret_cast<const qv::BITMAPINFO*>(info.data());
            qv::StretchDIBits(canvas.Handle(), 0, 0, 32, 32, 0, 0, header->bmiHeader.biWidth,
                              header->bmiHeader.biHeight, bits.data(), header, qv::DIB_RGB_COLORS,
                              qv::SRCCOPY);
        }
    }
    return 0;
}
