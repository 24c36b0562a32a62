// A context on an image whose pixels are not set yet: what reads as transparent and when every
// pixel is known to be opaque without looking at it.

#include "platform/graphics/dc/DC.h"
#include "platform/graphics/dc/Surfaces.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

enum class First { WholeFill, PartFill, Line, ClippedFill, HatchedFill };

struct BlankCase {
    const char* name;
    First first;
    // Expected value of the flag that CreateBlankImageDC takes by reference, read once the context
    // is gone.
    bool covered;
    QRgb corner;  // pixel (19, 9), outside every partial drawing
    QRgb centre;  // pixel (2, 2)
};

class BlankImage : public ::testing::TestWithParam<BlankCase> {};

TEST_P(BlankImage, ClearsUnlessAnOpaqueFillCoversItFirst) {
    const BlankCase& c = GetParam();
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    // No case expects this colour, so a pixel that was neither cleared nor painted fails the
    // comparison.
    image.fill(qRgba(0x12, 0x34, 0x56, 0x78));  // stands for memory never written
    // Starts as true, so the four cases that expect false pass only if the flag is written.
    bool covered = true;
    {
        auto dc = CreateBlankImageDC(image, covered);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const RECT whole{0, 0, 20, 10};
        const RECT part{0, 0, 5, 5};
        switch (c.first) {
            case First::WholeFill:
                FillRect(dc.get(), &whole, red);
                break;
            case First::PartFill:
                FillRect(dc.get(), &part, red);
                break;
            case First::Line:
                // The line comes first, so the fill after it is too late: both tested pixels end
                // up red, yet the image does not count as covered.
                MoveToEx(dc.get(), 0, 0, nullptr);
                LineTo(dc.get(), 0, 5);
                FillRect(dc.get(), &whole, red);
                break;
            case First::ClippedFill:
                // The rectangle spans the image but the clip lets only 5 x 5 pixels through, so
                // the corner must read as transparent.
                IntersectClipRect(dc.get(), 0, 0, 5, 5);
                FillRect(dc.get(), &whole, red);
                break;
            case First::HatchedFill: {
                // A transparent hatch leaves gaps between its lines. Both tested pixels lie in
                // such gaps and must be 0, not the colour filled in above.
                HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
                SetBkMode(dc.get(), TRANSPARENT);
                FillRect(dc.get(), &whole, hatch);
                DeleteObject(hatch);
                break;
            }
        }
        DeleteObject(red);
    }
    // The context was destroyed at the end of the block, so the flag and the pixels are final
    // here.
    EXPECT_EQ(covered, c.covered);
    EXPECT_EQ(image.pixel(19, 9), c.corner);
    EXPECT_EQ(image.pixel(2, 2), c.centre);
}

constexpr QRgb kRed = 0xFFFF0000u;
INSTANTIATE_TEST_SUITE_P(
    FirstDrawings, BlankImage,
    ::testing::Values(BlankCase{"WholeFill", First::WholeFill, true, kRed, kRed},
                      BlankCase{"PartFill", First::PartFill, false, 0u, kRed},
                      BlankCase{"LineBeforeFill", First::Line, false, kRed, kRed},
                      BlankCase{"ClippedFill", First::ClippedFill, false, 0u, kRed},
                      BlankCase{"HatchedFill", First::HatchedFill, false, 0u, 0u}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace qv
