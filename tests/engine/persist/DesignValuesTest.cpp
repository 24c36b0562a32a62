// The engine's stored design values and printer data: what is written, the loading order, and
// streams that cannot be taken over.
#include "engine/qvPrev_p.h"
#include "tests/support/PersistFixture.h"

#include "platform/core/Streams.h"
#include "platform/graphics/images/Icon.h"
#include "printer/qvSetPrinter.h"
#include "tests/support/DescribedPrinters.h"

#include <QImage>

#include <vector>

namespace qv::test {
namespace {

// Reads and writes whole engines as text to pin down the stored design values, the printer data
// block and the window icon. A test either writes an engine with ComponentToText and reads the
// result into a fresh one, or wraps hand-made property lines in EngineText and loads them with
// ComponentFromText. StateOf then opens the private fields, among them FTempSetPrinter, the
// internal printer settings that a PrinterData block is read into. The Title line that EngineText
// puts after the body shows whether reading went on behind a value that was not taken.
QString EngineText(const QString& body) {
    return QStringLiteral("object qvPrev1: TqvPrev\n%1  Title = 'after'\nend\n").arg(body);
}

// The text form holds binary properties as hex digits between braces; this supplies the digits.
QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

// The thirteen design values in stream order, as text.
QStringList DesignValues(ProbePrev& e) {
    // Three texts come first and ten integers follow, in the order of a DesignPaperValue list, so
    // an index into the result means the same entry in the stream.
    QStringList values{StateOf(e).FPrinterName, StateOf(e).FPaperName, StateOf(e).FBinName};
    for (const int32_t v :
         {e.PaperWidth(), e.PaperHeight(), StateOf(e).FXResolution, StateOf(e).FYResolution,
          StateOf(e).FOrientation, e.LeftOffset(), e.RightOffset(), e.TopOffset(), e.BottomOffset(),
          StateOf(e).FPaperNumber})
        values << QString::number(v);
    return values;
}

// Entry eight comes after three names, two paper sizes and two resolutions. Component and field
// contradict each other, so the stored number tells which of them was written: landscape over a
// field of 0 stores 1, portrait over a field of 1 stores 0.
TEST_F(PersistTest, EntryEightFollowsTheComponentsOrientation) {
    const struct {
        TPrinterOrientation Component;
        int32_t Field;
        int32_t Stored;
    } cases[] = {{poLandscape, 0, 1}, {poPortrait, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        ProbePrev engine(nullptr);
        engine.SetName(QStringLiteral("qvPrev1"));
        engine.qvSetPrinter()->SetOrientation(c.Component);
        // Set after the component, so that nothing SetOrientation may do to the field can remove
        // the contradiction.
        StateOf(engine).FOrientation = c.Field;
        const QString text = ComponentToText(engine);
        // The two resolutions in front tie the match to entry eight; a lone 0 or 1 could be found
        // elsewhere in the text.
        EXPECT_TRUE(text.contains(QStringLiteral(", 720, 720, %1, ").arg(c.Stored)))
            << text.toStdString();

        ProbePrev back(nullptr);
        ComponentFromText(text, back);
        EXPECT_EQ(StateOf(back).FOrientation, c.Stored);
    }
}

// Two printer components are in play. The design values take their names from the linked one,
// while the PrinterData block holds the internal one, which still has kPm3300.
TEST_F(PersistTest, ALinkedComponentNamesTheDesignButTheInternalOneIsStored) {
    ProbePrev engine(nullptr);
    engine.SetName(QStringLiteral("qvPrev1"));
    TqvSetPrinter linked(nullptr);
    linked.SetName(QStringLiteral("Setter1"));
    linked.SetPrinterName(kVp880);
    engine.SetqvSetPrinter(&linked);
    ASSERT_EQ(StateOf(engine).FTempSetPrinter->PrinterName(), kPm3300);
    const QString text = ComponentToText(engine);
    EXPECT_EQ(StateOf(engine).FPrinterName, kVp880);
    EXPECT_EQ(StateOf(engine).FPaperName, QStringLiteral("A4"));
    EXPECT_EQ(StateOf(engine).FBinName, QStringLiteral("Tractor"));
    EXPECT_TRUE(
        text.contains(QStringLiteral("DesignPaperValue = ('EPSON VP-880', 'A4', 'Tractor'")))
        << text.toStdString();
    // PrinterData is itself a stored component, so its text form begins with an object line of its
    // own.
    const QString nested = NestedPrinterDataText(text);
    EXPECT_TRUE(
        nested.startsWith(QStringLiteral("object Default: TqvSetPrinter\n"
                                         "  PrinterName = 'EPSON PM-3300C'\n")))
        << nested.toStdString();
}

// The stored width 1000 stays until the paper is updated, which replaces it with 2099. In the
// second case the reference stands before the design values and the width is still 2099, so the
// update has the last word, not the order of the lines.
TEST_F(PersistTest, DesignValuesHoldUntilThePaperIsUpdated) {
    // Only assigning the stored printer-settings reference updates the paper while loading.
    const QString design = QStringLiteral(
        "  DesignPaperValue = ('P', 'Paper', 'Bin', 1000, 1500, 100, 100, 0, 1, 999, 2, 1498, "
        "9)\n");
    const struct {
        const char* What;
        QString Body;
        int32_t Width;
    } cases[] = {
        {"no reference", design, 1000},
        {"reference", QStringLiteral("  qvSetPrinter = qvPrev1.Default\n") + design, 2099},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ProbePrev engine(nullptr);
        ComponentFromText(EngineText(c.Body), engine);
        EXPECT_EQ(engine.PaperWidth(), c.Width);
        EXPECT_EQ(StateOf(engine).FPaperName, QStringLiteral("Paper"));
        engine.UpdatePaperInfo();
        EXPECT_EQ(engine.PaperWidth(), 2099);
        EXPECT_EQ(engine.RightOffset(), 2070);
    }
}

// Values are taken from the front until one does not fit, and the entries from there on keep what
// the engine had. With 'x' as the height, the three names and the width 1000 are taken, which
// makes 4, and the valid numbers behind 'x' are ignored.
TEST_F(PersistTest, DesignValuesOfAnotherShapeKeepWhatWasRead) {
    test::UseDescribedPrinters({});
    // The resolutions 100 and 101 differ so that exchanging them would show.
    const QStringList stored{QStringLiteral("P"),
                             QStringLiteral("Paper"),
                             QStringLiteral("Bin"),
                             "1000",
                             "1500",
                             "100",
                             "101",
                             "1",
                             "1",
                             "999",
                             "2",
                             "1498",
                             "9"};
    const struct {
        const char* What;
        QString Value;
        // How many leading entries reach the engine. 4294967296 is one more than 32 unsigned bits
        // can hold, so that case stops after five.
        int Taken;
    } cases[] = {
        {"complete", "('P', 'Paper', 'Bin', 1000, 1500, 100, 101, 1, 1, 999, 2, 1498, 9)", 13},
        {"one more", "('P', 'Paper', 'Bin', 1000, 1500, 100, 101, 1, 1, 999, 2, 1498, 9, 5)", 13},
        {"text for an integer", "('P', 'Paper', 'Bin', 1000, 'x', 100, 101, 1, 1, 999, 2)", 4},
        {"beyond 32 bits", "('P', 'Paper', 'Bin', 1000, 1500, 4294967296, 101)", 5},
        {"short", "('P', 'Paper', 'Bin')", 3},
        {"integer for a text", "(1000, 'Paper')", 0},
        {"not a list", "5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ProbePrev engine(nullptr);
        const QStringList before = DesignValues(engine);
        ComponentFromText(EngineText(QStringLiteral("  DesignPaperValue = %1\n").arg(c.Value)),
                          engine);
        // With Taken at 3 this is the three stored names followed by ten values from before the
        // load; with 13 the second part is empty.
        const QStringList expected = stored.mid(0, c.Taken) + before.mid(c.Taken);
        EXPECT_EQ(DesignValues(engine), expected);
        EXPECT_EQ(engine.Title(), QStringLiteral("after"));
    }
}

// Empty data, bytes that are no stream and a stream of the wrong class are passed over without an
// exception, and the internal component keeps its settings.
TEST_F(PersistTest, PrinterDataThatCannotBeTakenLeavesTheInternalComponent) {
    ProbePrev other(nullptr);
    const struct {
        const char* What;
        QString Hex;
    } cases[] = {
        {"empty", QString()},
        {"not a stream", QStringLiteral("0102030405")},
        {"another class", Hex([&] {
             // The lambda runs on the spot and yields a real component stream, so this case turns
             // on the class and not on a damaged format.
             TMemoryStream s;
             WriteComponent(s, other);
             return s.Bytes();
         }())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ProbePrev engine(nullptr);
        TqvSetPrinter& inner = *StateOf(engine).FTempSetPrinter;
        inner.SetPrinterName(kVp880);
        const QString before = ComponentToText(inner);
        // Giving a second component kPm3300 moves the selection away from kVp880. If the block
        // made the internal component select its printer again, SelectedPrinter would show it.
        TqvSetPrinter elsewhere(nullptr);
        elsewhere.SetPrinterName(kPm3300);
        ComponentFromText(EngineText(QStringLiteral("  PrinterData = {%1}\n").arg(c.Hex)), engine);
        EXPECT_EQ(ComponentToText(inner), before);
        EXPECT_EQ(SelectedPrinter(), kPm3300);  // nothing was loaded, nothing selected
        EXPECT_EQ(engine.Title(), QStringLiteral("after"));
    }
}

// The stream carries the name Other, yet the component has to stay Default, the name by which the
// reference qvPrev1.Default finds it. The printer name from the stream is taken over all the same.
TEST_F(PersistTest, StoredPrinterDataKeepsTheInternalComponentsName) {
    TqvSetPrinter renamed(nullptr);
    renamed.SetName(QStringLiteral("Other"));
    renamed.SetPrinterName(kVp880);
    TMemoryStream stream;
    WriteComponent(stream, renamed);
    ProbePrev engine(nullptr);
    ComponentFromText(EngineText(QStringLiteral("  qvSetPrinter = qvPrev1.Default\n"
                                                "  PrinterData = {%1}\n")
                                     .arg(Hex(stream.Bytes()))),
                      engine);
    EXPECT_EQ(StateOf(engine).FTempSetPrinter->Name(), QStringLiteral("Default"));
    EXPECT_EQ(StateOf(engine).FTempSetPrinter->PrinterName(), kVp880);
    EXPECT_EQ(engine.qvSetPrinter(), StateOf(engine).FTempSetPrinter);
}

// A name is stored as one length byte and its characters, so it can have at most 255 of them.
// Default becomes the byte 7 and seven letters.
QByteArray Ident(const char* name) {
    const QByteArray b(name);
    return char(b.size()) + b;
}

// Printer settings that own an engine whose printer data holds printer settings that own an
// engine... `levels` deep, written from the outside in.
QByteArray NestedSettings(int levels) {
    // Each level: settings header, engine header, [PrinterData block], engine end, settings end.
    const QByteArray head = "QVC1" + Ident("TqvSetPrinter") + Ident("Default") +
                            QByteArray(1, '\0') + Ident("TqvPrev") + Ident("qvPrev1");
    // The block starts with the property name and this one byte; the loop below adds a four-byte
    // length, and the inner stream follows.
    const QByteArray data = Ident("PrinterData") + QByteArray(1, '\x0b');
    const QByteArray tail(3, '\0');
    // sizes[i] is the length of a stream with i + 1 levels. Head and tail take 43 and 3 bytes, so
    // the first entry is 46; each further level adds 63, which gives 109 and then 172 for three
    // levels.
    std::vector<uint32_t> sizes{static_cast<uint32_t>(head.size() + tail.size())};
    for (int i = 1; i < levels; ++i)
        sizes.push_back(static_cast<uint32_t>(head.size() + data.size() + 4 + tail.size()) +
                        sizes.back());
    QByteArray stream;
    stream.reserve(sizes.back());
    // A block's length stands before its content, which is why the sizes are worked out first. The
    // stream can then simply be appended to, even for 3000 levels and nearly 189,000 bytes. Entry
    // i - 1 is the length of the stream inside the block being opened.
    for (int i = levels - 1; i > 0; --i) {
        stream += head + data;
        stream.append(reinterpret_cast<const char*>(&sizes[static_cast<size_t>(i - 1)]), 4);
    }
    // The innermost level has no printer data. This header is written in any case and needs a tail
    // to close it, so levels must be at least 1.
    stream += head;
    for (int i = 0; i < levels; ++i) stream += tail;
    return stream;
}

// Settings read from PrinterData could own an engine whose own PrinterData starts the next read
// inside the first, here 3000 reads deep. The internal settings must therefore end up owning no
// engine, while the outer engine reads on to its title.
TEST_F(PersistTest, PrinterDataInsidePrinterDataIsNotFollowed) {
    {
        // The hand-made stream is well formed: settings read from it own one engine.
        TqvSetPrinter holder(nullptr);
        TMemoryStream shallow(NestedSettings(3));
        ReadComponent(shallow, holder);
        ASSERT_EQ(holder.ComponentCount(), 1);
    }
    ProbePrev engine(nullptr);
    ComponentFromText(
        EngineText(QStringLiteral("  PrinterData = {%1}\n").arg(Hex(NestedSettings(3000)))),
        engine);
    EXPECT_EQ(StateOf(engine).FTempSetPrinter->ComponentCount(), 0);
    EXPECT_EQ(StateOf(engine).FTempSetPrinter->Name(), QStringLiteral("Default"));
    EXPECT_EQ(engine.Title(), QStringLiteral("after"));
}

TEST_F(PersistTest, TheWindowIconIsStoredWithTheSettings) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 255, 255));
    // One red pixel off the diagonal of a blue square makes exchanged axes, a flipped picture or
    // exchanged colour channels visible.
    image.setPixel(3, 5, qRgba(255, 0, 0, 255));
    TIcon icon;
    icon.SetImage(image);
    ProbePrev engine(nullptr);
    engine.SetName(QStringLiteral("qvPrev1"));
    engine.SetFormIcon(&icon);
    const QString text = ComponentToText(engine);
    EXPECT_TRUE(text.contains(QStringLiteral("FormIcon.Data = {"))) << text.toStdString();

    ProbePrev back(nullptr);
    ComponentFromText(text, back);
    // Comparing two QImage objects takes their pixel formats into account, so the icon read back
    // is first brought to the format of the original.
    EXPECT_EQ(back.FormIcon()->Image().convertToFormat(QImage::Format_ARGB32), image);

    // Without an icon nothing is written; a block that is no icon is refused and the icon
    // read before stays.
    engine.SetFormIcon(nullptr);
    EXPECT_FALSE(ComponentToText(engine).contains(QStringLiteral("FormIcon.Data")));
    EXPECT_THROW(
        ComponentFromText(EngineText(QStringLiteral("  FormIcon.Data = {0000010001}\n")), back),
        EReadError);
    EXPECT_EQ(back.FormIcon()->Width(), 16);
}

}  // namespace
}  // namespace qv::test
