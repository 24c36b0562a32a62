// TextRuby: base texts with their readings, horizontal or down a column.

#include "engine/RubyLayout_p.h"
#include "engine/SelectedFont_p.h"
#include "engine/qvPrev.h"
#include "engine/qvPrevDrawLayout_p.h"
#include "engine/qvPrev_p.h"
#include "platform/graphics/metafiles/Metafile.h"

#include <algorithm>
#include <optional>

namespace qv {

namespace {

// Spans the hiragana and katakana blocks, with the prolonged sound mark; half-width katakana lies
// outside.
bool Kana(QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x30FF; }

// Measures in whatever font is selected into dc at the time, so the caller selects the right one
// first. The length is passed because a view need not end in a null.
SIZE ExtentOf(HDC dc, QStringView text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<int>(text.size()), &size);
    return size;
}

void DrawAt(HDC dc, int32_t x, int32_t y, QStringView text) {
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, x, y, reinterpret_cast<const char16_t*>(text.utf16()),
             static_cast<int>(text.size()));
}

// The vertical form of a logical font: "@" before its face (31 units at most), running down.
LOGFONTW Vertical(LOGFONTW lf) {
    QString face = QStringLiteral("@") + QString::fromUtf16(lf.lfFaceName);
    // One unit is kept for the terminator: a face of 31 units becomes 32 with the "@" and is cut
    // to 31.
    qsizetype len = std::min<qsizetype>(face.size(), LF_FACESIZE - 1);
    // A cut between the halves of a surrogate pair would leave a broken character, so the first
    // half goes too.
    if (len < face.size() && face[len - 1].isHighSurrogate()) --len;
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    std::copy_n(reinterpret_cast<const char16_t*>(face.utf16()), len, lf.lfFaceName);
    // Angles are in tenths of a degree: 2700 is 270 degrees, which runs the text downwards.
    lf.lfEscapement = 2700;
    lf.lfOrientation = 2700;
    return lf;
}

// One group of the line: base characters and the reading over all of them.
struct LineGroup {
    // Views own no text, so the strings behind them must outlive the group.
    std::vector<QStringView> base;
    QString ruby;
};

std::vector<LineGroup> Groups(const std::vector<TRubySegment>& segments,
                              std::vector<std::vector<QStringView>>& characters) {
    std::vector<LineGroup> groups;
    characters.reserve(segments.size());
    for (const TRubySegment& segment : segments) {
        characters.push_back(drawlayout::Characters(segment.Base));
        const std::vector<QStringView>& chars = characters.back();
        const auto readings = static_cast<size_t>(segment.Ruby.size());
        // A single reading is exempt, since it spans the whole base. Two characters thus accept no
        // reading, one or two; three readings throw.
        if (readings > 1 && readings != chars.size())
            throw ERubyError(QStringLiteral("Ruby for \"%1\": %2 readings for %3 characters")
                                 .arg(segment.Base)
                                 .arg(readings)
                                 .arg(chars.size()));
        if (readings > 1) {
            for (size_t i = 0; i < chars.size(); ++i)
                groups.push_back({{chars[i]}, segment.Ruby[static_cast<qsizetype>(i)]});
        } else {
            // A base without a reading still becomes a group, with empty ruby, so that it takes
            // its room on the line.
            groups.push_back({chars, readings == 1 ? segment.Ruby.front() : QString()});
        }
    }
    return groups;
}

}  // namespace

void TCustomqvPrev::SetRubySizePercent(int32_t Value) {
    // Checked before storing, so a rejected value leaves the previous size in force.
    if (Value < 1 || Value > 200)
        throw ERubyError(QStringLiteral("Ruby size %1 %: it must lie from 1 to 200").arg(Value));
    FState->FComposition.RubySizePercent = Value;
}

void TCustomqvPrev::TextRuby(int32_t X, int32_t Y, const std::vector<TRubySegment>& Segments,
                             bool Vertical) {
    // Without a canvas the call ends before the readings are counted, so mismatched segments do
    // not throw then.
    if (!FState->FCanvas) return;
    std::vector<std::vector<QStringView>> characters;
    const std::vector<LineGroup> groups = Groups(Segments, characters);
    TCanvas& canvas = *FState->FCanvas;
    canvas.Brush().SetStyle(bsClear);
    HDC dc = canvas.Handle();
    LOGFONTW own{};
    GetObjectW(canvas.Font().Handle(), static_cast<int>(sizeof(own)), &own);
    own.lfHeight = canvas.Font().Height();
    LOGFONTW rubyFont = own;
    // The sign survives the scaling, and with it the meaning of the height as character or cell
    // height: -20 at 50 percent gives -10.
    rubyFont.lfHeight =
        Roundoff(static_cast<double>(own.lfHeight) * FState->FComposition.RubySizePercent / 100.0);
    // Zero lets the font mapper choose a width to suit the smaller height; the base font's own
    // width would stretch the readings.
    rubyFont.lfWidth = 0;
    if (Vertical) rubyFont = qv::Vertical(rubyFont);
    // Declared at function level because the base characters are both measured and drawn with it.
    // Horizontal text uses the font the canvas already has selected.
    std::optional<SelectedFont> baseFont;
    if (Vertical) baseFont.emplace(dc, qv::Vertical(own));

    // Lengths along the line: base characters in the base font, readings in the ruby font.
    std::vector<rubylayout::Group> layout;
    layout.reserve(groups.size());
    for (const LineGroup& group : groups) {
        rubylayout::Group g;
        // The extent is taken along the text regardless of its escapement, so cx is also the
        // length down a column.
        for (QStringView c : group.base) g.base.push_back(ExtentOf(dc, c).cx);
        g.hasRuby = !group.ruby.isEmpty();
        // Kana take one UTF-16 unit each, so testing the first unit is enough. The empty check
        // comes first because front() needs an element.
        g.kanaFirst = !group.base.empty() && Kana(group.base.front()[0]);
        g.kanaLast = !group.base.empty() && Kana(group.base.back()[0]);
        layout.push_back(std::move(g));
    }
    int32_t rubyCharacter = 0;
    int32_t rubyHeight = 0;
    {
        // The block bounds the life of the ruby font: readings and the sample cell are measured
        // inside it, base characters outside.
        const SelectedFont ruby(dc, rubyFont);
        for (size_t i = 0; i < groups.size(); ++i)
            if (layout[i].hasRuby) layout[i].ruby = ExtentOf(dc, groups[i].ruby).cx;
        const SIZE cell = ExtentOf(dc, u"\u3042");
        rubyCharacter = cell.cx;
        rubyHeight = cell.cy;
    }
    const std::vector<rubylayout::Placed> placed = rubylayout::Place(layout, rubyCharacter);

    // The ruby stands over a horizontal line, and right of a vertical one.
    const auto at = [&](int64_t along, int64_t across) {
        // Sums are made in 64 bits and then clamped, so a long line cannot overflow. With X 100, Y
        // 50, along 30 and across 12, a horizontal line gives (130, 38) and a vertical one (112,
        // 80).
        return Vertical ? POINT{drawlayout::ClampToInt32(X + across),
                                drawlayout::ClampToInt32(Y + along)}
                        : POINT{drawlayout::ClampToInt32(X + along),
                                drawlayout::ClampToInt32(Y - across)};
    };
    for (size_t i = 0; i < groups.size(); ++i) {
        for (size_t c = 0; c < groups[i].base.size(); ++c) {
            const POINT p = at(placed[i].baseStarts[c], 0);
            DrawAt(dc, p.x, p.y, groups[i].base[c]);
        }
        if (!layout[i].hasRuby) continue;
        // Created anew for each reading, so that it is gone before the next group's base is drawn.
        const SelectedFont ruby(dc, rubyFont);
        const POINT p = at(placed[i].rubyStart, rubyHeight);
        DrawAt(dc, p.x, p.y, groups[i].ruby);
    }
}

}  // namespace qv
