// Flowing a list of paragraphs into a column, with the Japanese line-breaking rules applied to
// a bounded number of characters at each row end.

#include "engine/TextMeasure.h"
#include "engine/TextUtils.h"
#include "engine/qvPrev.h"
#include "engine/qvPrevDrawLayout.h"

#include <algorithm>
#include <array>
#include <cstdlib>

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

// Opening brackets at the row end go down to the rest; failing that, closing marks at the start
// of the rest come up onto the row, each but the last advancing by its share of their width.
KinsokuMove ApplyKinsoku(TCustomqvPrev& prev, TCanvas& canvas, const QString& S, int32_t limit,
                         int32_t& count, TDXArray& dx, QString& rest) {
    KinsokuMove move;
    QString moved = prev.KinsokuLineEnd(S, count, limit);
    move.row = S.left(count);
    if (!moved.isEmpty()) {
        rest.prepend(moved);
        move.delta = canvas.TextWidth(moved);
        dx.resize(static_cast<size_t>(count));
        return move;
    }
    moved = prev.KinsokuLineTop(rest, count, limit);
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
    if (S.isEmpty() || Limit <= 0) return {};
    const qsizetype end = std::clamp<qsizetype>(Count, 0, S.size());
    qsizetype j = end;
    while (Limit > 0 && j >= 1 && OneOf(NotAtLineEnd, S[j - 1])) {
        --j;
        --Limit;
    }
    Count -= static_cast<int32_t>(end - j);
    return S.mid(j, end - j);
}

QString TCustomqvPrev::KinsokuLineTop(const QString& S, int32_t& Count, int32_t Limit) {
    if (S.isEmpty() || Limit <= 0) return {};
    qsizetype j = 0;
    while (Limit > 0 && j < S.size() && OneOf(NotAtLineTop, S[j])) {
        ++j;
        --Limit;
    }
    Count += static_cast<int32_t>(j);
    return S.left(j);
}

int32_t TCustomqvPrev::StringListOut(TStringList& SL, TFormatOptions Options, int32_t Xl,
                                     int32_t Xr, int32_t Yt, int32_t Yb, int32_t RowH,
                                     int32_t KinsokuCnt) {
    if (SL.Count() == 0 || !FCanvas || FXResolution == 0) return Yt;

    TCanvas& canvas = *FCanvas;
    // The font stays the same for the whole column: its measuring data is looked up once.
    const std::shared_ptr<TMeasuredFont> measure = MeasuredFont(canvas.Font().Handle());
    const double fontHeight = static_cast<double>(canvas.Font().Height()) * 1440 / FXResolution;
    const double width = static_cast<double>(std::abs(int64_t{Xr} - Xl)) * 1440 / FXResolution;
    const int64_t availH = std::abs(int64_t{Yb} - Yt);
    int64_t n = 0;
    const auto rowTop = [&] { return ClampToInt32(Yt + int64_t{RowH} * n); };
    const auto columnFull = [&] { return int64_t{RowH} * n > availH; };

    int32_t offset = 0;
    int32_t count = 0;
    TDXArray dx;
    QString rest;
    const int lines = SL.Count();
    for (int line = 0; line < lines; ++line) {
        QString S = SL.Strings(0);
        if (S.isEmpty()) {
            if (columnFull()) break;
            ++n;
            SL.Delete(0);
            continue;
        }
        while (!S.isEmpty()) {
            if (columnFull()) {
                SL.Put(0, S);
                return rowTop();
            }
            FormatLine(S, *measure, FXResolution, fontHeight, width, Options, offset, count, dx,
                       rest);

            const KinsokuMove move = ApplyKinsoku(*this, canvas, S, KinsokuCnt, count, dx, rest);
            // A row that gives back everything it took cannot make progress: the column
            // would fill with empty rows (or never, without a positive row height).
            if (rest.size() >= S.size()) {
                SL.Put(0, S);
                return rowTop();
            }
            if (count > 1 && move.delta != 0)
                CorrectGaps(dx, move.row, count - move.pull, move.delta);

            HDC dc = canvas.Handle();
            SetBkMode(dc, TRANSPARENT);
            ExtTextOutW(dc, ClampToInt32(int64_t{Xl} + offset), rowTop(), 0, nullptr,
                        reinterpret_cast<const char16_t*>(move.row.utf16()),
                        static_cast<uint32_t>(count), dx.data());
            ++n;
            S.swap(rest);
        }
        SL.Delete(0);
    }
    return rowTop();
}

int32_t TCustomqvPrev::TextOutFile(int32_t Yt, int32_t Xl, int32_t Xr, int32_t RowH,
                                   const QString& FileName) {
    TStringList list;
    list.LoadFromFile(FileName);
    if (list.Count() == 0) return Yt;
    return StringListOut(list, {foJustify}, Xl, Xr, Yt, FPaperHeight - FBottomMargin, RowH, 2);
}

}  // namespace qv
