/*
 * Supplies white images to draw on and ways to ask which pixels were touched. A colour test such
 * as IsInk or the result of Exactly is passed to BoundingBox or CountPixels, which apply it pixel
 * by pixel. The PrintTo overloads let googletest show coordinates when an assertion fails.
 */
#pragma once

// Small helpers for asserting on rendered pixels.

#include "platform/graphics/GdiTypes.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <ostream>

namespace qv {

inline void PrintTo(const POINT& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const SIZE& s, std::ostream* os) { *os << s.cx << " x " << s.cy; }
inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

}  // namespace qv

namespace qv::test {

inline QImage WhiteImage(int width, int height, int dpi = 96) {
    QImage image(width, height, QImage::Format_RGB32);
    // Adding 0.5 rounds to the nearest integer: 96 dpi gives 3780 dots per metre.
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    return image;
}

// Weighted grey, so pure red (87) is ink but the scene's yellow (197) is not.
inline bool IsInk(QRgb c) { return qGray(c) < 160; }

// Bounding box of the pixels that match (an empty rect when none do).
inline QRect BoundingBox(const QImage& image, const std::function<bool(QRgb)>& match = IsInk) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

inline int CountPixels(const QImage& image, const QRect& area,
                       const std::function<bool(QRgb)>& match) {
    int n = 0;
    // Keeps reads inside the image; QRect edges are inclusive, hence <= below.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (match(image.pixel(x, y))) ++n;
    return n;
}

inline std::function<bool(QRgb)> Exactly(QRgb color) {
    return [color](QRgb c) { return (c & 0xFFFFFF) == (color & 0xFFFFFF); };
}

}  // namespace qv::test
