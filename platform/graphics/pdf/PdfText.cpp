// Text runs as text objects: Type 0 fonts, TJ arrays, vertical columns in vertical fonts.

#include "platform/graphics/pdf/PdfText_p.h"

#include "platform/graphics/fonts/GlyphLayout_p.h"
#include "platform/graphics/pdf/PdfDocument_p.h"
#include "platform/graphics/pdf/PdfSyntax_p.h"

#include <cmath>

namespace qv::pdf {
namespace {

// Builds the text object; pen positions are run-space x divided by the width scale.
class TextWriter {
  public:
    // Operators go straight into the page's content, so nothing else may write there between the
    // first Glyph and End. A width scale that is not positive counts as 1 because positions are
    // divided by it; a positive em is up to the caller.
    TextWriter(PdfDocument& document, const DeviceText& run)
        : doc_(document), ops_(document.Content().Ops()), run_(run) {
        const FontInstance& font = *run.font;
        ws_ = font.WidthScale() > 0 ? font.WidthScale() : 1;
        em_ = font.EmPixels();
    }

    // Each glyph is placed relative to pen_, the spot a viewer has reached after the operators
    // written so far. A change of direction or of the cross position, however small, starts a new
    // line; any other distance becomes an adjustment.
    void Glyph(const DeviceText::Glyph& g, std::u16string_view text) {
        const bool vertical = g.upright;
        const double along = g.position.x() / ws_;
        if (!started_ || vertical != vertical_ || g.position.y() != cross_) {
            StartLine(g, vertical);
            pen_ = along;
        }
        if (face_ != g.face || fontVertical_ != vertical) SetFont(*g.face, vertical);
        // Horizontal adjustments move the pen back, vertical ones down the column.
        const double wanted = (along - pen_) * 1000 / em_;
        // TJ numbers are thousandths of the em, subtracted from the position. With em_ 20, pen_ 30
        // and along 30.5, wanted is 25: a horizontal run writes -25, a column 25.
        const long adjust = std::lround(vertical ? wanted : -wanted);
        if (adjust != 0) {
            CloseString();
            AppendInteger(ops_, adjust);
            // The pen follows the rounded number, not the wanted one, so rounding errors are made
            // up at the next glyph instead of adding up along the line.
            pen_ += static_cast<double>(vertical ? adjust : -adjust) * em_ / 1000;
        }
        OpenString();
        // Codes are two bytes, high byte first. Index 296 is 0x0128, whose low byte is an opening
        // parenthesis and has to be escaped.
        const auto cid = static_cast<uint16_t>(g.index);
        AppendCodeByte(static_cast<char>(cid >> 8));
        AppendCodeByte(static_cast<char>(cid & 0xFF));
        PdfFonts& fonts = doc_.Fonts();
        pen_ += fonts.Width(*g.face, g.index) * em_ / 1000;
        fonts.Use(*g.face, g.index, text, vertical);
    }

    void End() {
        if (!started_) return;
        CloseArray();
        ops_ += "ET\n";
    }

  private:
    void StartLine(const DeviceText::Glyph& g, bool vertical) {
        if (!started_) {
            ops_ += "BT\n";
            started_ = true;
        }
        CloseArray();
        vertical_ = vertical;
        cross_ = g.position.y();
        // Text space is y up; the column's glyphs stand with their tops against the
        // direction of the column, hanging from their em box's top centre.
        const QTransform line =
            vertical ? QTransform(0, -1, -ws_, 0, g.position.x() - ws_ * em_ / 2, cross_)
                     : QTransform(1, 0, 0, -1, g.position.x() / ws_, cross_) *
                           QTransform::fromScale(ws_, 1);
        // Qt applies the left matrix first. In the horizontal case the scale undoes the division:
        // x 30 at scale 0.5 becomes 60, then 30 again, with the glyphs half as wide.
        AppendMatrix(ops_, line * run_.transform);
        ops_ += " Tm\n";
    }

    // Tf cannot stand inside an array, so the array ends first. It does not move the text
    // position, so pen_ stays valid.
    void SetFont(const FontFace& face, bool vertical) {
        CloseArray();
        face_ = &face;
        fontVertical_ = vertical;
        AppendName(ops_, doc_.FontResource(face, vertical));
        ops_ += " ";
        AppendNumber(ops_, em_, 2);
        ops_ += " Tf\n";
    }

    void OpenString() {
        if (!inArray_) {
            ops_ += "[";
            inArray_ = true;
        }
        if (!inString_) {
            ops_ += "(";
            inString_ = true;
        }
    }

    // A bare carriage return in a literal string is read as a line feed, which would turn the code
    // into another glyph's.
    void AppendCodeByte(char c) {
        if (c == '(' || c == ')' || c == '\\') {
            ops_.push_back('\\');
            ops_.push_back(c);
        } else if (c == '\r') {
            ops_ += "\\r";
        } else {
            ops_.push_back(c);
        }
    }

    // Leaves an array open in every case, because a number follows.
    void CloseString() {
        if (!inString_) {
            if (!inArray_) {
                ops_ += "[";
                inArray_ = true;
            }
            return;
        }
        ops_ += ")";
        inString_ = false;
    }

    void CloseArray() {
        if (!inArray_) return;
        if (inString_) ops_ += ")";
        ops_ += "]TJ\n";
        inString_ = inArray_ = false;
    }

    PdfDocument& doc_;
    std::string& ops_;
    const DeviceText& run_;
    double ws_ = 1;
    double em_ = 1;
    bool started_ = false;
    bool vertical_ = false;
    double cross_ = 0;
    double pen_ = 0;
    const FontFace* face_ = nullptr;
    bool fontVertical_ = false;
    bool inArray_ = false;
    bool inString_ = false;
};

}  // namespace

void WriteText(PdfDocument& document, const DeviceText& run, const QColor& color) {
    PdfContent& content = document.Content();
    if (run.opaqueBox) {
        content.SetFill(run.boxColor);
        content.AddPolygon(*run.opaqueBox, true);
        content.Fill(false);
    }
    // A font of no size shows nothing (and has no em to measure adjustments in).
    if (!run.font || !(run.font->EmPixels() > 0)) return;
    // Set after the box, which has its own colour; glyphs, outlines and bars share this one.
    content.SetFill(color);
    // The characters of each glyph, for the fonts' text maps.
    std::vector<std::u16string_view> texts;
    texts.reserve(run.glyphs.size());
    ForEachChar(run.text, [&](qsizetype i, char32_t, int units) {
        texts.emplace_back(reinterpret_cast<const char16_t*>(run.text.utf16()) + i,
                           static_cast<size_t>(units));
    });
    TextWriter writer(document, run);
    QPainterPath outlines;
    outlines.setFillRule(Qt::WindingFill);
    for (size_t i = 0; i < run.glyphs.size(); ++i) {
        const DeviceText::Glyph& g = run.glyphs[i];
        // A skipped glyph does not move the writer's pen, so the next one is reached by an
        // adjustment and the gap stays.
        if (g.index == 0 || g.face == nullptr) continue;
        if (document.Fonts().Embeddable(*g.face)) {
            writer.Glyph(g, i < texts.size() ? texts[i] : std::u16string_view());
        } else {
            // A face whose program cannot be embedded is drawn as its outlines.
            outlines.addPath(
                GlyphToTarget(run, g).map(run.font->RawFont(*g.face).pathForGlyph(g.index)));
        }
    }
    // Path operators are not allowed inside a text object, so the outlines are collected in the
    // loop and filled only after ET.
    writer.End();
    if (!outlines.isEmpty()) {
        content.AddPath(outlines);
        content.Fill(false);
    }
    for (const QRectF& bar : TextDecorations(run)) {
        content.AddPolygon(run.transform.map(QPolygonF(bar)), true);
        content.Fill(false);
    }
}

}  // namespace qv::pdf
