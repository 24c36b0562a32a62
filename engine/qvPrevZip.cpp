// Postal-code boxes: seven boxes near the top right corner of the page (three, a dash, four)
// with the digits of the code in them, side by side in portrait and one below the other along
// the right edge in landscape.

#include "engine/qvPrev.h"
#include "printer/qvSetPrinter.h"

#include <algorithm>
#include <cstdint>

namespace qv {

namespace {

// The numbers that tell the small boxes from the large ones (page units).
struct ZipLayout {
    int32_t Long;             // box side across the row of boxes (portrait height)
    int32_t Short;            // box side along the row (portrait width)
    int32_t Pitch;            // from one box to the next within a group
    int32_t Gap;              // from the first box to the first box of the second group
    int32_t FirstPen;         // first group and dash
    int32_t SecondPen;        // second group
    int32_t Inset;            // portrait left edge of the first box, from the right page edge
    int32_t Top;              // portrait top edge of the boxes
    int32_t DashOffset;       // dash distance from the boxes' top (portrait) or left (landscape)
    int32_t DashBefore;       // dash start before the fourth box position (3 pitches in)
    int32_t DashAfter;        // dash end after that position (portrait)
    int32_t DashAfterTurned;  // dash end after that position (landscape)
    int32_t DigitTop;         // portrait: top of the digit rectangles below the boxes' top
};

constexpr ZipLayout kZipOut{85, 60, 70, 216, 5, 2, 552, 120, 40, 10, 4, 5, 0};
constexpr ZipLayout kZipOutEx{138, 105, 120, 370, 7, 3, 1007, 185, 65, 15, 8, 7, 2};

constexpr TColor kZipPrinted = clRed;
constexpr TColor kZipNotPrinted = 0xAAAAFF;  // light red: shown in the preview only

// Shared body of ZipOut and ZipOutEx.
void DrawZipBoxes(TCustomqvPrev& prev, const ZipLayout& z, const QString& zip, int32_t offsetX,
                  int32_t offsetY, bool prtOut, int32_t dispOffsetY) {
    TCanvas* canvas = prev.Canvas();
    if (!canvas) return;
    const bool printing = prev.Printing();
    const bool portrait = prev.qvSetPrinter()->Orientation() == poPortrait;
    prev.PenColor(prtOut ? kZipPrinted : kZipNotPrinted);
    prev.PenStyle(psSolid);
    prev.PenWidth(z.FirstPen);
    // Offsets shift the boxes on paper only.
    if (!printing) {
        offsetX = 0;
        offsetY = 0;
    }
    // The origin is kept well inside the coordinate range, so that the box sides added to
    // it below cannot overflow whatever offsets report code passes.
    const auto origin = [](int64_t v) {
        constexpr int64_t kLimit = int64_t{1} << 30;
        return static_cast<int32_t>(std::clamp(v, -kLimit, kLimit));
    };
    int32_t x0 = 0;
    int32_t y0 = 0;
    if (portrait) {
        x0 = origin(int64_t{prev.ViewWidth()} - z.Inset + offsetX);
        y0 = origin(int64_t{z.Top} + dispOffsetY + offsetY);
    } else {
        x0 = origin(int64_t{prev.ViewWidth()} - (z.Top + z.Long) + dispOffsetY + offsetX);
        y0 = origin(int64_t{prev.ViewHeight()} - z.Inset + offsetY);
    }

    if (!(printing && !prtOut)) {
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t a = k * z.Pitch;
            if (portrait)
                prev.RectLine(x0 + a, x0 + a + z.Short, y0, y0 + z.Long);
            else
                prev.RectLine(x0, x0 + z.Long, y0 + a, y0 + a + z.Short);
        }
        if (portrait) {
            const int32_t p = x0 + 3 * z.Pitch;
            prev.Line(p - z.DashBefore, p + z.DashAfter, y0 + z.DashOffset, y0 + z.DashOffset);
        } else {
            const int32_t q = y0 + 3 * z.Pitch;
            prev.Line(x0 + z.DashOffset, x0 + z.DashOffset, q - z.DashBefore,
                      q + z.DashAfterTurned);
        }
        prev.PenWidth(z.SecondPen);
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t a = z.Gap + k * z.Pitch;
            if (portrait)
                prev.RectLine(x0 + a, x0 + a + z.Short, y0, y0 + z.Long);
            else
                prev.RectLine(x0, x0 + z.Long, y0 + a, y0 + a + z.Short);
        }
    }

    const int32_t w0 = canvas->TextWidth(QStringLiteral("0"));
    const int32_t h0 = canvas->TextHeight(QStringLiteral("0"));

    QString digits;
    for (QChar c : TCustomqvPrev::ToHankaku(zip))
        if (c >= u'0' && c <= u'9') digits.append(c);
    const QString first = digits.left(3);
    const QString second = digits.mid(3, 4);

    // Position of the k-th digit (from 0) of a group starting `groupStart` along the row.
    auto drawDigit = [&](int32_t groupStart, qsizetype k, QChar digit) {
        const int32_t along = groupStart + static_cast<int32_t>(k) * z.Pitch;
        if (portrait) {
            const int32_t top = y0 + z.DigitTop;
            prev.TextRectCC(x0 + along, x0 + along + z.Short, top, top + z.Long, QString(digit));
        } else {
            // Turned digits: centred along the box, about 3 units right of its centre across.
            const auto dx = static_cast<int32_t>(z.Long / 2.0 + h0 / 2.0);
            const auto dy = static_cast<int32_t>(z.Short / 2.0 - w0 / 2.0);
            prev.TextSpecial(x0 + dx + 3, y0 + along + dy, 270, 100, QString(digit));
        }
    };
    for (qsizetype k = 0; k < first.size(); ++k) drawDigit(0, k, first[k]);
    for (qsizetype k = 0; k < second.size(); ++k) drawDigit(z.Gap, k, second[k]);
}

}  // namespace

void TCustomqvPrev::ZipOut(const QString& Zip, int32_t OffsetX, int32_t OffsetY, bool PrtOut,
                           int32_t DispOffsetY) {
    DrawZipBoxes(*this, kZipOut, Zip, OffsetX, OffsetY, PrtOut, DispOffsetY);
}

void TCustomqvPrev::ZipOutEx(const QString& Zip, int32_t OffsetX, int32_t OffsetY, bool PrtOut,
                             int32_t DispOffsetY) {
    DrawZipBoxes(*this, kZipOutEx, Zip, OffsetX, OffsetY, PrtOut, DispOffsetY);
}

}  // namespace qv
