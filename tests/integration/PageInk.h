#pragma once

// The ink of printed pages on a coarse grid: pages read back from what a device received (PDF
// with poppler, PostScript with Ghostscript, CUPS, PWG or Apple raster with libcups) and a
// preview's rendering of a page, compared cell by cell.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>

#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv::test {

inline constexpr int kGridDpi = 50;  // one cell is 0.508 mm

// Where a page has ink, one cell per 1/50 inch of the sheet.
struct InkGrid {
    int width = 0, height = 0;  // cells
    double sheetWidthMm = 0, sheetHeightMm = 0;
    QRectF inkMm;  // the inked area, at the resolution the page was read at
    std::vector<bool> ink;

    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               ink[static_cast<size_t>(y * width + x)];
    }
};

// A pixel dark enough to be ink, whatever the renderer's anti-aliasing did at the edges.
inline bool IsInkValue(int gray) { return gray < 160; }

// Cells with ink of a sheet sampled at dpiX x dpiY; gray(x, y) gives a pixel's grey value.
template <typename Gray>
InkGrid GridOf(int pixelsWide, int pixelsHigh, double dpiX, double dpiY, Gray gray) {
    InkGrid grid;
    grid.sheetWidthMm = pixelsWide * 25.4 / dpiX;
    grid.sheetHeightMm = pixelsHigh * 25.4 / dpiY;
    grid.width = static_cast<int>(std::lround(pixelsWide * kGridDpi / dpiX));
    grid.height = static_cast<int>(std::lround(pixelsHigh * kGridDpi / dpiY));
    grid.ink.assign(static_cast<size_t>(grid.width * grid.height), false);
    int left = pixelsWide, top = pixelsHigh, right = -1, bottom = -1;
    for (int y = 0; y < pixelsHigh; ++y) {
        const int cy = std::min(grid.height - 1, static_cast<int>(y * kGridDpi / dpiY));
        for (int x = 0; x < pixelsWide; ++x) {
            if (!IsInkValue(gray(x, y))) continue;
            const int cx = std::min(grid.width - 1, static_cast<int>(x * kGridDpi / dpiX));
            grid.ink[static_cast<size_t>(cy * grid.width + cx)] = true;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right >= 0)
        grid.inkMm = QRectF(QPointF(left * 25.4 / dpiX, top * 25.4 / dpiY),
                            QPointF((right + 1) * 25.4 / dpiX, (bottom + 1) * 25.4 / dpiY));
    return grid;
}

inline InkGrid GridOf(const QImage& sheet, double dpi) {
    const QImage gray = sheet.convertToFormat(QImage::Format_Grayscale8);
    return GridOf(gray.width(), gray.height(), dpi, dpi,
                  [&](int x, int y) { return gray.constScanLine(y)[x]; });
}

// The page turned a quarter: clockwise, or counter-clockwise.
inline InkGrid Turned(const InkGrid& page, bool clockwise) {
    InkGrid turned;
    turned.width = page.height;
    turned.height = page.width;
    turned.sheetWidthMm = page.sheetHeightMm;
    turned.sheetHeightMm = page.sheetWidthMm;
    turned.ink.assign(page.ink.size(), false);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const int u = clockwise ? page.height - 1 - y : y;
            const int v = clockwise ? x : page.width - 1 - x;
            turned.ink[static_cast<size_t>(v * turned.width + u)] = page.At(x, y);
        }
    const QRectF& r = page.inkMm;
    if (!r.isNull()) {
        turned.inkMm = clockwise ? QRectF(QPointF(page.sheetHeightMm - r.bottom(), r.left()),
                                          QPointF(page.sheetHeightMm - r.top(), r.right()))
                                 : QRectF(QPointF(r.top(), page.sheetWidthMm - r.right()),
                                          QPointF(r.bottom(), page.sheetWidthMm - r.left()));
    }
    return turned;
}

// How well two pages' ink agrees: the share of each one's ink cells that find ink of the other
// within one cell, and how far the edges of the two inked areas lie apart.
struct InkAgreement {
    double found = 0, backed = 0;
    double edgeMm = 0;
};

inline InkAgreement Compare(const InkGrid& ours, const InkGrid& reference) {
    auto share = [](const InkGrid& a, const InkGrid& b) {
        int all = 0, near = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                if (!a.At(x, y)) continue;
                ++all;
                bool hit = false;
                for (int v = y - 1; v <= y + 1 && !hit; ++v)
                    for (int u = x - 1; u <= x + 1 && !hit; ++u) hit = b.At(u, v);
                near += hit;
            }
        return all == 0 ? 1.0 : static_cast<double>(near) / all;
    };
    InkAgreement result{share(reference, ours), share(ours, reference), 0};
    const QRectF& a = ours.inkMm;
    const QRectF& b = reference.inkMm;
    result.edgeMm =
        a.isNull() != b.isNull()
            ? 1e9
            : std::max({std::abs(a.left() - b.left()), std::abs(a.top() - b.top()),
                        std::abs(a.right() - b.right()), std::abs(a.bottom() - b.bottom())});
    return result;
}

// Every page of a PDF or PostScript file, rendered at dpi by poppler or Ghostscript.
inline std::vector<QImage> RenderedPages(const QString& file, bool postScript, int dpi) {
    QTemporaryDir dir;
    QProcess p;
    if (postScript) {
        p.start(
            QStringLiteral("gs"),
            {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
             QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=pnggray"),
             QStringLiteral("-r%1").arg(dpi),
             QStringLiteral("-sOutputFile=%1").arg(dir.filePath(QStringLiteral("page-%03d.png"))),
             file});
    } else {
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                 QStringLiteral("-png"), file, dir.filePath(QStringLiteral("page"))});
    }
    p.waitForFinished(120000);
    std::vector<QImage> pages;
    QStringList names = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files);
    names.sort();
    for (const QString& name : names) pages.emplace_back(dir.filePath(name));
    return pages;
}

// Every page of a CUPS, PWG or Apple raster file as ink cells; 8-bit grey, RGB and black only.
inline std::vector<InkGrid> RasterPages(const QString& file) {
    std::vector<InkGrid> pages;
    const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0) return pages;
    cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
    cups_page_header2_t h{};
    while (raster != nullptr && cupsRasterReadHeader2(raster, &h) != 0) {
        std::vector<unsigned char> pixels(static_cast<size_t>(h.cupsBytesPerLine) * h.cupsHeight);
        bool complete = true;
        for (unsigned y = 0; y < h.cupsHeight && complete; ++y)
            complete = cupsRasterReadPixels(raster, pixels.data() + y * h.cupsBytesPerLine,
                                            h.cupsBytesPerLine) != 0;
        if (!complete || h.cupsBitsPerColor != 8) break;
        const unsigned channels = h.cupsBitsPerPixel / 8;
        const bool black = h.cupsColorSpace == CUPS_CSPACE_K;
        pages.push_back(GridOf(static_cast<int>(h.cupsWidth), static_cast<int>(h.cupsHeight),
                               h.HWResolution[0], h.HWResolution[1], [&](int x, int y) {
                                   const unsigned char* p =
                                       pixels.data() + static_cast<size_t>(y) * h.cupsBytesPerLine +
                                       x * channels;
                                   if (channels >= 3)
                                       return (p[0] * 11 + p[1] * 16 + p[2] * 5) / 32;
                                   return black ? 255 - p[0] : int{p[0]};
                               }));
    }
    if (raster != nullptr) cupsRasterClose(raster);
    ::close(fd);
    return pages;
}

}  // namespace qv::test
