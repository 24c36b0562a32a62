// Reads arbitrary bytes as an enhanced (QV_FUZZ_EMF) or old-style metafile, plays what loaded
// into a small image, saves it as an enhanced metafile and plays that again.

#include "fuzz/core/FuzzApplication.h"
#include "platform/core/Exception.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/EmfFormat_p.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv::fuzz::StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::shared_ptr<const qv::MetafileData> picture;
    try {
#ifdef QV_FUZZ_EMF
        picture = qv::ReadEmf(bytes);
#else
        picture = qv::ReadWmf(bytes);
#endif
    } catch (const qv::Exception&) {
        return 0;  // refusing bad input with an error is the expected outcome
    }
    QImage target(64, 64, QImage::Format_RGB32);
    target.fill(Qt::white);
    auto dc = qv::CreateImageDC(target);
    qv::PlayMetafileData(*dc, *picture, qv::RECT{0, 0, 64, 64});
#ifdef QV_FUZZ_EMF
    const qv::DeviceCaps device = picture->reference;
#else
    const qv::DeviceCaps device{};  // an old-style file is saved in a screen's pixels
#endif
    try {
        const auto saved = qv::ReadEmf(qv::WriteEmf(*picture, device));
        qv::PlayMetafileData(*dc, *saved, qv::RECT{0, 0, 64, 64});
    } catch (const qv::Exception&) {
        // a saved picture past the reading budget is refused like any other file
    }
    return 0;
}
