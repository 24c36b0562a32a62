// The engine's design values: written for the printer in use and read back on loading.

#include "engine/qvPrev_p.h"
#include "platform/core/Filer.h"
#include "printer/qvSetPrinter.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/EngineFixture.h"

namespace qv::test {
namespace {

using DesignTest = EngineTest;

// The values stand in the order in which they are stored: printer, paper and bin names, width,
// height, two resolutions, orientation, the left, right, top and bottom offsets, and the paper
// number. Reading depends on position, so a value must not be moved.
const QString kSampleValue = QStringLiteral(
    "DesignPaperValue = ('EPSON PM-3300C', 'A4 210 x 297 mm', 'ｵｰﾄｼｰﾄﾌｨｰﾀﾞ', 2099, 2969, 720, "
    "720, 0, 30, 2070, 30, 2830, 9)");

// Wraps property lines into the text form of one engine object. A body with several properties has
// to bring its own line breaks and indentation.
QString EngineText(const QString& body) {
    return QStringLiteral("object qvPrev1: TqvPrev\n  %1\nend\n").arg(body);
}

TEST_F(DesignTest, WritesTheDesignValuesOfThePrinterInUse) {
    RegisterqvPrevClasses();
    ProbePrev prev(nullptr);
    prev.SetName(QStringLiteral("qvPrev1"));
    prev.qvSetPrinter()->SetOrientation(poLandscape);
    // Changing the printer component's orientation does not by itself refresh the values compared
    // below; this call takes the new paper geometry over into the engine.
    prev.UpdatePaperInfo();
    const QString text = ComponentToText(prev);
    const QString bin = prev.qvSetPrinter()->BinName();
    const QString expected =
        QStringLiteral(
            "DesignPaperValue = ('QV Laser A4 720', '%1', '%2', %3, %4, 720, 720, 1, "
            "%5, %6, %7, %8, 9)")
            .arg(prev.qvSetPrinter()->PaperName(), bin)
            .arg(prev.PaperWidth())
            .arg(prev.PaperHeight())
            .arg(prev.LeftOffset())
            .arg(prev.RightOffset())
            .arg(prev.TopOffset())
            .arg(prev.BottomOffset());
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    EXPECT_EQ(StateOf(prev).FPaperNumber, 9);
    EXPECT_EQ(StateOf(prev).FBinName, bin);
    // The whole internal component follows as a nested stream, after the design values.
    const qsizetype data = text.indexOf(QStringLiteral("PrinterData = {"));
    // A missing PrinterData gives -1, which also fails this comparison.
    EXPECT_GT(data, text.indexOf(QStringLiteral("DesignPaperValue")));

    ProbePrev back(nullptr);
    ComponentFromText(text, back);
    // Orientation 1 is the landscape set above, so the value comes from the text and not from a
    // fresh component.
    EXPECT_EQ(StateOf(back).FOrientation, 1);
    EXPECT_EQ(StateOf(back).FPaperNumber, 9);
}

TEST_F(DesignTest, WithoutPrintersTheStoredGeometryStays) {
    // With no printer to ask, the numbers read from the text cannot be replaced by a real
    // printer's geometry.
    test::UseDescribedPrinters({});
    ProbePrev prev(nullptr);
    ComponentFromText(EngineText(kSampleValue), prev);
    EXPECT_EQ(prev.PaperWidth(), 2099);
    EXPECT_EQ(prev.PaperHeight(), 2969);
    EXPECT_EQ(prev.LeftOffset(), 30);
    EXPECT_EQ(prev.RightOffset(), 2070);
    EXPECT_EQ(prev.TopOffset(), 30);
    EXPECT_EQ(prev.BottomOffset(), 2830);
    EXPECT_EQ(StateOf(prev).FXResolution, 720);
    EXPECT_EQ(StateOf(prev).FPaperName, QStringLiteral("A4 210 x 297 mm"));
    EXPECT_EQ(StateOf(prev).FBinName, QStringLiteral("ｵｰﾄｼｰﾄﾌｨｰﾀﾞ"));
    // Recording keeps them, too.
    prev.BeginDoc();
    prev.EndDoc();
    EXPECT_EQ(prev.PaperWidth(), 2099);
    EXPECT_EQ(prev.ViewWidth(), 2099);
}

TEST_F(DesignTest, AValueOfAnotherKindStopsTakingOverButNotTheStream) {
    test::UseDescribedPrinters({});
    ProbePrev prev(nullptr);
    // Values are taken over from left to right. The names and the width 1000 are accepted, then
    // 'oops' stands where the height belongs and ends the transfer, so the 720 after it is
    // dropped. The Title line shows that the reader still finds the end of the list.
    ComponentFromText(EngineText(QStringLiteral("DesignPaperValue = ('P', 'Paper', 'Bin', 1000, "
                                                "'oops', 720, 720)\n  Title = 'after'")),
                      prev);
    EXPECT_EQ(StateOf(prev).FPaperName, QStringLiteral("Paper"));
    EXPECT_EQ(prev.PaperWidth(), 1000);
    EXPECT_NE(StateOf(prev).FXResolution, 720) << "nothing after the mismatch is taken over";
    EXPECT_EQ(prev.Title(), QStringLiteral("after"));

    ProbePrev scalar(nullptr);
    // A single number in place of the list has to be skipped in the same way, leaving the next
    // property readable.
    ComponentFromText(EngineText(QStringLiteral("DesignPaperValue = 5\n  Title = 'next'")), scalar);
    EXPECT_EQ(scalar.Title(), QStringLiteral("next"));
}

TEST_F(DesignTest, PrinterDataRefillsTheInternalComponent) {
    RegisterqvPrevClasses();
    ProbePrev source(nullptr);
    source.SetName(QStringLiteral("qvPrev1"));
    source.qvSetPrinter()->SetPrinterName(SamplePrinters::DotMatrix().Name);
    TqvSetPrinter linked(nullptr);
    source.SetqvSetPrinter(&linked);  // still the internal one is stored
    const QString text = ComponentToText(source);

    ProbePrev target(nullptr);
    ComponentFromText(text, target);
    // The check looks at the internal component itself, since the linked one never had its printer
    // changed.
    EXPECT_EQ(StateOf(target).FTempSetPrinter->PrinterName(), SamplePrinters::DotMatrix().Name);
    EXPECT_EQ(StateOf(target).FTempSetPrinter->Name(), QStringLiteral("Default"));

    // An empty block is skipped; a broken one is ignored.
    for (const char* block : {"{}", "{0102030405}"}) {
        ProbePrev other(nullptr);
        // Noted before loading, because the name to be kept is whatever printer a new component
        // starts with.
        const QString before = StateOf(other).FTempSetPrinter->PrinterName();
        ComponentFromText(
            EngineText(
                QStringLiteral("PrinterData = %1\n  Title = 'ok'").arg(QLatin1String(block))),
            other);
        EXPECT_EQ(StateOf(other).FTempSetPrinter->PrinterName(), before);
        // The title follows the block in the text, so it arrives only if the reader got past the
        // bad data.
        EXPECT_EQ(other.Title(), QStringLiteral("ok"));
    }
}

TEST_F(DesignTest, LoadingTakesTheSnapshot) {
    ProbePrev prev(nullptr);
    ComponentFromText(EngineText(QStringLiteral("Title = 'x'")), prev);
    // The check for a non-empty snapshot comes first; two empty strings would also compare equal.
    EXPECT_FALSE(StateOf(prev).FSavePrinterNameStr.isEmpty());
    EXPECT_EQ(StateOf(prev).FSavePrinterNameStr, prev.SavePrinterSettings());
}

}  // namespace
}  // namespace qv::test
