// Flowing a list of paragraphs into a column, with the Japanese line-breaking rules applied to
// a bounded number of characters at each row end.

#include "engine/TextUtils.h"
#include "engine/qvPrev.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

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

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// First units of the characters among the first count units of text (a surrogate pair is one
// character).
std::vector<int32_t> CharacterStarts(const QString& text, int32_t count) {
    std::vector<int32_t> starts;
    for (int32_t i = 0; i < count; ++i) {
        const bool pairTail = i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
        if (!pairTail) starts.push_back(i);
    }
    return starts;
}

// Spreads Delta over the gaps after the row's own characters but the last: each gets the
// truncated share, the first |remainder| one unit more in Delta's direction.
void CorrectGaps(TDXArray& dx, const std::vector<int32_t>& gapStarts, int32_t delta) {
    const auto gaps = static_cast<int32_t>(gapStarts.size());
    const int32_t share = delta / gaps;
    const int32_t remainder = delta % gaps;
    for (int32_t g = 0; g < gaps; ++g) {
        int32_t& advance = dx[static_cast<size_t>(gapStarts[static_cast<size_t>(g)])];
        advance += share;
        if (g < std::abs(remainder)) advance += delta > 0 ? 1 : -1;
    }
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
    const double fontHeight = static_cast<double>(canvas.Font().Height()) * 1440 / FXResolution;
    const double width = static_cast<double>(std::abs(int64_t{Xr} - Xl)) * 1440 / FXResolution;
    const int64_t availH = std::abs(int64_t{Yb} - Yt);
    int64_t n = 0;
    const auto rowTop = [&] { return Saturate(Yt + int64_t{RowH} * n); };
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
            FormatLine(S, canvas.Font().Handle(), FXResolution, fontHeight, width, Options, offset,
                       count, dx, rest);

            int32_t delta = 0;
            int32_t pull = 0;
            QString row;
            QString moved = KinsokuLineEnd(S, count, KinsokuCnt);
            if (!moved.isEmpty()) {
                rest.prepend(moved);
                delta = canvas.TextWidth(moved);
                row = S.left(count);
                dx.resize(static_cast<size_t>(count));
            } else {
                row = S.left(count);
                moved = KinsokuLineTop(rest, count, KinsokuCnt);
                pull = static_cast<int32_t>(moved.size());
                if (pull > 0) {
                    rest.remove(0, pull);
                    row += moved;
                    delta = -canvas.TextWidth(moved);
                    dx.resize(static_cast<size_t>(count), 0);
                    for (int32_t p = 0; p + 1 < pull; ++p)
                        dx[static_cast<size_t>(count - pull + p)] = std::abs(delta) / pull;
                }
            }
            // A row that gives back everything it took cannot make progress: the column
            // would fill with empty rows (or never, without a positive row height).
            if (rest.size() >= S.size()) {
                SL.Put(0, S);
                return rowTop();
            }
            if (count > 1 && delta != 0) {
                std::vector<int32_t> gapStarts = CharacterStarts(row, count - pull);
                if (!gapStarts.empty()) gapStarts.pop_back();
                if (!gapStarts.empty()) CorrectGaps(dx, gapStarts, delta);
            }

            HDC dc = canvas.Handle();
            SetBkMode(dc, TRANSPARENT);
            ExtTextOutW(dc, Saturate(int64_t{Xl} + offset), rowTop(), 0, nullptr,
                        reinterpret_cast<const char16_t*>(row.utf16()),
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
