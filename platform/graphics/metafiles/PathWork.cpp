// Counts the crossings among the segments of two paths on a grid of cells, so that only
// segments near each other are compared.

#include "platform/graphics/metafiles/PathWork_p.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {
namespace {

// The clipper's cost of one crossing squared, against one segment worked through.
constexpr uint64_t kCrossingsSquaredPerUnit = 512;

void AddSegments(const QPainterPath& path, std::vector<QLineF>& segments) {
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        for (qsizetype i = 1; i < polygon.size(); ++i)
            if (polygon[i - 1] != polygon[i]) segments.emplace_back(polygon[i - 1], polygon[i]);
    }
}

// True when p and q cross inside each other, not where one ends (figures' corners meet so), at
// a point inCell counts.
template <class InCell>
bool Cross(const QLineF& p, const QLineF& q, InCell inCell) {
    QPointF at;
    if (p.intersects(q, &at) != QLineF::BoundedIntersection) return false;
    for (const QPointF& end : {p.p1(), p.p2(), q.p1(), q.p2()})
        if (QLineF(at, end).length() < 1e-9) return false;
    return inCell(at);
}

}  // namespace

uint64_t CombineWork(const QPainterPath& a, const QPainterPath& b, uint64_t limit) {
    // The clipper works through every element at least.
    const auto elements = static_cast<uint64_t>(a.elementCount() + b.elementCount());
    if (elements > limit) return elements;
    std::vector<QLineF> segments;
    AddSegments(a, segments);
    AddSegments(b, segments);
    const uint64_t count = segments.size();
    if (count > limit) return count;
    QRectF bounds = a.boundingRect() | b.boundingRect();
    if (count < 2 || bounds.isEmpty()) return count;
    // About one segment a cell; a segment goes into every cell its box touches.
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(count))), 1, 1024);
    const double cellW = bounds.width() / side, cellH = bounds.height() / side;
    const auto cellOf = [&](double v, double origin, double size) {
        return std::clamp(static_cast<int>((v - origin) / size), 0, side - 1);
    };
    const auto columns = static_cast<size_t>(side);
    std::vector<std::vector<uint32_t>> cells(columns * columns);
    uint64_t work = count, placed = 0;
    for (uint32_t i = 0; i < segments.size(); ++i) {
        const QLineF& s = segments[i];
        const int x0 = cellOf(std::min(s.x1(), s.x2()), bounds.left(), cellW);
        const int x1 = cellOf(std::max(s.x1(), s.x2()), bounds.left(), cellW);
        const int y0 = cellOf(std::min(s.y1(), s.y2()), bounds.top(), cellH);
        const int y1 = cellOf(std::max(s.y1(), s.y2()), bounds.top(), cellH);
        placed += uint64_t(x1 - x0 + 1) * uint64_t(y1 - y0 + 1);
        // Long segments over many cells are work for the clipper too.
        if (placed > 16 * count + limit) return limit + 1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                cells[static_cast<size_t>(y) * columns + static_cast<size_t>(x)].push_back(i);
    }
    uint64_t crossings = 0, compared = 0;
    for (size_t c = 0; c < cells.size(); ++c) {
        const std::vector<uint32_t>& in = cells[c];
        for (size_t i = 0; i < in.size(); ++i) {
            for (size_t j = i + 1; j < in.size(); ++j) {
                if (Cross(segments[in[i]], segments[in[j]], [&](QPointF at) {
                        return cellOf(at.x(), bounds.left(), cellW) ==
                                   static_cast<int>(c % columns) &&
                               cellOf(at.y(), bounds.top(), cellH) == static_cast<int>(c / columns);
                    }))
                    ++crossings;
            }
            compared += in.size() - i - 1;
            work = count + compared / 64 + crossings * crossings / kCrossingsSquaredPerUnit;
            if (work > limit) return work;
        }
    }
    return work;
}

}  // namespace qv
