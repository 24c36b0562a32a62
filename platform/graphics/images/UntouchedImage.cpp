/*
 * Backs QImages with anonymous private mmap memory, which the kernel hands over zeroed, page by
 * page, as it is touched. Reshape maps a new block when the picture outgrows the current one, then
 * wraps the block in a QImage that does not own it. Release drops that image before unmapping, and
 * both the destructor and move assignment go through it.
 */
#include "platform/graphics/images/UntouchedImage_p.h"

#include <sys/mman.h>

#include <limits>
#include <utility>

namespace qv {

UntouchedImage::UntouchedImage(QSize Pixels, QImage::Format Format) { Reshape(Pixels, Format); }

void UntouchedImage::Reshape(QSize Pixels, QImage::Format Format) {
    FImage = QImage();
    if (Pixels.isEmpty()) return;
    const int depth = QImage::toPixelFormat(Format).bitsPerPixel();
    // Depths that are no whole number of bytes, such as 1-bit formats, leave the image null.
    if (depth == 0 || depth % 8 != 0) return;
    // Rows of 32-bit multiples, as QImage lays out its own.
    const qsizetype rowBytes = (static_cast<qsizetype>(Pixels.width()) * depth / 8 + 3) & ~3;
    // Dividing avoids overflow: at height 1000, rows over 2147483 bytes are refused.
    if (rowBytes > std::numeric_limits<int>::max() / Pixels.height()) return;
    const auto bytes = static_cast<size_t>(rowBytes * Pixels.height());
    if (bytes > FBytes) {
        Release();
        void* address =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (address == MAP_FAILED) return;
        FAddress = address;
        FBytes = bytes;
    }
    FImage =
        QImage(static_cast<uchar*>(FAddress), Pixels.width(), Pixels.height(), rowBytes, Format);
}

UntouchedImage::~UntouchedImage() { Release(); }

UntouchedImage::UntouchedImage(UntouchedImage&& Other) noexcept
    : FAddress(std::exchange(Other.FAddress, nullptr)),
      FBytes(std::exchange(Other.FBytes, 0)),
      FImage(std::exchange(Other.FImage, QImage())) {}

UntouchedImage& UntouchedImage::operator=(UntouchedImage&& Other) noexcept {
    if (this != &Other) {
        Release();
        FAddress = std::exchange(Other.FAddress, nullptr);
        FBytes = std::exchange(Other.FBytes, 0);
        FImage = std::exchange(Other.FImage, QImage());
    }
    return *this;
}

void UntouchedImage::Release() {
    FImage = QImage();
    if (FAddress != nullptr) munmap(FAddress, FBytes);
    FAddress = nullptr;
    FBytes = 0;
}

}  // namespace qv
