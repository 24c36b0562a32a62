#pragma once

// Private to the toolkit: not installed and not part of its API.

#include <QImage>

#include <cstddef>

namespace qv {

// The pixels of an image, mapped from the system on first touch and given back when this
// goes: rows never drawn hold no memory. They start as zeros. The image is null when the size
// is empty or the memory cannot be had; it and its copies are valid while this lives and is
// not reshaped.
class UntouchedImage {
  public:
    UntouchedImage() = default;
    UntouchedImage(QSize Pixels, QImage::Format Format);
    ~UntouchedImage();
    UntouchedImage(UntouchedImage&& Other) noexcept;
    UntouchedImage& operator=(UntouchedImage&& Other) noexcept;
    UntouchedImage(const UntouchedImage&) = delete;
    UntouchedImage& operator=(const UntouchedImage&) = delete;

    // Gives the image a new size, on the same memory when it is large enough (its pixels are
    // then what was drawn there before), else on new untouched memory.
    void Reshape(QSize Pixels, QImage::Format Format);

    QImage& Image() { return FImage; }
    const QImage& Image() const { return FImage; }

  private:
    void Release();
    void* FAddress = nullptr;
    size_t FBytes = 0;
    QImage FImage;
};

}  // namespace qv
