// The settings of Japanese composition are stored with the engine, and only when they differ
// from the defaults (everything off).

#include "tests/support/PersistFixture.h"

namespace qv::test {
namespace {

TEST_F(PersistTest, CompositionSettingsAreStoredOnlyWhenSet) {
    ProbePrev engine(nullptr);
    engine.SetName(QStringLiteral("qvPrev1"));
    EXPECT_EQ(engine.LineBreakStrictness(), lbKinsokuTables);
    EXPECT_FALSE(engine.HangingPunctuation());
    EXPECT_FALSE(engine.TateChuYoko());
    EXPECT_FALSE(engine.TateChuYokoLatin());
    EXPECT_EQ(engine.RubySizePercent(), 50);
    const QString defaults = ComponentToText(engine);
    for (const char* name : {"LineBreakStrictness", "HangingPunctuation", "TateChuYoko",
                             "TateChuYokoLatin", "RubySizePercent"})
        EXPECT_FALSE(defaults.contains(QString::fromLatin1(name))) << name;

    engine.SetLineBreakStrictness(lbStrict);
    engine.SetHangingPunctuation(true);
    engine.SetTateChuYoko(true);
    engine.SetTateChuYokoLatin(true);
    engine.SetRubySizePercent(40);
    const QString text = ComponentToText(engine);
    for (const char* line :
         {"  LineBreakStrictness = lbStrict\n", "  HangingPunctuation = True\n",
          "  TateChuYoko = True\n", "  TateChuYokoLatin = True\n", "  RubySizePercent = 40\n"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << text.toStdString();

    ProbePrev back(nullptr);
    ComponentFromText(text, back);
    EXPECT_EQ(back.LineBreakStrictness(), lbStrict);
    EXPECT_TRUE(back.HangingPunctuation());
    EXPECT_TRUE(back.TateChuYoko());
    EXPECT_TRUE(back.TateChuYokoLatin());
    EXPECT_EQ(back.RubySizePercent(), 40);
    // A level the engine does not know is refused and the one read before stays.
    EXPECT_THROW(ComponentFromText(QStringLiteral("object qvPrev1: TqvPrev\n"
                                                  "  LineBreakStrictness = lbSloppy\nend\n"),
                                   back),
                 EReadError);
    EXPECT_EQ(back.LineBreakStrictness(), lbStrict);
}

}  // namespace
}  // namespace qv::test
