// The stored sample engines: read without printers, on the system they were made on, and
// written again.
#include "engine/qvPrev_p.h"
#include "tests/support/PersistFixture.h"

#include "platform/core/Streams.h"
#include "printer/qvSetPrinter.h"
#include "tests/support/DescribedPrinters.h"

#include <QTemporaryDir>

namespace qv::test {
namespace {

// Takes two stored engines through three situations: a system without printers, the printers they
// were made on, and a later run. Each test loads a sample's text with ComponentFromText and
// compares the engine's geometry, its internal printer settings or the driver block with the
// sample. With printers present the block also has to arrive at the selected printer, which
// LiveBlock shows. Tests that play the next run call UseDescribedPrinters again before they read
// back what was written.
const SampleStream* const kSamples[] = {&kPmSample, &kVpSample};

// A block shorter than the public structure gives an empty name instead of a read past its end.
// The name itself is read up to its terminating zero.
QString DeviceName(const QByteArray& block) {
    if (block.size() < static_cast<qsizetype>(sizeof(DEVMODEW))) return {};
    return QString::fromUtf16(PublicPart(block).dmDeviceName);
}

TEST_F(PersistTest, WithoutPrintersTheSamplesKeepTheirDesignValues) {
    test::UseDescribedPrinters({});
    for (const SampleStream* sample : kSamples) {
        SCOPED_TRACE(sample->File);
        const QString text = SampleText(*sample);
        ProbePrev engine(nullptr);
        ComponentFromText(text, engine);

        EXPECT_EQ(
            (std::vector<int32_t>{engine.PaperWidth(), engine.PaperHeight(), engine.LeftOffset(),
                                  engine.RightOffset(), engine.TopOffset(), engine.BottomOffset()}),
            sample->Geometry);
        EXPECT_EQ(StateOf(engine).FXResolution, sample->Resolution);
        EXPECT_EQ(StateOf(engine).FYResolution, sample->Resolution);
        EXPECT_EQ(StateOf(engine).FPrinterName, sample->Printer);
        EXPECT_EQ(StateOf(engine).FPaperName, sample->PaperName);
        EXPECT_EQ(StateOf(engine).FBinName, sample->BinName);
        EXPECT_EQ(StateOf(engine).FPaperNumber, DMPAPER_A4);
        EXPECT_EQ(StateOf(engine).FOrientation, 0);
        // For kPmSample this is the paper height 2969 less the bottom offset 2830.
        EXPECT_EQ(engine.BottomMargin(), 139);

        TqvSetPrinter& inner = *StateOf(engine).FTempSetPrinter;
        EXPECT_EQ(engine.qvSetPrinter(), &inner);
        EXPECT_EQ(inner.Name(), QStringLiteral("Default"));
        EXPECT_EQ(inner.DevDataSize(), sample->DevSize);
        EXPECT_EQ(inner.dsPrinterName(), sample->Printer);
        const QByteArray image = inner.DevData();
        // The size has to be right before the public part is looked at, so a mismatch ends the
        // test here.
        ASSERT_EQ(image.size(), sample->DevSize);
        EXPECT_EQ(DeviceName(image), sample->Printer);
        // DEVMODEW takes 220 bytes and dmDriverExtra counts the driver's private bytes behind it,
        // so the two together make up the whole block.
        EXPECT_EQ(PublicPart(image).dmDriverExtra, sample->DevSize - 220);

        // Nothing is selected, so the stored settings are written again as they were read;
        // only the printer name, which names no installed printer, is left out.
        QString expected = NestedPrinterDataText(text);
        // The two leading spaces are part of the match, so a longer property name that merely ends
        // in PrinterName is not removed.
        expected.remove(QStringLiteral("  PrinterName = '%1'\n").arg(sample->Printer));
        EXPECT_EQ(ComponentToText(inner), expected);

        // Written again on this system, the engine keeps the design values it was read with.
        const QString rewritten = ComponentToText(engine);
        // Cuts out the line without its line break. The text must contain the property, since the
        // result of the search is used unchecked.
        const auto designLine = [](const QString& t) {
            const qsizetype at = t.indexOf(QStringLiteral("  DesignPaperValue"));
            return t.mid(at, t.indexOf(u'\n', at) - at);
        };
        EXPECT_EQ(designLine(rewritten).toStdString(), designLine(text).toStdString());
    }
}

TEST_F(PersistTest, OnTheirPrintersTheSamplesRestoreTheWholeBlock) {
    for (const SampleStream* sample : kSamples) {
        SCOPED_TRACE(sample->File);
        const QString text = SampleText(*sample);
        // The expected block comes from the sample's own text and not from the component under
        // test.
        const QByteArray image =
            BinaryValue(NestedPrinterDataText(text), QStringLiteral("ADevData"));
        ASSERT_EQ(image.size(), sample->DevSize);

        ProbePrev engine(nullptr);
        // If the two were equal before loading, the same comparison afterwards would prove
        // nothing.
        ASSERT_NE(LiveBlock(), image);  // the driver's defaults differ from the stored block
        ComponentFromText(text, engine);
        TqvSetPrinter& inner = *StateOf(engine).FTempSetPrinter;
        EXPECT_EQ(SelectedPrinter(), sample->Printer);
        EXPECT_EQ(LiveBlock(), image);  // private bytes included
        EXPECT_EQ(inner.DevData(), image);
        EXPECT_EQ(inner.PrinterName(), sample->Printer);
        EXPECT_EQ(inner.Orientation(), poPortrait);
        EXPECT_EQ(inner.PaperNumber(), DMPAPER_A4);
        EXPECT_EQ(inner.BinNumber(), DMBIN_AUTO);
        EXPECT_EQ(inner.PaperName(), sample->PaperName);
        // The snapshot is taken once the printer data is in.
        EXPECT_EQ(StateOf(engine).FSavePrinterNameStr, ComponentToText(inner));
    }
}

// The smallest encodings of the written design values, as bytes.
QByteArray DesignPaperValueBytes() {
    // A text is the byte 7, a four-byte count and the UTF-16 units. The count is in units, not
    // bytes: A4 has the count 2 and four bytes of text, nine bytes in all.
    const auto text = [](const QString& s) {
        QByteArray b(1, '\x07');
        const auto units = static_cast<uint32_t>(s.size());
        b.append(reinterpret_cast<const char*>(&units), 4);
        b.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        return b;
    };
    // The low byte comes first: 2099 is 0x0833 and is written as 03 33 08.
    const auto int16 = [](int v) {
        return QByteArray("\x03", 1) + char(v & 0xFF) + char((v >> 8) & 0xFF);
    };
    // Holds -128 to 127, enough for 0, 30 and 9, while 720 needs the two-byte form.
    const auto int8 = [](int v) { return QByteArray("\x02", 1) + char(v); };
    // The byte 0x10 is the length of the sixteen-letter name. It stands in a literal of its own
    // because the D after it is a hex digit and would be read as part of the escape. The byte 1
    // opens the list and the zero at the end closes it; that zero is built by count, as a plain
    // literal would stop at it.
    return QByteArray(
               "\x10"
               "DesignPaperValue\x01") +
           text(kPm3300) + text(QStringLiteral("A4 210 x 297 mm")) +
           text(QStringLiteral("ｵｰﾄｼｰﾄﾌｨｰﾀﾞ")) + int16(2099) + int16(2969) + int16(720) +
           int16(720) + int8(0) + int8(30) + int16(2070) + int8(30) + int16(2830) + int8(9) +
           QByteArray(1, '\0');
}

TEST_F(PersistTest, WrittenOnItsPrinterTheSampleComesBackTheSame) {
    const QString text = SampleText(kPmSample);
    // Reaches up to the PrinterData property and so includes the line break, which makes the later
    // search cover the end of the list too.
    const QString designLine = text.mid(text.indexOf(QStringLiteral("  DesignPaperValue")),
                                        text.indexOf(QStringLiteral("  PrinterData")) -
                                            text.indexOf(QStringLiteral("  DesignPaperValue")));
    ProbePrev engine(nullptr);
    ComponentFromText(text, engine);
    // The run-time printer gives the very values the sample was designed with.
    EXPECT_EQ(
        (std::vector<int32_t>{engine.PaperWidth(), engine.PaperHeight(), engine.LeftOffset(),
                              engine.RightOffset(), engine.TopOffset(), engine.BottomOffset()}),
        kPmSample.Geometry);

    TMemoryStream written;
    WriteComponent(written, engine);
    // The binary form is checked as well as the text, because the text does not show which integer
    // size was chosen.
    EXPECT_TRUE(written.Bytes().contains(DesignPaperValueBytes()));
    const QString again = ComponentToText(engine);
    EXPECT_TRUE(again.contains(designLine)) << again.toStdString();

    // Next run: a fresh printer object, another component holds the other printer, and the
    // written engine is read back.
    test::UseDescribedPrinters({Vp880Printer(), Pm3300Printer()});
    TqvSetPrinter other(nullptr);
    // With the other printer selected first, finding kPm3300 afterwards shows that reading the
    // engine selected it.
    other.SetPrinterName(kVp880);
    ProbePrev next(nullptr);
    ComponentFromText(again, next);
    EXPECT_EQ(SelectedPrinter(), kPm3300);
    // Compared with the block in the original sample, so a byte changed on either pass through the
    // stream would be noticed.
    EXPECT_EQ(LiveBlock(), BinaryValue(NestedPrinterDataText(text), QStringLiteral("ADevData")));
    EXPECT_EQ(StateOf(next).FPaperName, kPmSample.PaperName);
    EXPECT_EQ(StateOf(next).FBinName, kPmSample.BinName);
}

// Only the internal printer settings go into the file, not the engine. A component that belongs to
// no engine then loads them and has to select the printer and restore its block.
TEST_F(PersistTest, ASettingsFileRestoresTheSampleOnTheNextRun) {
    const QString text = SampleText(kVpSample);
    const QByteArray image = BinaryValue(NestedPrinterDataText(text), QStringLiteral("ADevData"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vp880.qvp"));
    {
        // The engine lives in this inner scope, so it is gone before the printers are described
        // anew.
        ProbePrev engine(nullptr);
        ComponentFromText(text, engine);
        ASSERT_TRUE(StateOf(engine).FTempSetPrinter->SaveToFile(path));
    }
    test::UseDescribedPrinters({Vp880Printer(), Pm3300Printer()});
    TqvSetPrinter loaded(nullptr);
    ASSERT_TRUE(loaded.LoadFromFile(path));
    // The name comes from the file here, whereas an engine's internal component keeps its own name
    // whatever the stream says.
    EXPECT_EQ(loaded.Name(), QStringLiteral("Default"));
    EXPECT_EQ(loaded.PrinterName(), kVp880);
    EXPECT_EQ(SelectedPrinter(), kVp880);
    EXPECT_EQ(LiveBlock(), image);
}

}  // namespace
}  // namespace qv::test
