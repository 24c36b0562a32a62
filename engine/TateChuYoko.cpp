// Tate-chu-yoko: which runs of a vertical column are set across it, and how they are drawn.

#include "engine/TateChuYoko_p.h"

#include "engine/SelectedFont_p.h"
#include "engine/qvPrev.h"
#include "engine/qvPrevDrawLayout_p.h"
#include "platform/graphics/metafiles/Metafile.h"

#include <algorithm>

namespace qv::tatechuyoko {

namespace {

// Splits a column's text into cells and draws them down the page. TColumnText builds the cells
// together with a parallel measuring string, in which a full-width zero stands for each run set
// across. DrawnAsColumn checks the canvas font, builds the cells and passes them to DrawColumn
// only if something changed. DrawColumn places all cells from lengths taken with the vertical
// font, then swaps in a horizontal font for each run across, so that vertical font must already be
// selected in the context.
constexpr char16_t FullWidthZero = u'\uFF10';
constexpr qsizetype ShortestRun = 2;
constexpr qsizetype LongestRun = 4;

bool Digit(QChar c) { return c >= u'0' && c <= u'9'; }
bool Letter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

int32_t Extent(HDC dc, QStringView text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<int>(text.size()), &size);
    return size.cx;
}

int32_t Height(HDC dc, QStringView text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<int>(text.size()), &size);
    return size.cy;
}

}  // namespace

TColumnText::TColumnText(const QString& Text, const TJapaneseComposition& Settings) {
    // Without the setting or a mark nothing changes: the text is measured as it is.
    if (!Settings.TateChuYoko && !Text.contains(kTateChuYokoBegin) &&
        !Text.contains(kTateChuYokoEnd)) {
        // cells_ stays empty here, so Plain() would return nothing; Changed() is false.
        measuring_ = Text;
        return;
    }
    const auto along = [&](QStringView text) {
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype length =
                i + 1 < text.size() && drawlayout::IsPairTail(text, i + 1) ? 2 : 1;
            cells_.push_back({text.sliced(i, length).toString(), false});
            measuring_ += text.sliced(i, length);
            i += length;
        }
    };
    const auto across = [&](QStringView run) {
        cells_.push_back({run.toString(), true});
        measuring_ += FullWidthZero;
        changed_ = true;
    };
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n;) {
        // Marks work even with the setting off, and a marked run may have any length and any
        // characters. Without an end mark the run reaches the end of the text; an empty pair of
        // marks yields no cell.
        if (Text[i] == kTateChuYokoBegin) {
            const qsizetype end = Text.indexOf(kTateChuYokoEnd, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            if (stop > i + 1) across(QStringView(Text).sliced(i + 1, stop - i - 1));
            changed_ = true;  // the marks are not drawn
            i = end < 0 ? n : end + 1;
            continue;
        }
        // An end mark with no begin mark before it is dropped, which still counts as a change
        // because the cells no longer match the text.
        if (Text[i] == kTateChuYokoEnd) {
            changed_ = true;
            ++i;
            continue;
        }
        const auto inRun = [&](QChar c) {
            return Digit(c) || (Settings.TateChuYokoLatin && Letter(c));
        };
        if (!Settings.TateChuYoko || !inRun(Text[i])) {
            const qsizetype length = i + 1 < n && drawlayout::IsPairTail(Text, i + 1) ? 2 : 1;
            along(QStringView(Text).sliced(i, length));
            i += length;
            continue;
        }
        // The run is taken whole before its length is judged, so "12345" goes along the column
        // digit by digit instead of being split into a run of four and a rest.
        qsizetype end = i;
        while (end < n && inRun(Text[end])) ++end;
        const QStringView run = QStringView(Text).sliced(i, end - i);
        if (run.size() >= ShortestRun && run.size() <= LongestRun) {
            across(run);
        } else if (run.size() == 1 && Digit(run[0])) {
            // A single digit stands upright in its full-width form.
            const QChar full(static_cast<char16_t>(FullWidthZero + (run[0].unicode() - u'0')));
            cells_.push_back({QString(full), false});
            measuring_ += full;
            changed_ = true;
        } else {
            along(run);
        }
        i = end;
    }
}

QString TColumnText::Plain() const {
    QString plain;
    for (const Cell& cell : cells_) plain += cell.text;
    return plain;
}

bool DrawnAsColumn(TCanvas& canvas, const TJapaneseComposition& settings, int32_t x, int32_t y,
                   const QString& text) {
    if (!canvas.Font().Name().startsWith(u'@')) return false;
    LOGFONTW lf{};
    // The escapement is only in the logical font; the face name alone does not tell which way the
    // text runs.
    GetObjectW(canvas.Font().Handle(), static_cast<int>(sizeof(lf)), &lf);
    if (!RunsDown(lf)) return false;
    const TColumnText column(text, settings);
    if (!column.Changed()) return false;
    const int32_t columnWidth = canvas.TextExtent(column.Measuring()).cy;
    DrawColumn(canvas.Handle(), lf, column, y, x, columnWidth, std::nullopt);
    return true;
}

bool RunsDown(const LOGFONTW& lf) {
    // Tenths of a degree, brought into 0..3599 first because % keeps the sign: -900 becomes 2700
    // and counts as running down.
    const int32_t turn = ((lf.lfEscapement % 3600) + 3600) % 3600;
    return lf.lfFaceName[0] == u'@' && turn == 2700;
}

void DrawColumn(HDC dc, const LOGFONTW& vertical, const TColumnText& text, int32_t start, int32_t x,
                int32_t columnWidth, std::optional<int64_t> room) {
    // The horizontal form of the vertical font, and the full-width cell of a run across.
    LOGFONTW horizontal = vertical;
    // Upright text needs no rotation and no "@"; the name is shifted left by one, terminator
    // included. Width 0 lets GDI choose the natural width for the height.
    horizontal.lfEscapement = 0;
    horizontal.lfOrientation = 0;
    if (horizontal.lfFaceName[0] == u'@')
        std::copy(std::begin(horizontal.lfFaceName) + 1, std::end(horizontal.lfFaceName),
                  std::begin(horizontal.lfFaceName));
    horizontal.lfWidth = 0;
    const QString cellText(FullWidthZero);
    std::vector<int32_t> lengths;
    lengths.reserve(text.Cells().size());
    // A run across takes the length of the same full-width zero that stands for it in Measuring(),
    // so the lengths and the total describe the same text.
    for (const Cell& cell : text.Cells())
        lengths.push_back(Extent(dc, cell.across ? QStringView(cellText) : QStringView(cell.text)));
    const int32_t total = Extent(dc, text.Measuring());
    const std::vector<int32_t> starts =
        drawlayout::JustifiedStarts(start, lengths, total, room.value_or(total));
    for (size_t i = 0; i < text.Cells().size(); ++i) {
        const Cell& cell = text.Cells()[i];
        SetBkMode(dc, TRANSPARENT);
        if (!cell.across) {
            TextOutW(dc, x, starts[i], reinterpret_cast<const char16_t*>(cell.text.utf16()),
                     static_cast<int>(cell.text.size()));
            continue;
        }
        // Measured at its natural width, then condensed to the column's width when wider.
        LOGFONTW lf = horizontal;
        int32_t width = 0;
        int32_t height = 0;
        {
            // The inner scope puts the vertical font back before the final one is selected below;
            // that one in turn is gone by the end of the pass, so the next cell along the column
            // finds the vertical font again.
            const SelectedFont natural(dc, lf);
            width = Extent(dc, cell.text);
            height = Height(dc, cell.text);
            if (width > columnWidth && width > 0) {
                TEXTMETRICW tm{};
                GetTextMetricsW(dc, &tm);
                // The average character width is scaled by the ratio of the widths: 20 in a column
                // of 40 for a run of 60 gives about 13. At least 1, since 0 would ask for the
                // natural width again.
                lf.lfWidth =
                    std::max(1, TCustomqvPrev::Roundoff(static_cast<double>(tm.tmAveCharWidth) *
                                                        columnWidth / width));
            }
        }
        const SelectedFont font(dc, lf);
        // A whole-number average width rarely hits the column's width exactly, so centring needs
        // the width really obtained.
        if (lf.lfWidth != 0) width = Extent(dc, cell.text);
        // The column lies to the left of x: with x 500, a column of 40 and a run of 30, left is
        // 465.
        const int32_t left =
            TCustomqvPrev::Roundoff(x - columnWidth / 2.0 - static_cast<double>(width) / 2.0);
        // A run taller than its cell starts above it: start 100, length 40 and height 50 give 95.
        const int32_t top =
            TCustomqvPrev::Roundoff(starts[i] + (lengths[i] - static_cast<double>(height)) / 2.0);
        TextOutW(dc, left, top, reinterpret_cast<const char16_t*>(cell.text.utf16()),
                 static_cast<int>(cell.text.size()));
    }
}

}  // namespace qv::tatechuyoko
