// Ruby, upright digits in a vertical column and strictly broken rows on a page that is
// recorded, drawn on demand, exported as EMF and printed to the built-in PDF printer.

#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "tests/integration/PrintFixture.h"
#include "tests/support/DrawFixture.h"

#include <QProcess>
#include <QTemporaryDir>

namespace qv::test {
namespace {

// Sends one fixed set of drawing calls down several routes to a page and checks that the text
// comes out the same. One test records the page and takes its text outputs as the reference; the
// picture drawn on demand must match them exactly, and the page saved to bytes and loaded again
// must still hold the texts. The other test prints the calls to the PDF printer and reads the file
// back with pdftotext. Both rest on this helper, so a change to its calls shifts the counts and
// indexes expected below.
void DrawComposition(TCustomqvPrev& prev) {
    prev.FontName(QStringLiteral("IPAMincho"));
    prev.FontHeight(-50);
    // Each entry pairs base text with its readings: one reading may span the whole base, as かんじ
    // does over 漢字, an empty list leaves the text plain, and the vertical 東京 below has one reading
    // per character.
    prev.TextRuby(200, 400, {{"漢字", {"かんじ"}}, {"を", {}}, {"読", {"よ"}}, {"む", {}}});
    prev.SetTateChuYoko(true);
    prev.TextRectJustTate(1500, 1600, 300, 800, QStringLiteral("東京都12番地"));
    prev.TextRuby(1800, 300, {{"東京", {"とう", "きょう"}}}, true);
    prev.SetLineBreakStrictness(lbStrict);
    TStringList list;
    list.Add(QStringLiteral("キャンセルの手続きは「マイページ」から行えます。"));
    prev.StringListOut(list, {foJustify}, 200, 600, 1000, 2000, 60, 2);
}

// The text outputs of a picture: what, where, in which face and height.
QStringList Outputs(const TMetafile& page) {
    QStringList out;
    // The arguments are filled in one after another, so the composition's texts must hold no
    // percent marks that a later call would replace.
    for (const drawtest::Drawn& d : drawtest::Page(page.Data()).Texts())
        out << QStringLiteral("%1 %2,%3 %4 %5")
                   .arg(d.text)
                   .arg(d.rec.a)
                   .arg(d.rec.b)
                   .arg(d.FaceName())
                   .arg(d.font.lfHeight);
    return out;
}

TEST_F(PrintJob, CompositionIsTheSameRecordedOnDemandAndInEmf) {
    ProbePrev recorded(nullptr);
    recorded.BeginDoc();
    DrawComposition(recorded);
    recorded.EndDoc();
    const TMetafile& page = *StateOf(recorded).MetaImageList.at(0);
    const QStringList outputs = Outputs(page);
    // Stops here on a wrong count, because the fixed indexes below would then read other outputs.
    // The horizontal ruby takes 0 to 6, and 東京都 takes 7 to 9, which puts the digits at 10.
    ASSERT_EQ(outputs.size(), 2 + 1 + 1 + 1 + 1 + 1 + 4 + 1 + 2 + 2 + 2 + 3);
    EXPECT_TRUE(outputs[0].startsWith(QStringLiteral("漢 200,400 IPAMincho -50")));
    EXPECT_TRUE(outputs[2].startsWith(QStringLiteral("かんじ ")));
    EXPECT_TRUE(outputs[10].startsWith(QStringLiteral("12 1526,568 IPAMincho -50")))
        << outputs.join("\n").toStdString();

    TqvPrev onDemand(nullptr);
    onDemand.SetPageCount(1);
    onDemand.SetProcName([&] { DrawComposition(onDemand); });
    EXPECT_EQ(Outputs(*onDemand.GetMetaImage(1)), outputs);

    TMetafile emf;
    emf.LoadFromBytes(page.SaveToBytes());
    // EMF comes back as placed text, in the order it was drawn.
    QStringList texts;
    // The placed texts share one UTF-16 buffer; each gives its offset and length in it, and the
    // reference is good only while emf lives.
    const MetafileData& data = *emf.Data();
    for (const PlacedText& placed : data.placedTexts)
        texts << QString::fromUtf16(data.text.data() + placed.textOffset, placed.length);
    EXPECT_EQ(texts.mid(0, 7), (QStringList{"漢", "字", "かんじ", "を", "読", "よ", "む"}));
    EXPECT_TRUE(texts.contains(QStringLiteral("12")));
}

TEST_F(PrintJob, CompositionPrintsWithBaseTextBeforeRuby) {
    PrintingSystem::SetActiveBackends({PrinterBackendKind::PdfPrinter});
    QTemporaryDir dir;
    PrintingSystem::SetPdfOutputPath(dir.filePath(QStringLiteral("composition.pdf")));
    TqvPrev prev(nullptr);
    prev.BeginDoc();
    DrawComposition(prev);
    prev.EndDoc();
    prev.Print();
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-raw"), PrintingSystem::LastPdfPrinterFile(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype base = text.indexOf(QStringLiteral("漢字"));
    ASSERT_GE(base, 0) << text.toStdString();
    // With -raw the text keeps its order in the page content, so positions show which was drawn
    // first. A missing reading gives -1 and fails here too.
    EXPECT_GT(text.indexOf(QStringLiteral("かんじ")), base) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("12"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("キャンセルの"))) << text.toStdString();
}

}  // namespace
}  // namespace qv::test
