// Pixels mapped on first touch: untouched rows hold no memory, a smaller shape keeps the memory
// and what was drawn on it, a larger one starts on new zeroed memory.

#include "platform/graphics/images/UntouchedImage_p.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace qv {
namespace {

// Pages of the image's memory that are resident.
size_t ResidentPages(const QImage& image) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(image.constBits()) & ~(page - 1);
    const auto end = reinterpret_cast<uintptr_t>(image.constBits()) + image.sizeInBytes();
    std::vector<unsigned char> resident((end - begin + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()) != 0) return ~0u;
    size_t n = 0;
    for (unsigned char r : resident) n += r & 1;
    return n;
}

TEST(UntouchedImage, RowsNeverDrawnHoldNoMemory) {
    UntouchedImage pixels(QSize(1024, 2000), QImage::Format_ARGB32_Premultiplied);
    QImage& image = pixels.Image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.bytesPerLine(), 4096);
    EXPECT_EQ(ResidentPages(image), 0u);
    std::memset(image.scanLine(0), 0x7F, 100 * 4096);  // the first hundred rows
    EXPECT_EQ(ResidentPages(image), 100u);
    EXPECT_EQ(image.pixel(1023, 1999), 0u);
}

TEST(UntouchedImage, ASmallerShapeKeepsTheMemoryALargerOneStartsAnew) {
    UntouchedImage pixels(QSize(100, 100), QImage::Format_RGB32);
    pixels.Image().fill(0xFF123456u);
    const uchar* memory = pixels.Image().constBits();

    pixels.Reshape(QSize(50, 150), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(pixels.Image().constBits(), memory);
    EXPECT_EQ(pixels.Image().size(), QSize(50, 150));
    EXPECT_EQ(pixels.Image().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(pixels.Image().pixel(49, 149), 0xFF123456u);

    pixels.Reshape(QSize(200, 200), QImage::Format_RGB32);
    EXPECT_EQ(pixels.Image().size(), QSize(200, 200));
    EXPECT_EQ(pixels.Image().pixel(0, 0), 0xFF000000u);  // zeros, seen without alpha
    EXPECT_EQ(pixels.Image().pixel(199, 199), 0xFF000000u);
}

TEST(UntouchedImage, ImpossibleSizesGiveANullImage) {
    const struct {
        QSize size;
        QImage::Format format;
    } cases[] = {{QSize(0, 10), QImage::Format_RGB32},
                 {QSize(10, -1), QImage::Format_RGB32},
                 {QSize(100000, 100000), QImage::Format_RGB32},  // past what a QImage holds
                 {QSize(10, 10), QImage::Format_Mono}};
    for (const auto& c : cases) {
        UntouchedImage pixels(c.size, c.format);
        EXPECT_TRUE(pixels.Image().isNull()) << c.size.width() << " x " << c.size.height();
    }
    UntouchedImage moved(QSize(10, 10), QImage::Format_RGB32);
    UntouchedImage taken(std::move(moved));
    EXPECT_TRUE(moved.Image().isNull());
    EXPECT_EQ(taken.Image().size(), QSize(10, 10));
}

}  // namespace
}  // namespace qv
