#pragma once

// Compares two renderings of one picture by their ink: each is cropped to its ink, ours is
// scaled onto the other's crop, and every cell of a grid must find its ink in the other image
// (within a small distance), so a missing shape or a moved text shows up in its cell.

#include <QImage>
#include <QString>

#include <algorithm>
#include <vector>

namespace qv::test {

// Any pixel clearly away from white.
inline bool IsMark(QRgb c) { return std::min({qRed(c), qGreen(c), qBlue(c)}) < 215; }

// The ink bounding box of an image.
inline QRect InkBox(const QImage& image) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!IsMark(line[x])) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Ink of image inside box, scaled to size: true where marked.
inline std::vector<bool> InkMask(const QImage& image, const QRect& box, QSize size) {
    const QImage part = image.copy(box).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    std::vector<bool> mask(static_cast<size_t>(size.width() * size.height()));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            mask[static_cast<size_t>(y * size.width() + x)] = IsMark(part.pixel(x, y));
    return mask;
}

inline std::vector<bool> Dilated(const std::vector<bool>& mask, QSize size, int radius) {
    std::vector<bool> out(mask.size());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            if (!mask[static_cast<size_t>(y * size.width() + x)]) continue;
            for (int v = std::max(0, y - radius); v <= std::min(size.height() - 1, y + radius); ++v)
                for (int u = std::max(0, x - radius); u <= std::min(size.width() - 1, x + radius);
                     ++u)
                    out[static_cast<size_t>(v * size.width() + u)] = true;
        }
    return out;
}

struct InkCell {
    int column, row;
    int referenceInk = 0, ourInk = 0;
    double found = 1;   // share of the reference's ink that ours covers
    double backed = 1;  // share of our ink that the reference covers
};

struct InkComparison {
    QSize size;  // of the reference's ink box
    double found = 0, backed = 0;
    std::vector<InkCell> cells;
};

// ours and reference: renderings of the same picture at about the same scale.
inline InkComparison CompareInk(const QImage& ours, const QImage& reference, int columns, int rows,
                                int radius = 3) {
    InkComparison result;
    const QRect refBox = InkBox(reference), ourBox = InkBox(ours);
    if (refBox.isEmpty() || ourBox.isEmpty()) return result;
    const QSize size = refBox.size();
    result.size = size;
    const auto ref = InkMask(reference, refBox, size);
    const auto our = InkMask(ours, ourBox, size);
    const auto refNear = Dilated(ref, size, radius), ourNear = Dilated(our, size, radius);
    int refAll = 0, ourAll = 0, foundAll = 0, backedAll = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            InkCell cell{column, row};
            int found = 0, backed = 0;
            for (int y = row * size.height() / rows; y < (row + 1) * size.height() / rows; ++y)
                for (int x = column * size.width() / columns;
                     x < (column + 1) * size.width() / columns; ++x) {
                    const size_t i = static_cast<size_t>(y * size.width() + x);
                    if (ref[i]) {
                        ++cell.referenceInk;
                        found += ourNear[i];
                    }
                    if (our[i]) {
                        ++cell.ourInk;
                        backed += refNear[i];
                    }
                }
            if (cell.referenceInk) cell.found = static_cast<double>(found) / cell.referenceInk;
            if (cell.ourInk) cell.backed = static_cast<double>(backed) / cell.ourInk;
            refAll += cell.referenceInk;
            ourAll += cell.ourInk;
            foundAll += found;
            backedAll += backed;
            result.cells.push_back(cell);
        }
    }
    result.found = refAll ? static_cast<double>(foundAll) / refAll : 1;
    result.backed = ourAll ? static_cast<double>(backedAll) / ourAll : 1;
    return result;
}

}  // namespace qv::test
