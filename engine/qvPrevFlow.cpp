// Flowing a list of paragraphs into a column, with the Japanese line-breaking rules applied to
// a bounded number of characters at each row end.

#include "engine/LineBreakRules_p.h"
#include "engine/TextMeasure_p.h"
#include "engine/TextUtils.h"
#include "engine/qvPrev.h"
#include "engine/qvPrevDrawLayout_p.h"
#include "engine/qvPrev_p.h"
#include "platform/core/TextFileReader_p.h"
#include "platform/graphics/metafiles/Metafile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace qv {

namespace {

// Marks that may not begin a row.
constexpr std::array<char16_t, 14> NotAtLineTop = {
    u')',      u']',      u'}',      u'.',      u',',      u'\uFF63', u'\uFF09',
    u'\uFF3D', u'\uFF5D', u'\uFF0E', u'\uFF0C', u'\u300D', u'\u3002', u'\u3001'};

// Brackets that may not end a row.
constexpr std::array<char16_t, 8> NotAtLineEnd = {u'(',      u'[',      u'{',      u'\uFF62',
                                                  u'\uFF08', u'\uFF3B', u'\uFF5B', u'\u300C'};

template <size_t N>
bool OneOf(const std::array<char16_t, N>& marks, QChar c) {
    return std::find(marks.begin(), marks.end(), c.unicode()) != marks.end();
}

using drawlayout::ClampToInt32;

// Spreads delta over the gaps after the row's own characters but the last (a surrogate pair is
// one character, its advance on its first unit): each gets the truncated share, the first
// |remainder| one unit more in delta's direction.
void CorrectGaps(TDXArray& dx, const QString& row, int32_t own, int32_t delta) {
    std::vector<size_t> gaps;
    for (int32_t i = 0; i < own; ++i)
        if (!drawlayout::IsPairTail(row, i)) gaps.push_back(static_cast<size_t>(i));
    if (!gaps.empty()) gaps.pop_back();
    if (gaps.empty()) return;
    const auto count = static_cast<int32_t>(gaps.size());
    const int32_t share = delta / count;
    const int32_t remainder = delta % count;
    for (int32_t g = 0; g < count; ++g) {
        int32_t& advance = dx[gaps[static_cast<size_t>(g)]];
        advance += share;
        if (g < std::abs(remainder)) advance += delta > 0 ? 1 : -1;
    }
}

// What the kinsoku rules did to one row: the text to draw, the marks pulled onto its end, and
// the width the row lost (positive) or received (negative).
struct KinsokuMove {
    QString row;
    int32_t pull = 0;
    int32_t delta = 0;
};

// Takes at most limit marks off the row end, backwards from count; count loses them.
template <class NotAtEnd>
QString TakeRowEnd(const QString& S, int32_t& Count, int32_t Limit, NotAtEnd notAtEnd) {
    if (S.isEmpty() || Limit <= 0) return {};
    const qsizetype end = std::clamp<qsizetype>(Count, 0, S.size());
    qsizetype j = end;
    while (Limit > 0 && j >= 1 && notAtEnd(S[j - 1])) {
        --j;
        --Limit;
    }
    Count -= static_cast<int32_t>(end - j);
    return S.mid(j, end - j);
}

// Takes at most limit marks off the start of S (the rest after a row); count gains them.
template <class NotAtStart>
QString TakeRestStart(const QString& S, int32_t& Count, int32_t Limit, NotAtStart notAtStart) {
    if (S.isEmpty() || Limit <= 0) return {};
    qsizetype j = 0;
    while (Limit > 0 && j < S.size() && notAtStart(S[j])) {
        ++j;
        --Limit;
    }
    Count += static_cast<int32_t>(j);
    return S.left(j);
}

// Opening brackets at the row end go down to the rest; failing that, closing marks at the start
// of the rest come up onto the row, each but the last advancing by its share of their width.
// Under line-breaking classes their own sets of marks move instead of the kinsoku tables.
KinsokuMove ApplyKinsoku(TCustomqvPrev& prev, TCanvas& canvas, const linebreak::TRules* classes,
                         const QString& S, int32_t limit, int32_t& count, TDXArray& dx,
                         QString& rest) {
    KinsokuMove move;
    QString moved =
        classes ? TakeRowEnd(S, count, limit,
                             [classes](QChar c) { return classes->NotAtRowEnd(c.unicode()); })
                : prev.KinsokuLineEnd(S, count, limit);
    move.row = S.left(count);
    if (!moved.isEmpty()) {
        rest.prepend(moved);
        move.delta = canvas.TextWidth(moved);
        dx.resize(static_cast<size_t>(count));
        return move;
    }
    moved = classes
                ? TakeRestStart(rest, count, limit,
                                [classes](QChar c) { return classes->NotAtRowStart(c.unicode()); })
                : prev.KinsokuLineTop(rest, count, limit);
    move.pull = static_cast<int32_t>(moved.size());
    if (move.pull == 0) return move;
    rest.remove(0, move.pull);
    move.row += moved;
    move.delta = -canvas.TextWidth(moved);
    dx.resize(static_cast<size_t>(count), 0);
    for (int32_t p = 0; p + 1 < move.pull; ++p)
        dx[static_cast<size_t>(count - move.pull + p)] = std::abs(move.delta) / move.pull;
    return move;
}

}  // namespace

QString TCustomqvPrev::KinsokuLineEnd(const QString& S, int32_t& Count, int32_t Limit) {
    return TakeRowEnd(S, Count, Limit, [](QChar c) { return OneOf(NotAtLineEnd, c); });
}

QString TCustomqvPrev::KinsokuLineTop(const QString& S, int32_t& Count, int32_t Limit) {
    return TakeRestStart(S, Count, Limit, [](QChar c) { return OneOf(NotAtLineTop, c); });
}

namespace {

// The lines a column is flowed from: a string list, or a text file read as far as needed.
class FlowLines {
  public:
    virtual ~FlowLines() = default;
    // The next line, or its first part; false when there is none.
    virtual bool NextLine(QString& Line) = 0;
    // Appends more of the current line; false when Line already holds all of it.
    virtual bool MoreOfLine(QString& Line) = 0;
};

// The lines of a list, counted at the start; the list is changed only by the caller.
class ListLines : public FlowLines {
  public:
    explicit ListLines(const TStringList& list) : list_(list), count_(list.Count()) {}
    bool NextLine(QString& Line) override {
        if (next_ >= count_) return false;
        Line = list_[next_++];
        return true;
    }
    bool MoreOfLine(QString&) override { return false; }
    // Lines started so far.
    int Started() const { return next_; }

  private:
    const TStringList& list_;
    int count_;
    int next_ = 0;
};

class FileLines : public FlowLines {
  public:
    explicit FileLines(TTextFileReader& reader) : reader_(reader) {}
    bool NextLine(QString& Line) override { return reader_.NextLine(Line); }
    bool MoreOfLine(QString& Line) override { return reader_.MoreOfLine(Line); }

  private:
    TTextFileReader& reader_;
};

// What a column took: rows used, and the undrawn rest of the line it filled up in (none when
// every line started was drawn completely).
struct FlowEnd {
    int64_t rows = 0;
    std::optional<QString> unfinished;
};

struct Column {
    TCanvas& canvas;
    TMeasuredFont& measure;
    int32_t resolution;
    TFormatOptions options;
    TLineBreaking breaking;
    int32_t xl, xr, yt, yb, rowH, kinsokuCnt;
};

FlowEnd FlowColumn(TCustomqvPrev& prev, const Column& c, FlowLines& lines) {
    const double fontHeight = static_cast<double>(c.canvas.Font().Height()) * 1440 / c.resolution;
    const double width = static_cast<double>(std::abs(int64_t{c.xr} - c.xl)) * 1440 / c.resolution;
    const int64_t availH = std::abs(int64_t{c.yb} - c.yt);
    // A row needs what it draws plus what the kinsoku rules may pull up after it.
    const qsizetype lookAhead = std::max(c.kinsokuCnt, 0) + 1;
    FlowEnd end;
    int64_t& n = end.rows;
    const auto columnFull = [&] { return int64_t{c.rowH} * n > availH; };
    const linebreak::TRules* classes = c.breaking.Strictness == lbKinsokuTables
                                           ? nullptr
                                           : &linebreak::TRules::Of(c.breaking.Strictness);

    int32_t offset = 0;
    int32_t count = 0;
    TDXArray dx;
    QString S;
    QString rest;
    while (lines.NextLine(S)) {
        if (S.isEmpty()) {
            if (columnFull()) {
                end.unfinished = S;
                return end;
            }
            ++n;
            continue;
        }
        while (!S.isEmpty()) {
            if (columnFull()) {
                end.unfinished = S;
                return end;
            }
            do {
                FormatLine(S, c.measure, c.resolution, fontHeight, width, c.options, c.breaking,
                           offset, count, dx, rest);
            } while (rest.size() < lookAhead && lines.MoreOfLine(S));

            const KinsokuMove move =
                ApplyKinsoku(prev, c.canvas, classes, S, c.kinsokuCnt, count, dx, rest);
            // A row that gives back everything it took cannot make progress: the column
            // would fill with empty rows.
            if (rest.size() >= S.size()) {
                end.unfinished = S;
                return end;
            }
            if (count > 1 && move.delta != 0)
                CorrectGaps(dx, move.row, count - move.pull, move.delta);

            HDC dc = c.canvas.Handle();
            SetBkMode(dc, TRANSPARENT);
            ExtTextOutW(dc, ClampToInt32(int64_t{c.xl} + offset),
                        ClampToInt32(c.yt + int64_t{c.rowH} * n), 0, nullptr,
                        reinterpret_cast<const char16_t*>(move.row.utf16()),
                        static_cast<uint32_t>(count), dx.data());
            ++n;
            S.swap(rest);
            if (S.isEmpty()) lines.MoreOfLine(S);
        }
    }
    return end;
}

}  // namespace

int32_t TCustomqvPrev::StringListOut(TStringList& SL, TFormatOptions Options, int32_t Xl,
                                     int32_t Xr, int32_t Yt, int32_t Yb, int32_t RowH,
                                     int32_t KinsokuCnt) {
    // Without a positive row height the column never fills: nothing is flowed.
    if (SL.Count() == 0 || !FState->FCanvas || FState->FXResolution == 0 || RowH <= 0) return Yt;
    // The font stays the same for the whole column: its measuring data is looked up once.
    const std::shared_ptr<TMeasuredFont> measure = MeasuredFont(FState->FCanvas->Font().Handle());
    ListLines lines(SL);
    const FlowEnd end =
        FlowColumn(*this,
                   {*FState->FCanvas, *measure, FState->FXResolution, Options,
                    FState->FComposition.LineBreaking, Xl, Xr, Yt, Yb, RowH, KinsokuCnt},
                   lines);
    // The drawn lines go at once; the line the column filled up in keeps its undrawn rest.
    const int drawn = lines.Started() - (end.unfinished ? 1 : 0);
    SL.DeleteFirst(drawn);
    if (end.unfinished) SL.Put(0, *end.unfinished);
    return ClampToInt32(Yt + int64_t{RowH} * end.rows);
}

int32_t TCustomqvPrev::TextOutFile(int32_t Yt, int32_t Xl, int32_t Xr, int32_t RowH,
                                   const QString& FileName) {
    // The file is read only as far as the page holds it; what does not fit is dropped.
    TTextFileReader reader(FileName);
    if (!FState->FCanvas || FState->FXResolution == 0 || RowH <= 0) return Yt;
    const std::shared_ptr<TMeasuredFont> measure = MeasuredFont(FState->FCanvas->Font().Handle());
    FileLines lines(reader);
    const FlowEnd end = FlowColumn(*this,
                                   {*FState->FCanvas,
                                    *measure,
                                    FState->FXResolution,
                                    {foJustify},
                                    FState->FComposition.LineBreaking,
                                    Xl,
                                    Xr,
                                    Yt,
                                    FState->FPaperHeight - FState->FBottomMargin,
                                    RowH,
                                    2},
                                   lines);
    return ClampToInt32(Yt + int64_t{RowH} * end.rows);
}

}  // namespace qv
