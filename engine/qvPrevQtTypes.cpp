// The engine's calls in the Qt types Qt programs have: colours, fonts, string lists, paper.

#include "engine/qvPrev.h"

#include "platform/core/Exception.h"
#include "platform/graphics/Color.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPageSize>

namespace qv {

// The colour setters form a chain: a Qt::GlobalColor becomes a QColor, and that becomes the
// engine's colour for the base overload. The step through QColor matters because the enum value is
// only an index (Qt::red is 7), not a colour value.
void TCustomqvPrev::FontColor(const QColor& V) { FontColor(ColorFromQColor(V)); }
void TCustomqvPrev::FontColor(Qt::GlobalColor V) { FontColor(QColor(V)); }
void TCustomqvPrev::PenColor(const QColor& V) { PenColor(ColorFromQColor(V)); }
void TCustomqvPrev::PenColor(Qt::GlobalColor V) { PenColor(QColor(V)); }
// The line colour is the pen colour under a second name, so whichever call comes last wins.
void TCustomqvPrev::LineColor(const QColor& V) { PenColor(V); }
void TCustomqvPrev::LineColor(Qt::GlobalColor V) { PenColor(V); }
void TCustomqvPrev::BrushColor(const QColor& V) { BrushColor(ColorFromQColor(V)); }
void TCustomqvPrev::BrushColor(Qt::GlobalColor V) { BrushColor(QColor(V)); }

void TCustomqvPrev::FontAssign(const QFont& V) {
    // Qt reports a point size of -1 for a font set in pixels. The test precedes every setter, so a
    // refused font leaves the engine's font as it was.
    if (V.pointSizeF() <= 0)
        throw EInvalidArgument(
            QStringLiteral(
                "FontAssign: the font \"%1\" is sized in pixels, which have no size on paper; give "
                "it a point size")
                .arg(V.family()));
    FontName(V.family());
    FontSize(V.pointSizeF());
    // Starts from an empty set, so a style that the QFont lacks is missing from the set handed on.
    TFontStyles style;
    if (V.bold()) style.Include(fsBold);
    if (V.italic()) style.Include(fsItalic);
    if (V.underline()) style.Include(fsUnderline);
    if (V.strikeOut()) style.Include(fsStrikeOut);
    FontStyle(style);
}

// Runs the engine's own list overload on a copy and writes the list back afterwards, so the caller
// sees whatever that call did to the lines. If it throws, Lines is still untouched.
int32_t TCustomqvPrev::StringListOut(QStringList& Lines, TFormatOptions Options, int32_t Xl,
                                     int32_t Xr, int32_t Yt, int32_t Yb, int32_t RowH,
                                     int32_t KinsokuCnt) {
    TStringList list;
    for (const QString& line : Lines) list.Add(line);
    const int32_t y = StringListOut(list, Options, Xl, Xr, Yt, Yb, RowH, KinsokuCnt);
    Lines.clear();
    for (int i = 0; i < list.Count(); ++i) Lines << list.Strings(i);
    return y;
}

void TCustomqvPrev::DesignedPaperSize(const QPageSize& Size, QPageLayout::Orientation Orientation) {
    if (!Size.isValid())
        throw EInvalidArgument(QStringLiteral("DesignedPaperSize: invalid page size"));
    // Paper sizes go on in tenths of a millimetre: A4 gives 2100 by 2970, and landscape passes
    // them swapped as 2970 by 2100.
    const QSizeF mm = Size.size(QPageSize::Millimeter);
    const int32_t w = Roundoff(mm.width() * 10);
    const int32_t h = Roundoff(mm.height() * 10);
    if (Orientation == QPageLayout::Landscape)
        DesignedPaperSize(h, w);
    else
        DesignedPaperSize(w, h);
}

// Margins are converted like paper sizes, to tenths of a millimetre: 12.5 mm becomes 125.
void TCustomqvPrev::SetMargins(const QMarginsF& Millimetres) {
    SetLeftMargin(Roundoff(Millimetres.left() * 10));
    SetTopMargin(Roundoff(Millimetres.top() * 10));
    SetRightMargin(Roundoff(Millimetres.right() * 10));
    SetBottomMargin(Roundoff(Millimetres.bottom() * 10));
}

}  // namespace qv
