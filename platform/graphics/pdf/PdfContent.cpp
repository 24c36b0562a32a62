// Operators of a page's content stream.

#include "platform/graphics/pdf/PdfContent_p.h"

#include "platform/graphics/pdf/PdfSyntax_p.h"

namespace qv::pdf {
namespace {

// Bezier control distance of a quarter ellipse.
constexpr double kKappa = 0.5522847498;

}  // namespace

// Leaves a trailing space, so that callers can go straight on with another point or an operator,
// as the curves do with three points before their "c".
void PdfContent::AppendPoint(QPointF p) {
    AppendNumber(ops_, p.x(), 2);
    ops_.push_back(' ');
    AppendNumber(ops_, p.y(), 2);
    ops_.push_back(' ');
}

// Equal channels take the one-operand gray operators, others three operands. A colour of 51, 51,
// 51 gives 51 / 255 = 0.2 and so a gray of 0.2. Alpha is not written.
void PdfContent::AppendColor(const QColor& color, bool stroke) {
    const QColor rgb = color.toRgb();
    if (rgb.red() == rgb.green() && rgb.green() == rgb.blue()) {
        AppendNumber(ops_, rgb.red() / 255.0, 3);
        ops_ += stroke ? " G\n" : " g\n";
        return;
    }
    for (const int c : {rgb.red(), rgb.green(), rgb.blue()}) {
        AppendNumber(ops_, c / 255.0, 3);
        ops_.push_back(' ');
    }
    ops_ += stroke ? "RG\n" : "rg\n";
}

// fill_ has to match the colour in force at this point of the stream, because an equal colour is
// skipped. Code that changes the fill or restores an older state must therefore reset it, as
// SetFillPattern and Forget do.
void PdfContent::SetFill(const QColor& color) {
    if (fill_ && *fill_ == color) return;
    AppendColor(color, false);
    fill_ = color;
}

void PdfContent::SetStroke(const QColor& color) {
    if (stroke_ && *stroke_ == color) return;
    AppendColor(color, true);
    stroke_ = color;
}

void PdfContent::SetFillPattern(const std::string& pattern, const std::optional<QColor>& color) {
    if (color) {
        // The colour goes out as three components even when it is gray, unlike in AppendColor: CsP
        // is the pattern space over DeviceRGB that PdfDocument::EndPage puts into the resources.
        ops_ += "/CsP cs ";
        const QColor rgb = color->toRgb();
        for (const int c : {rgb.red(), rgb.green(), rgb.blue()}) {
            AppendNumber(ops_, c / 255.0, 3);
            ops_.push_back(' ');
        }
    } else {
        ops_ += "/Pattern cs ";
    }
    AppendName(ops_, pattern);
    ops_ += " scn\n";
    // The next plain colour goes back to the device colour space.
    fill_.reset();
}

void PdfContent::SetLine(const LineStyle& style) {
    // With nothing remembered, the -1 values differ from those of an ordinary style, so each
    // setting is written once. The dash list needs its own marker, since an empty list is a real
    // setting: the solid line, "[] 0 d".
    const LineStyle old = line_.value_or(
        LineStyle{.width = -1, .cap = -1, .join = -1, .miterLimit = -1, .dashes = {-1}});
    if (old.width != style.width) {
        AppendNumber(ops_, style.width, 3);
        ops_ += " w\n";
    }
    if (old.cap != style.cap) {
        AppendInteger(ops_, style.cap);
        ops_ += " J\n";
    }
    if (old.join != style.join) {
        AppendInteger(ops_, style.join);
        ops_ += " j\n";
    }
    if (old.miterLimit != style.miterLimit) {
        // PDF takes no miter limit below 1. The comparison uses the unraised value, so going from
        // 0.5 to 0.8 just writes the same limit again.
        AppendNumber(ops_, std::max(1.0, style.miterLimit), 3);
        ops_ += " M\n";
    }
    if (old.dashes != style.dashes) {
        ops_.push_back('[');
        for (size_t i = 0; i < style.dashes.size(); ++i) {
            if (i > 0) ops_.push_back(' ');
            AppendNumber(ops_, style.dashes[i], 3);
        }
        ops_ += "] 0 d\n";
    }
    line_ = style;
}

void PdfContent::AddPolygon(const QPolygonF& points, bool close) {
    for (qsizetype i = 0; i < points.size(); ++i) {
        AppendPoint(points[i]);
        ops_ += i == 0 ? "m\n" : "l\n";
    }
    // With two points, closing would only run back over the same line. An empty polygon writes
    // nothing at all.
    if (close && points.size() > 2) ops_ += "h\n";
}

void PdfContent::AddRect(const QRectF& rect) {
    AppendPoint(rect.topLeft());
    AppendNumber(ops_, rect.width(), 2);
    ops_.push_back(' ');
    AppendNumber(ops_, rect.height(), 2);
    ops_ += " re\n";
}

// Four quarter curves starting from the rightmost point. A box at 0, 0 of 20 x 10 has its centre
// at 10, 5 and control distances of about 5.52 and 2.76, so the first curve runs from 20, 5 by way
// of 20, 7.76 and 15.52, 10 to 10, 10.
void PdfContent::AddEllipse(const QRectF& box) {
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    const double kx = rx * kKappa, ky = ry * kKappa;
    auto curve = [&](QPointF a, QPointF b, QPointF to) {
        AppendPoint(a);
        AppendPoint(b);
        AppendPoint(to);
        ops_ += "c\n";
    };
    AppendPoint(QPointF(c.x() + rx, c.y()));
    ops_ += "m\n";
    curve({c.x() + rx, c.y() + ky}, {c.x() + kx, c.y() + ry}, {c.x(), c.y() + ry});
    curve({c.x() - kx, c.y() + ry}, {c.x() - rx, c.y() + ky}, {c.x() - rx, c.y()});
    curve({c.x() - rx, c.y() - ky}, {c.x() - kx, c.y() - ry}, {c.x(), c.y() - ry});
    curve({c.x() + kx, c.y() - ry}, {c.x() + rx, c.y() - ky}, {c.x() + rx, c.y()});
    ops_ += "h\n";
}

void PdfContent::AddPath(const QPainterPath& path) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
            case QPainterPath::MoveToElement:
                AppendPoint(e);
                ops_ += "m\n";
                break;
            case QPainterPath::LineToElement:
                AppendPoint(e);
                ops_ += "l\n";
                break;
            case QPainterPath::CurveToElement:
                AppendPoint(e);
                AppendPoint(path.elementAt(i + 1));
                AppendPoint(path.elementAt(i + 2));
                ops_ += "c\n";
                // Qt stores a curve as three elements, the first control point and two data
                // elements. The two read ahead here are skipped, which is why the
                // CurveToDataElement case has nothing to write.
                i += 2;
                break;
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
}

// Called after a "Q", which brings back settings older than the remembered ones. Emptying all
// three makes the next setters write again instead of trusting stale values.
void PdfContent::Forget() {
    fill_.reset();
    stroke_.reset();
    line_.reset();
}

void PdfContent::SetClip(const std::optional<QPainterPath>& clip) {
    // A clip can only be narrowed within a graphics state, so the old one is undone by leaving its
    // state. One "q" at most is open at a time, and clipped_ records it.
    if (clipped_) {
        ops_ += "Q\n";
        Forget();
        clipped_ = false;
    }
    if (!clip) return;
    // Saving keeps the current settings in force, so the remembered ones stay right here and need
    // no Forget.
    ops_ += "q\n";
    AddPath(*clip);
    // "W" takes effect with the next painting operator; "n" is the one that ends the path without
    // drawing it.
    ops_ += clip->fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
    clipped_ = true;
}

// Balances the "q" of a clip still set. A second call adds nothing, as clipped_ is false by then.
void PdfContent::Close() {
    if (clipped_) ops_ += "Q\n";
    clipped_ = false;
}

}  // namespace qv::pdf
