#pragma once

// Private to the toolkit: not installed and not part of its API.
// A page's content stream as it is built: path construction, painting and the graphics state,
// with colours and line settings written only when they change.

#include <QColor>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <optional>
#include <string>
#include <vector>

namespace qv::pdf {

struct LineStyle {
    double width = 1;
    int cap = 0;   // 0 butt, 1 round, 2 square
    int join = 0;  // 0 miter, 1 round, 2 bevel
    double miterLimit = 10;
    std::vector<double> dashes;  // in user space units
};

class PdfContent {
  public:
    std::string& Ops() { return ops_; }

    void SetFill(const QColor& color);
    void SetStroke(const QColor& color);
    void SetLine(const LineStyle& style);
    // Fill with a tiling pattern resource; the colour is the one of an uncoloured pattern.
    void SetFillPattern(const std::string& pattern, const std::optional<QColor>& color);

    void AddPolygon(const QPolygonF& points, bool close);
    void AddRect(const QRectF& rect);
    void AddEllipse(const QRectF& box);
    void AddPath(const QPainterPath& path);

    void Fill(bool evenOdd) { ops_ += evenOdd ? "f*\n" : "f\n"; }
    void Stroke() { ops_ += "S\n"; }
    // Replaces the clip (one of some area): the state saved at the start of the page comes back
    // first, so every remembered setting is forgotten.
    void SetClip(const std::optional<QPainterPath>& clip);
    // Ends the page's content.
    void Close();

  private:
    void AppendPoint(QPointF p);
    void AppendColor(const QColor& color, bool stroke);
    void Forget();

    std::string ops_;
    std::optional<QColor> fill_;
    std::optional<QColor> stroke_;
    std::optional<LineStyle> line_;
    bool clipped_ = false;
};

}  // namespace qv::pdf
