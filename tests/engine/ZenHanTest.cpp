// Full-width and half-width conversion of text.

#include "engine/qvPrev.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace qv {
namespace {

// Reads up to the terminating zero. A character beyond the basic plane, such as U+20BB7, becomes
// two units, which is how the surrogate pair cases are built.
QString U(const char16_t* s) { return QString::fromUtf16(s); }

// One row of the table: convert points to the static converter under test, so a single test body
// serves all three.
struct WidthCase {
    const char* name;
    QString (*convert)(const QString&);
    QString in;
    QString out;
};

// GoogleTest finds this through the parameter's namespace and prints the case name instead of the
// object's raw bytes.
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class WidthConversion : public testing::TestWithParam<WidthCase> {};

TEST_P(WidthConversion, GivesExpectedText) {
    const WidthCase& c = GetParam();
    EXPECT_EQ(c.convert(c.in), c.out) << c.name;
}

// The AlpToHank rows pin its range from both sides: U+FF10 and U+FF5A convert, while U+FF0F and
// U+FF5B stay. A sound mark joins the letter before it if a combined letter exists; ア has none, so
// its mark stays a separate character.
INSTANTIATE_TEST_SUITE_P(
    ZenHan, WidthConversion,
    testing::Values(
        WidthCase{"hankaku empty", &TCustomqvPrev::ToHankaku, U(u""), U(u"")},
        WidthCase{"zenkaku empty", &TCustomqvPrev::ToZenkaku, U(u""), U(u"")},
        WidthCase{"alp empty", &TCustomqvPrev::AlpToHank, U(u""), U(u"")},
        WidthCase{"full-width digits", &TCustomqvPrev::ToHankaku, U(u"０１２３４５６７８９"),
                  U(u"0123456789")},
        WidthCase{"ascii and ideographic space", &TCustomqvPrev::ToHankaku, U(u"Ａｂ！～\u3000＃"),
                  U(u"Ab!~ #")},
        WidthCase{"voiced katakana splits", &TCustomqvPrev::ToHankaku, U(u"ガパヴ"), U(u"ｶﾞﾊﾟｳﾞ")},
        WidthCase{"voiced pair joins", &TCustomqvPrev::ToZenkaku, U(u"ｶﾞﾊﾟｳﾞ"), U(u"ガパヴ")},
        WidthCase{"tractor bin name", &TCustomqvPrev::ToZenkaku, U(u"ﾄﾗｸﾀ"), U(u"トラクタ")},
        WidthCase{"lone sound marks widen to spacing marks", &TCustomqvPrev::ToZenkaku, U(u"ﾞﾟｱﾞ"),
                  U(u"゛゜ア゛")},
        WidthCase{"punctuation", &TCustomqvPrev::ToHankaku, U(u"「。、・ー」"), U(u"｢｡､･ｰ｣")},
        WidthCase{"ascii widens", &TCustomqvPrev::ToZenkaku, U(u"A1 ~"), U(u"Ａ１\u3000～")},
        WidthCase{"hiragana, kanji and a surrogate pair stay", &TCustomqvPrev::ToHankaku,
                  U(u"ひらがな漢字\U00020BB7"), U(u"ひらがな漢字\U00020BB7")},
        WidthCase{"hiragana, kanji and a surrogate pair stay wide", &TCustomqvPrev::ToZenkaku,
                  U(u"ひらがな漢字\U00020BB7"), U(u"ひらがな漢字\U00020BB7")},
        WidthCase{"alp capital A", &TCustomqvPrev::AlpToHank, U(u"\uFF21"), U(u"A")},
        WidthCase{"alp keeps hyphen-minus", &TCustomqvPrev::AlpToHank, U(u"\uFF0D"), U(u"\uFF0D")},
        WidthCase{"alp small z", &TCustomqvPrev::AlpToHank, U(u"\uFF5A"), U(u"z")},
        WidthCase{"alp keeps left curly bracket", &TCustomqvPrev::AlpToHank, U(u"\uFF5B"),
                  U(u"\uFF5B")},
        WidthCase{"alp range ends", &TCustomqvPrev::AlpToHank, U(u"\uFF10\uFF0F\uFF20"),
                  U(u"0\uFF0F@")},
        WidthCase{"alp keeps space, katakana and full stop", &TCustomqvPrev::AlpToHank,
                  U(u"\u3000ア．"), U(u"\u3000ア．")}));

// Splitting makes ToHankaku lengthen text: three voiced letters give two units each and the digit
// one, 7 in all from 4. AlpToHank keeps the length here, since it leaves katakana alone.
TEST(ZenHan, LengthRules) {
    const QString voiced = U(u"ガギグ１");
    EXPECT_EQ(TCustomqvPrev::AlpToHank(voiced).size(), voiced.size());
    EXPECT_EQ(TCustomqvPrev::ToHankaku(voiced).size(), 7);
}

// Both values are single UTF-16 units, so the reader has to drop anything above U+FFFF.
struct Decomposition {
    char16_t code;
    char16_t target;
};

// <wide> and <narrow> decompositions of the basic plane from Debian's unicode-data.
std::vector<Decomposition> ReadWidthDecompositions(const QString& tag) {
    std::vector<Decomposition> out;
    QFile file(QStringLiteral("/usr/share/unicode/UnicodeData.txt"));
    // An unreadable file gives an empty list; the callers check the size, so this fails the test
    // instead of letting an empty loop pass.
    if (!file.open(QIODevice::ReadOnly)) return out;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(u';');
        if (fields.size() < 6) continue;
        // Field 5 holds the decomposition, for instance "<wide> 0041" for U+FF21. Requiring
        // exactly two parts keeps mappings to a single character.
        const QStringList decomposition = fields[5].split(u' ');
        if (decomposition.size() != 2 || decomposition[0] != tag) continue;
        bool ok1 = false;
        bool ok2 = false;
        const uint code = fields[0].toUInt(&ok1, 16);
        const uint target = decomposition[1].toUInt(&ok2, 16);
        // The range test comes before the casts, which would otherwise cut larger values down to a
        // wrong unit.
        if (ok1 && ok2 && code <= 0xFFFF && target <= 0xFFFF)
            out.push_back({static_cast<char16_t>(code), static_cast<char16_t>(target)});
    }
    return out;
}

QString Unit(char16_t c) { return QString(QChar(c)); }
std::string Hex(char16_t c) { return QString::number(c, 16).toUpper().toStdString(); }

// Checks each pair in both directions: U+FF21 narrows to U+0041, and U+0041 widens back to U+FF21.
TEST(ZenHanOracle, WideFormsNarrowToTheirDecomposition) {
    const auto wide = ReadWidthDecompositions(QStringLiteral("<wide>"));
    ASSERT_GE(wide.size(), 100u) << "UnicodeData.txt missing (package unicode-data)";
    for (const Decomposition& d : wide) {
        EXPECT_EQ(TCustomqvPrev::ToHankaku(Unit(d.code)), Unit(d.target)) << Hex(d.code);
        EXPECT_EQ(TCustomqvPrev::ToZenkaku(Unit(d.target)), Unit(d.code)) << Hex(d.target);
    }
}

// Here code is the half-width form and target the full-width one, the reverse of the test above,
// so the arguments swap places: U+30A2 narrows to U+FF71.
TEST(ZenHanOracle, NarrowFormsWidenToTheirDecomposition) {
    const auto narrow = ReadWidthDecompositions(QStringLiteral("<narrow>"));
    ASSERT_GE(narrow.size(), 120u) << "UnicodeData.txt missing (package unicode-data)";
    for (const Decomposition& d : narrow) {
        EXPECT_EQ(TCustomqvPrev::ToHankaku(Unit(d.target)), Unit(d.code)) << Hex(d.target);
        // The half-width sound marks stand alone; they widen to the spacing marks, not to the
        // combining ones their decomposition names.
        const char16_t wide = d.code == 0xFF9E ? 0x309B : d.code == 0xFF9F ? 0x309C : d.target;
        EXPECT_EQ(TCustomqvPrev::ToZenkaku(Unit(d.code)), Unit(wide)) << Hex(d.code);
    }
}

TEST(ZenHanOracle, VoicedKatakanaRoundTrip) {
    // Every full-width katakana whose base letter has a half-width form.
    int checked = 0;
    for (char16_t c = 0x30A0; c <= 0x30FF; ++c) {
        const QString d = QChar(c).decomposition();
        // Keeps letters that decompose into a base and a combining voiced or semi-voiced mark. ガ,
        // U+30AC, gives U+30AB and U+3099.
        if (d.size() != 2 || (d[1] != QChar(0x3099) && d[1] != QChar(0x309A))) continue;
        const QString base = TCustomqvPrev::ToHankaku(d.left(1));
        // An unchanged base has no half-width form, as with ヰ, so its voiced letter cannot be
        // split and is skipped.
        if (base == d.left(1)) continue;
        // The combining mark is replaced by its half-width counterpart, so ガ is expected as ｶ
        // followed by U+FF9E.
        const QString mark = d[1] == QChar(0x3099) ? U(u"\uFF9E") : U(u"\uFF9F");
        EXPECT_EQ(TCustomqvPrev::ToHankaku(Unit(c)), base + mark) << Hex(c);
        EXPECT_EQ(TCustomqvPrev::ToZenkaku(base + mark), Unit(c)) << Hex(c);
        ++checked;
    }
    // An exact count catches a filter that skips too much, which would otherwise pass with few
    // letters checked or none.
    EXPECT_EQ(checked, 28);  // 20 voiced, 5 semi-voiced, ヴ, ヷ, ヺ
}

}  // namespace
}  // namespace qv
