// Fonts, text metrics, measuring and text output with the installed fonts.

#include "platform/graphics/dc/DC.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/fonts/FontFace_p.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "tests/graphics/Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

using test::BoundingBox;
using test::WhiteImage;

LOGFONTW Face(const char16_t* name, int32_t height, int32_t escapement = 0, int32_t width = 0) {
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::copy_n(name, std::char_traits<char16_t>::length(name), lf.lfFaceName);
    return lf;
}

// A context with a font selected for the duration of a test; deletes the font at the end.
class WithFont {
  public:
    WithFont(DC& dc, const LOGFONTW& lf) : dc_(dc), font_(CreateFontIndirectW(&lf)) {
        dc_.SelectObject(font_);
    }
    ~WithFont() {
        dc_.SelectObject(GetStockObject(SYSTEM_FONT));
        DeleteObject(font_);
    }

  private:
    DC& dc_;
    HFONT font_;
};

void SetPageUnits(DC& dc, int dpi) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(254, 254);
    dc.SetViewportExt(dpi, dpi);
}

struct MetricsCase {
    const char* name;
    const char16_t* face;
    int32_t height;
    int pageUnitsDpi;  // 0: MM_TEXT
    int32_t tmHeight, ascent, descent, internalLeading, aveCharWidth;
};

class Metrics : public ::testing::TestWithParam<MetricsCase> {};

// Expected figures come from the fonts' own tables (units per em 2048; OS/2 win ascent and
// descent; OS/2 average width), scaled the classic way: whole device pixels first.
TEST_P(Metrics, FollowTheWinMetricsOfTheFont) {
    const MetricsCase& c = GetParam();
    DeviceCaps caps;
    caps.LogPixelsX = caps.LogPixelsY = c.pageUnitsDpi ? c.pageUnitsDpi : 96;
    auto dc = CreateInformationDC(caps);
    if (c.pageUnitsDpi) SetPageUnits(*dc, c.pageUnitsDpi);
    WithFont font(*dc, Face(c.face, c.height));
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(dc.get(), &tm));
    EXPECT_EQ(tm.tmHeight, c.tmHeight);
    EXPECT_EQ(tm.tmAscent, c.ascent);
    EXPECT_EQ(tm.tmDescent, c.descent);
    EXPECT_EQ(tm.tmInternalLeading, c.internalLeading);
    EXPECT_EQ(tm.tmAveCharWidth, c.aveCharWidth);
    EXPECT_EQ(tm.tmOverhang, 0);
    SIZE hg;
    ASSERT_TRUE(GetTextExtentPoint32W(dc.get(), u"Hg", 2, &hg));
    EXPECT_EQ(hg.cy, c.tmHeight);
    SIZE low;
    GetTextExtentPoint32W(dc.get(), u"ace", 3, &low);
    EXPECT_EQ(low.cy, hg.cy);  // the cell height, whatever the letters
}

INSTANTIATE_TEST_SUITE_P(
    InstalledFonts, Metrics,
    ::testing::Values(
        // Liberation Sans: ascent 1854, descent 434, average 1208.
        MetricsCase{"SansCharacterHeight", u"Arial", -100, 0, 112, 91, 21, 12, 59},
        MetricsCase{"SansCellHeight", u"Liberation Sans", 112, 0, 112, 91, 21, 12, 59},
        // IPA PGothic: ascent 1802, descent 401, average 956; -37 page units at 720 dpi are
        // 105 pixels of em: ascent 92, descent 21, average 49 pixels.
        MetricsCase{"PGothicPageUnits", u"ＭＳ Ｐゴシック", -37, 720, 40, 32, 7, 3, 17}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TextMeasure, AdvancesOfOneUnitAndOfARun) {
    auto dc = CreateInformationDC(DeviceCaps{});
    WithFont font(*dc, Face(u"Liberation Sans", -100));
    int32_t widths[3];
    ASSERT_TRUE(GetCharWidthW(dc.get(), 'A', 'C', widths));
    EXPECT_EQ(widths[0], 67);  // 1366 units
    EXPECT_EQ(widths[1], 67);  // 1366
    EXPECT_EQ(widths[2], 72);  // 1479
    SIZE hg;
    GetTextExtentPoint32W(dc.get(), u"Hg", 2, &hg);
    EXPECT_EQ(hg.cx, 72 + 56);

    // A surrogate pair is one character; its advance sits on the first unit.
    const QString text = QStringLiteral("a") + QString::fromUcs4(U"\U00020B9F") + u'b';
    const std::vector<int32_t> advances = dc->Advances(text);
    ASSERT_EQ(advances.size(), 4u);
    EXPECT_GT(advances[1], 0);
    EXPECT_EQ(advances[2], 0);
}

TEST(TextMeasure, ARunMixingFacesMeasuresEachCharacterInItsOwnFace) {
    // Liberation Sans lacks the kana and the kanji: they come from IPA PGothic, half and full
    // width, between letters of the face itself.
    auto dc = CreateInformationDC(DeviceCaps{});
    WithFont font(*dc, Face(u"Liberation Sans", -100));
    EXPECT_EQ(dc->Advances(u"\uFF71A\u6F22B"), (std::vector<int32_t>{50, 67, 100, 67}));
    SIZE size;
    GetTextExtentPoint32W(dc.get(), u"\u6F22A\uFF71", 3, &size);
    EXPECT_EQ(size.cx, 100 + 67 + 50);
}

TEST(TextMeasure, KerningPairsOfLiberationSans) {
    auto dc = CreateInformationDC(DeviceCaps{});
    WithFont font(*dc, Face(u"Liberation Sans", -100));
    const uint32_t count = GetKerningPairs(dc.get(), 0, nullptr);
    EXPECT_EQ(count, 944u);  // 907 glyph pairs of the 'kern' table, as characters
    std::vector<KERNINGPAIR> pairs(count);
    ASSERT_EQ(GetKerningPairs(dc.get(), count, pairs.data()), count);
    auto find = [&](char16_t a, char16_t b) {
        auto it = std::find_if(pairs.begin(), pairs.end(), [&](const KERNINGPAIR& p) {
            return p.wFirst == a && p.wSecond == b;
        });
        return it == pairs.end() ? 0 : it->iKernAmount;
    };
    EXPECT_EQ(find('A', 'V'), -7);   // -152 units at 100 pixels per em
    EXPECT_EQ(find('T', 'o'), -11);  // -227 units
    EXPECT_EQ(find('H', 'H'), 0);
    EXPECT_EQ(GetKerningPairs(dc.get(), 2, pairs.data()), 2u);
}

TEST(TextFonts, WindowsNamesResolveAndKanjiFallBackToAJapaneseFace) {
    EXPECT_EQ(FontFace::Resolve(QStringLiteral("ＭＳ Ｐゴシック"), 400, false)->Family(),
              QStringLiteral("IPAPGothic"));
    EXPECT_EQ(FontFace::Resolve(QStringLiteral("ＭＳ 明朝"), 400, false)->Family(),
              QStringLiteral("IPAMincho"));
    EXPECT_EQ(FontFace::Resolve(QStringLiteral("Courier New"), 400, false)->Family(),
              QStringLiteral("Liberation Mono"));

    QImage image = WhiteImage(300, 120);
    {
        auto dc = CreateImageDC(image);
        WithFont font(*dc, Face(u"Courier New", -100));
        SIZE size;
        GetTextExtentPoint32W(dc.get(), u"漢", 1, &size);
        EXPECT_EQ(size.cx, 100);  // the full-width advance of IPA Gothic
        SetBkMode(dc.get(), TRANSPARENT);
        TextOutW(dc.get(), 10, 10, u"漢", 1);
    }
    const QRect ink = BoundingBox(image);
    EXPECT_GT(ink.width(), 60);
    EXPECT_GT(ink.height(), 60);
}

TEST(TextFonts, ALogicalWidthScalesTheGlyphsHorizontally) {
    auto dc = CreateInformationDC(DeviceCaps{});
    WithFont font(*dc, Face(u"Liberation Sans", -100, 0, 30));
    TEXTMETRICW tm;
    GetTextMetricsW(dc.get(), &tm);
    EXPECT_EQ(tm.tmAveCharWidth, 30);
    EXPECT_EQ(tm.tmHeight, 112);
    int32_t width = 0;
    GetCharWidthW(dc.get(), 'H', 'H', &width);
    EXPECT_EQ(width, 37);  // 72.2 pixels narrowed by 30 / 59.0
}

TEST(TextOut, EscapementRotatesTheBaselineCounterClockwise) {
    QImage image = WhiteImage(200, 400);
    {
        auto dc = CreateImageDC(image);
        WithFont font(*dc, Face(u"Liberation Sans", -40, 900));
        SetBkMode(dc.get(), TRANSPARENT);
        TextOutW(dc.get(), 50, 350, u"HHHHH", 5);
    }
    const QRect ink = BoundingBox(image);
    EXPECT_GT(ink.height(), 2 * ink.width());  // runs upwards
    EXPECT_LE(ink.bottom(), 350);
    EXPECT_GE(ink.left(), 50);  // the cell's top is now on the left of the reference point
}

TEST(TextOut, OpaqueBackgroundFillsTheCell) {
    QImage image = WhiteImage(300, 150);
    {
        auto dc = CreateImageDC(image);
        WithFont font(*dc, Face(u"Liberation Sans", -100));
        SetBkColor(dc.get(), RGB(255, 0, 0));
        TextOutW(dc.get(), 10, 10, u"Hg", 2);
    }
    // Red everywhere in the 128 x 112 cell except under the glyphs, nothing outside it.
    EXPECT_EQ(BoundingBox(image, test::Exactly(qRgb(255, 0, 0))), QRect(10, 10, 128, 112));
    EXPECT_EQ(BoundingBox(image, [](QRgb c) { return c != qRgb(255, 255, 255); }),
              QRect(10, 10, 128, 112));
}

TEST(TextVertical, AnAtFaceSetsFullWidthCharactersUprightWithVerticalAlternates) {
    const auto face = FontFace::Resolve(QStringLiteral("IPAGothic"), 400, false);
    EXPECT_NE(face->VerticalGlyph(U'、'), face->Glyph(U'、'));
    EXPECT_NE(face->VerticalGlyph(U'ー'), face->Glyph(U'ー'));
    EXPECT_EQ(face->VerticalGlyph(U'A'), face->Glyph(U'A'));

    // "ー" is a horizontal bar; standing upright in a column it is a vertical one.
    QImage bar = WhiteImage(200, 200);
    QImage comma = WhiteImage(200, 200);
    for (auto [image, text] : {std::pair{&bar, u"ー"}, std::pair{&comma, u"、"}}) {
        auto dc = CreateImageDC(*image);
        WithFont font(*dc, Face(u"@ＭＳ ゴシック", -100, 2700));
        SetBkMode(dc.get(), TRANSPARENT);
        TextOutW(dc.get(), 150, 20, text, 1);
    }
    const QRect barInk = BoundingBox(bar);
    EXPECT_GT(barInk.height(), 3 * barInk.width());
    // The cell lies left of the reference point and the column runs down from it.
    EXPECT_LE(barInk.right(), 150);
    EXPECT_GE(barInk.top(), 20);
    EXPECT_LE(barInk.bottom(), 120);
    // The vertical "、" sits in the upper right of its square, the horizontal one lower left.
    const QRect commaInk = BoundingBox(comma);
    ASSERT_FALSE(commaInk.isEmpty());
    EXPECT_LT(commaInk.center().y(), 20 + 50);
    EXPECT_GT(commaInk.center().x(), 150 - 50);
}

// The text records DrawTextW leaves in a metafile: where it put the text and what it cut.
struct DrawTextCase {
    const char* name;
    uint32_t format;
    const char16_t* text;
    POINT at;                       // where the text run starts
    const char16_t* shown;          // the run's text
    std::optional<RECT> underline;  // the prefix mark's bar
};

class FormattedText : public ::testing::TestWithParam<DrawTextCase> {};

TEST_P(FormattedText, AlignsClipsAndHandlesPrefixes) {
    const DrawTextCase& c = GetParam();
    TMetafile metafile;
    {
        TMetafileCanvas canvas(metafile, nullptr);
        DC& dc = *canvas.Handle();
        WithFont font(dc, Face(u"Courier New", -100));  // 60 wide, 113 high, ascent 83
        RECT box{100, 50, 600, 350};
        EXPECT_EQ(DrawTextW(&dc, c.text, -1, &box, c.format), 113);
    }
    const MetafileData& data = *metafile.Data();
    const auto text = std::find_if(data.records.begin(), data.records.end(),
                                   [](const Record& r) { return r.op == RecordOp::Text; });
    ASSERT_NE(text, data.records.end());
    EXPECT_EQ((POINT{text->a, text->b}), c.at);
    const TextRun& run = data.runs[text->ref];
    EXPECT_EQ(QStringView(data.text.data() + run.textOffset, run.length), QStringView(c.shown));
    EXPECT_EQ(run.options, ETO_CLIPPED);
    EXPECT_EQ(run.rect, (RECT{100, 50, 600, 350}));
    const auto fill = std::find_if(data.records.begin(), data.records.end(),
                                   [](const Record& r) { return r.op == RecordOp::FillRect; });
    if (c.underline) {
        ASSERT_NE(fill, data.records.end());
        EXPECT_EQ((RECT{fill->a, fill->b, fill->c, fill->d}), *c.underline);
    } else {
        EXPECT_EQ(fill, data.records.end());
    }
}

INSTANTIATE_TEST_SUITE_P(
    SingleLineFlags, FormattedText,
    ::testing::Values(
        DrawTextCase{"LT", 0x20, u"ABCD", {100, 50}, u"ABCD", {}},
        DrawTextCase{"LC", 0x24, u"ABCD", {100, 143}, u"ABCD", {}},
        DrawTextCase{"LB", 0x28, u"ABCD", {100, 237}, u"ABCD", {}},
        DrawTextCase{"CT", 0x21, u"ABCD", {230, 50}, u"ABCD", {}},
        DrawTextCase{"CC", 0x25, u"ABCD", {230, 143}, u"ABCD", {}},
        DrawTextCase{"CB", 0x29, u"ABCD", {230, 237}, u"ABCD", {}},
        DrawTextCase{"RT", 0x22, u"ABCD", {360, 50}, u"ABCD", {}},
        DrawTextCase{"RC", 0x26, u"ABCD", {360, 143}, u"ABCD", {}},
        DrawTextCase{"RB", 0x2A, u"ABCD", {360, 237}, u"ABCD", {}},
        DrawTextCase{"Prefix", 0x20, u"A&BC", {100, 50}, u"ABC", RECT{160, 143, 220, 148}},
        DrawTextCase{"DoubleAmpersand", 0x20, u"A&&B", {100, 50}, u"A&B", {}},
        DrawTextCase{"TrailingAmpersand", 0x20, u"AB&", {100, 50}, u"AB", {}},
        DrawTextCase{"LineBreakKept", 0x20, u"AB\nCD", {100, 50}, u"AB\nCD", {}},
        DrawTextCase{"TabKept", 0x20, u"A\tB", {100, 50}, u"A\tB", {}},
        DrawTextCase{"WiderThanBox", 0x25, u"ABCDEFGHIJKL", {-10, 143}, u"ABCDEFGHIJKL", {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FormattedText, CutsTextAtTheBoxAndDrawsNothingIntoAnInvertedBox) {
    QImage image = WhiteImage(400, 200);
    {
        auto dc = CreateImageDC(image);
        WithFont font(*dc, Face(u"Liberation Mono", -50));
        SetBkMode(dc.get(), TRANSPARENT);
        RECT box{100, 20, 250, 120};
        DrawTextW(dc.get(), u"WWWWWWWWWWWWWW", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        RECT inverted{390, 190, 300, 150};
        DrawTextW(dc.get(), u"WWWW", -1, &inverted, DT_SINGLELINE);
    }
    const QRect ink = BoundingBox(image);
    EXPECT_EQ(ink.left(), 100);
    EXPECT_EQ(ink.right(), 249);
    EXPECT_GE(ink.top(), 20);
    EXPECT_LT(ink.bottom(), 120);
}

}  // namespace
}  // namespace qv
