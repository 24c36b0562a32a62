// Ruby: where readings and base characters go (centred, overhanging onto kana, spreading the
// base), horizontal and vertical, and readings that match no base.

#include "engine/RubyLayout_p.h"
#include "tests/support/DrawFixture.h"

namespace qv::drawtest {
namespace {

using rubylayout::Group;
using rubylayout::Placed;

TEST(RubyLayoutTest, LongReadingsOverhangOntoKanaThenSpreadTheBase) {
    const Group kana{{100}, 0, false, true, true};
    const Group kanji{{100}, 0, false, false, false};
    struct Case {
        const char* name;
        std::vector<Group> groups;
        size_t look;  // the group with ruby
        std::vector<int32_t> baseStarts;
        int32_t rubyStart;
        int32_t next;  // where the group after it starts (-1: none)
    };
    const Case cases[] = {
        {"short reading centred", {{{100, 100}, 150, true}}, 0, {0, 100}, 25, -1},
        {"kana on both sides", {kana, {{100}, 200, true}, kana}, 1, {100}, 50, 200},
        {"kanji on both sides", {kanji, {{100}, 200, true}, kanji}, 1, {150}, 100, 300},
        {"at most one ruby character", {kana, {{100}, 250, true}, kana}, 1, {125}, 50, 250},
        {"kana on one side", {kana, {{100}, 200, true}, kanji}, 1, {125}, 50, 250},
        {"1:2:1 over two characters", {{{100, 100}, 300, true}}, 0, {25, 175}, 0, -1},
        {"ruby next door is no kana",
         {{{100}, 100, true, true, true}, {{100}, 200, true}},
         1,
         {150},
         100,
         -1},
    };
    for (const Case& c : cases) {
        const std::vector<Placed> placed = rubylayout::Place(c.groups, 50);
        ASSERT_EQ(placed.size(), c.groups.size()) << c.name;
        EXPECT_EQ(placed[c.look].baseStarts, c.baseStarts) << c.name;
        EXPECT_EQ(placed[c.look].rubyStart, c.rubyStart) << c.name;
        if (c.next >= 0) {
            EXPECT_EQ(placed[c.look + 1].baseStarts.front(), c.next) << c.name;
        }
    }
}

class DrawRuby : public DrawTest {
  protected:
    // The cell height of ruby in IPAGothic at this height (half of -100 by default).
    int32_t RubyHeight(int32_t height = -50) {
        prev().FontHeight(height);
        const int32_t h = canvas().TextExtent(QStringLiteral("あ")).cy;
        prev().FontHeight(-100);
        return h;
    }
};

struct Expected {
    QString text;
    POINT at;
    int32_t height;
    QString face;
};

void ExpectTexts(const std::vector<Drawn>& t, const std::vector<Expected>& expected) {
    ASSERT_EQ(t.size(), expected.size());
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].text, expected[i].text) << i;
        EXPECT_EQ((POINT{t[i].rec.a, t[i].rec.b}), expected[i].at) << t[i].text.toStdString();
        EXPECT_EQ(t[i].font.lfHeight, expected[i].height) << t[i].text.toStdString();
        EXPECT_EQ(t[i].FaceName(), expected[i].face) << t[i].text.toStdString();
        EXPECT_EQ(t[i].font.lfEscapement, expected[i].face.startsWith(u'@') ? 2700 : 0);
    }
}

// Group ruby over the whole base, centred at half the size, above the line or right of the
// column; base before ruby.
TEST_F(DrawRuby, GroupRubyIsCentredOverTheWholeBase) {
    UseGothic(-100);
    const int32_t h = RubyHeight();
    const std::vector<TRubySegment> line{{"漢字", {"かんじ"}}};
    prev().TextRuby(100, 500, line);
    prev().TextRuby(1000, 200, line, true);
    const Page page = Finish();
    const QString gothic = QStringLiteral("IPAGothic");
    const QString at = QStringLiteral("@IPAGothic");
    ExpectTexts(page.Texts(), {{"漢", {100, 500}, -100, gothic},
                               {"字", {200, 500}, -100, gothic},
                               {"かんじ", {125, 500 - h}, -50, gothic},
                               {"漢", {1000, 200}, -100, at},
                               {"字", {1000, 300}, -100, at},
                               {"かんじ", {1000 + h, 225}, -50, at}});
}

// Mono ruby, each reading over its own character: a reading longer than its character
// overhangs the kana after it; before a kanji it spreads the base instead.
TEST_F(DrawRuby, MonoRubyOverhangsOntoKanaAndSpreadsBeforeKanji) {
    UseGothic(-100);
    const int32_t h = RubyHeight();
    const int32_t h40 = RubyHeight(-40);
    prev().TextRuby(100, 500, {{"東京", {"とう", "きょう"}}, {"へ", {}}});
    prev().TextRuby(100, 900, {{"東京", {"とう", "きょう"}}, {"都", {}}});
    prev().SetRubySizePercent(40);
    prev().TextRuby(1000, 200, {{"東", {"ひがし"}}}, true);
    const Page page = Finish();
    const QString gothic = QStringLiteral("IPAGothic");
    ExpectTexts(page.Texts(), {{"東", {100, 500}, -100, gothic},
                               {"とう", {100, 500 - h}, -50, gothic},
                               {"京", {200, 500}, -100, gothic},
                               {"きょう", {200, 500 - h}, -50, gothic},
                               {"へ", {300, 500}, -100, gothic},
                               {"東", {100, 900}, -100, gothic},
                               {"とう", {100, 900 - h}, -50, gothic},
                               {"京", {225, 900}, -100, gothic},
                               {"きょう", {200, 900 - h}, -50, gothic},
                               {"都", {350, 900}, -100, gothic},
                               {"東", {1000, 210}, -100, "@IPAGothic"},
                               {"ひがし", {1000 + h40, 200}, -40, "@IPAGothic"}});
}

TEST_F(DrawRuby, ReadingsThatMatchNoBaseAreRefusedBeforeDrawing) {
    UseGothic(-100);
    EXPECT_THROW(prev().TextRuby(100, 500, {{"日", {"に"}}, {"漢字", {"か", "ん", "じ"}}}),
                 ERubyError);
    prev().TextRuby(100, 500, {{"", {}}, {"字", {""}}});  // nothing to read: plain text
    for (int32_t size : {0, -50, 201}) EXPECT_THROW(prev().SetRubySizePercent(size), ERubyError);
    EXPECT_EQ(prev().RubySizePercent(), 50);
    const Page page = Finish();
    const std::vector<Drawn> t = page.Texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, QStringLiteral("字"));
}

}  // namespace
}  // namespace qv::drawtest
