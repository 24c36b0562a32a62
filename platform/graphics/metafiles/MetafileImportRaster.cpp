// The import device's raster operations, bitmaps and gradients, placed as images within the
// picture's pixel budget.

#include "platform/graphics/metafiles/MetafileImport_p.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// Longest colour strip GradientRect() makes; longer gradients are stretched from it.
constexpr int kMaxGradientPixels = 2048;
// Longest side of a triangle's image, which bounds the pixels that GradientTriangle() computes one
// by one.
constexpr int kMaxTrianglePixels = 1024;
// Image pixels one picture keeps, however many images its records carry.
constexpr int64_t kMaxImagePixels = 32 << 20;

// The raster operation of an image as a mix mode (0: one this toolkit does not draw).
int MixOf(uint32_t rop) {
    // The mix modes start at 1, so 0 is free to mean that there is none.
    switch (rop) {
        case SRCCOPY:
            return R2_COPYPEN;
        case SRCAND:
            return R2_MASKPEN;
        case SRCPAINT:
            return R2_MERGEPEN;
        case SRCINVERT:
            return R2_XORPEN;
        case NOTSRCCOPY:
            return R2_NOTCOPYPEN;
        default:
            return 0;
    }
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    // Each channel, alpha included, goes in a straight line from a at t = 0 to b at t = 1: 10 and
    // 20 at 0.5 give 15.
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()), channel(a.alpha(), b.alpha()));
}

}  // namespace

// Images.

void ImportDevice::Image(const QRectF& dest, const QImage& image, const QRect& source,
                         uint32_t rop) {
    const int mix = MixOf(rop);
    // Budget() comes last because it spends pixels when it succeeds; an image refused by an
    // earlier test must cost nothing.
    if (!mix || image.isNull() || source.isEmpty() || !Budget(image)) return;
    Sync(mix);
    const QTransform& t = ToDevice();
    QPolygonF corners;
    // Three corners fix the parallelogram, under a turned mapping too. The rectangle is not
    // normalised, so a negative width or height mirrors the image.
    corners << t.map(dest.topLeft()) << t.map(QPointF(dest.right(), dest.top()))
            << t.map(QPointF(dest.left(), dest.bottom()));
    recorder_.PlaceImage(PlacedImage{image, source, corners});
}

void ImportDevice::PatBlt(const QRectF& dest, uint32_t rop) {
    QPainterPath logical;
    logical.addRect(dest.normalized());
    const QPainterPath device = ToDevice().map(logical);
    // Emit() reads the mix mode from the state, so it is changed for this one fill and restored
    // after it. The default case returns before anything is changed.
    const int rop2 = state_.rop2;
    Brush brush = state_.brush;
    switch (rop) {
        case PATCOPY:
            state_.rop2 = R2_COPYPEN;
            break;
        case 0x005A0049:  // PATINVERT
            state_.rop2 = R2_XORPEN;
            break;
        case DSTINVERT:
            state_.rop2 = R2_NOT;
            break;
        case BLACKNESS:
            brush = Brush{BS_SOLID, 0, 0, {}};
            state_.rop2 = R2_COPYPEN;
            break;
        case WHITENESS:
            brush = Brush{BS_SOLID, 0xFFFFFF, 0, {}};
            state_.rop2 = R2_COPYPEN;
            break;
        default:
            return;  // operations this toolkit does not draw
    }
    FillRegion(device, brush);
    state_.rop2 = rop2;
}

void ImportDevice::GradientRect(QPointF a, QPointF b, QColor from, QColor to, bool vertical) {
    const QRectF box = QRectF(a, b).normalized();
    const QRectF device = ToDevice().mapRect(box);
    const double length = vertical ? device.height() : device.width();
    // One step for each device pixel along the gradient, and a single pixel across: a length of
    // 300.4 gives 301 steps.
    const int steps = std::clamp(static_cast<int>(std::ceil(length)), 1, kMaxGradientPixels);
    QImage strip(vertical ? 1 : steps, vertical ? steps : 1, QImage::Format_ARGB32);
    for (int i = 0; i < steps; ++i) {
        // Dividing by steps - 1 makes the last pixel exactly the second colour; a single step
        // takes the first colour and avoids dividing by zero.
        const QRgb c = Mix(from, to, steps > 1 ? i / (steps - 1.0) : 0).rgba();
        strip.setPixel(vertical ? 0 : i, vertical ? i : 0, c);
    }
    // The colours run from the first vertex to the second.
    const bool flipped = vertical ? b.y() < a.y() : b.x() < a.x();
    // Normalising the box lost the direction: with the first vertex at x = 100 and the second at
    // 0, the first colour belongs on the right, so the strip is turned round.
    if (flipped) strip = strip.mirrored(!vertical, vertical);
    Image(box, strip.convertToFormat(QImage::Format_ARGB32_Premultiplied), strip.rect(), SRCCOPY);
}

void ImportDevice::GradientTriangle(const QPointF (&p)[3], const QColor (&c)[3]) {
    const QPointF d[3] = {Dev(p[0]), Dev(p[1]), Dev(p[2])};
    const QRectF box = QPolygonF({d[0], d[1], d[2]}).boundingRect();
    if (box.isEmpty()) return;
    // Scales down only: a box 2048 wide is computed at 0.5 and stretched back by the corners
    // below.
    const double scale = std::min(1.0, kMaxTrianglePixels / std::max(box.width(), box.height()));
    const int w = std::max(1, static_cast<int>(std::ceil(box.width() * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(box.height() * scale)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Pixels outside the triangle stay transparent, so the rest of the box is not painted over.
    image.fill(Qt::transparent);
    // Twice the triangle's signed area. The weights below are divided by it, so the order of the
    // vertices does not matter, and points on one line are refused before the division.
    const double area = (d[1].x() - d[0].x()) * (d[2].y() - d[0].y()) -
                        (d[2].x() - d[0].x()) * (d[1].y() - d[0].y());
    if (std::abs(area) < 1e-9) return;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The pixel's centre, taken back to the picture's device pixels.
            const QPointF q(box.left() + (x + 0.5) / scale, box.top() + (y + 0.5) / scale);
            const double l1 = ((d[1].x() - q.x()) * (d[2].y() - q.y()) -
                               (d[2].x() - q.x()) * (d[1].y() - q.y())) /
                              area;
            const double l2 = ((d[2].x() - q.x()) * (d[0].y() - q.y()) -
                               (d[0].x() - q.x()) * (d[2].y() - q.y())) /
                              area;
            const double l3 = 1 - l1 - l2;
            // The weights add up to 1, and a negative one means that the point lies beyond an
            // edge. At the first vertex l1 is 1 and the others are 0; at the centroid each is a
            // third.
            if (l1 < 0 || l2 < 0 || l3 < 0) continue;
            const auto channel = [&](auto get) {
                return std::clamp(
                    static_cast<int>(std::lround(l1 * get(c[0]) + l2 * get(c[1]) + l3 * get(c[2]))),
                    0, 255);
            };
            image.setPixel(x, y,
                           qRgb(channel([](const QColor& k) { return k.red(); }),
                                channel([](const QColor& k) { return k.green(); }),
                                channel([](const QColor& k) { return k.blue(); })));
        }
    }
    if (!Budget(image)) return;
    // Like a copied image, a gradient does not mix with the mix mode of pens and brushes.
    Sync(R2_COPYPEN);
    QPolygonF corners;
    // Already in device pixels, so unlike in Image() no mapping is applied.
    corners << box.topLeft() << box.topRight() << box.bottomLeft();
    recorder_.PlaceImage(PlacedImage{image, image.rect(), corners});
}

bool ImportDevice::Budget(const QImage& image) {
    const int64_t pixels = int64_t{image.width()} * image.height();
    // Compared with what is left, so the running total cannot pass the limit. Two images of 4096
    // by 4096 use it up exactly and a third is refused. A refusal spends nothing, so a smaller
    // image may still fit later.
    if (pixels > kMaxImagePixels - imagePixels_) return false;
    imagePixels_ += pixels;
    return true;
}

}  // namespace qv
