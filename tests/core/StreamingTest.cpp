// Component streaming: what is written, both stream forms and their conversions.

#include "platform/core/Application.h"
#include "platform/core/Filer.h"

#include "tests/core/TestComponents.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace qv::test;

// Builds small component trees, streams them to the binary and text forms and back, and compares
// bytes, text, restored values and the order of Loaded calls. The fixture empties the shared
// Loaded log before each test, because that static list would otherwise carry names over from
// earlier tests. MakeForm supplies one fully populated tree that several tests write, convert or
// read back. Other tests start from hand-written text, which they turn into binary with
// TextToBinary before handing it to ReadComponent or ReadNewComponent.
class StreamingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This runs again for each test in the same process, so registering a class that is
        // already registered has to be harmless.
        RegisterTestClasses();
        LoadedLog().clear();
    }

    // A window-like root holding an engine-like component with every value kind set.
    static std::unique_ptr<TTestForm> MakeForm() {
        auto form = std::make_unique<TTestForm>(nullptr);
        form->SetName("Form1");
        // The form given as owner takes charge of these raw pointers, so releasing the returned
        // form releases the whole tree.
        auto* outer = new TOuter(form.get());
        outer->SetName("qvPrev1");
        outer->SetCount(-300);
        outer->SetBig(int64_t{1} << 40);
        outer->SetShade(false);
        outer->SetDrawType(dtCont);
        outer->SetOptions({boPrintBtn, boCloseBtn});
        outer->SetTitle(QStringLiteral("It's 日本語\r\nend"));
        outer->SetRatio(-0.1);
        outer->SetColor(clRed);
        outer->SetPrinter(outer->Default());
        // An event is stored by handler name and only when the root knows that name, so without
        // this registration OnChange would be missing from the stream.
        form->RegisterHandler<TNotifyEvent::Signature>("FormChange", [](TComponent*) {});
        outer->OnChange.Bind("FormChange", [](TComponent*) {});
        outer->FPaperName = QStringLiteral("A4 210 x 297 mm");
        outer->FPaperWidth = 2099;
        outer->FPaperHeight = 2969;
        TInner* inner = outer->Default();
        inner->SetPrinterName("EPSON VP-880");
        inner->FDevSize = 1044;
        // As 7 is odd, the low bytes run through all 256 values before they repeat, zero and the
        // negative chars included. For example, i = 37 gives 259, which is stored as 3.
        for (int i = 0; i < 1044; ++i) inner->FDevData.append(static_cast<char>(i * 7));
        inner->FDsName = "EPSON VP-880";
        inner->FPaperNumber = 9;
        inner->FBin = 7;
        auto* setter = new TInner(form.get());
        setter->SetName("Setter1");
        setter->SetPrinterName("ＭＳ 明朝 😀");
        return form;
    }
};

// PrinterName is empty and is left out, while the three values from DefineProperties appear even
// when zero, because they are defined with true as their last argument.
TEST_F(StreamingTest, FreshComponentWritesOnlyItsAlwaysStoredValues) {
    TInner inner(nullptr);
    inner.SetName("Default");
    EXPECT_EQ(ComponentToText(inner),
              "object Default: TInner\n"
              "  DevDataSize = 0\n"
              "  ADevData = {}\n"
              "  DesignValue = ('', 0, '', 0, 0, 0)\n"
              "end\n");
}

TEST_F(StreamingTest, DefaultsAndEmptyStringsAreNotWritten) {
    TOuter outer(nullptr);
    outer.SetName("qvPrev1");
    const QString text = ComponentToText(outer);
    // The " = " in the pattern matters: it keeps "Printer" from matching the PrinterData entry,
    // which is present even in a component with default values.
    for (const char* name : {"Count", "Big", "Shade", "DrawType", "Options", "Title", "Ratio",
                             "Color", "Printer", "OnChange"}) {
        EXPECT_FALSE(text.contains(QStringLiteral("  %1 = ").arg(name))) << name;
    }
    outer.SetShade(false);
    // A colour without a name is written as a decimal number: 0x123456 is 1193046. The setters run
    // in another order than the expected lines, which follow the order in DeclareProperties.
    outer.SetColor(0x123456);
    outer.SetCount(5);
    const QString changed = ComponentToText(outer);
    EXPECT_TRUE(
        changed.startsWith("object qvPrev1: TOuter\n"
                           "  Count = 5\n"
                           "  Shade = False\n"
                           "  Color = 1193046\n"
                           "  DesignPaperValue = ('', 0, 0)\n"
                           "  PrinterData = {\n"))
        << changed.toStdString();
}

TEST_F(StreamingTest, IntegersTakeTheSmallestEncoding) {
    struct Case {
        int64_t value;
        QByteArray bytes;
    };
    // One byte gives the kind, then the value follows with its low byte first. 2099 is 0x0833, so
    // it becomes 03 33 08. The pairs sit on the limits: 127 still fits one byte but 128 needs two,
    // and 32768 needs four because a signed 16-bit value ends at 32767. 2^31 is one too many for
    // 32 bits and takes eight.
    const Case cases[] = {
        {0, QByteArray::fromHex("0200")},
        {127, QByteArray::fromHex("027f")},
        {-128, QByteArray::fromHex("0280")},
        {128, QByteArray::fromHex("038000")},
        {-32768, QByteArray::fromHex("030080")},
        {32768, QByteArray::fromHex("0400800000")},
        {2099, QByteArray::fromHex("033308")},
        {int64_t{1} << 31, QByteArray::fromHex("050000008000000000")},
    };
    for (const Case& c : cases) {
        TMemoryStream s;
        TWriter w(s);
        w.WriteInteger(c.value);
        // The writer is still alive when the bytes are compared, so anything it holds back has to
        // be pushed into the stream first.
        w.FlushBuffer();
        EXPECT_EQ(s.Bytes(), c.bytes) << c.value;
    }
}

TEST_F(StreamingTest, TextFormIsReadable) {
    // The temporary form lives until the end of this statement, long enough for ComponentToText to
    // walk it.
    const QString text = ComponentToText(*MakeForm());
    // The list stops at the opening of PrinterData, since the hex lines of the nested component
    // follow there. The nested Default therefore shows up only as a reference and as binary data,
    // not as an object of its own.
    const QStringList expected{
        "object Form1: TTestForm",
        "  object qvPrev1: TOuter",
        "    Count = -300",
        "    Big = 1099511627776",
        "    Shade = False",
        "    DrawType = dtCont",
        "    Options = [boPrintBtn, boCloseBtn]",
        "    Title = 'It''s 日本語'#13#10'end'",
        "    Ratio = -0.1",
        "    Color = clRed",
        "    Printer = qvPrev1.Default",
        "    OnChange = FormChange",
        "    DesignPaperValue = ('A4 210 x 297 mm', 2099, 2969)",
        "    PrinterData = {",
    };
    const QStringList lines = text.split('\n');
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    EXPECT_TRUE(text.contains("  object Setter1: TInner\n    PrinterName = 'ＭＳ 明朝 😀'\n"));
    EXPECT_TRUE(text.endsWith("  end\nend\n"));
}

TEST_F(StreamingTest, BinaryToTextToBinaryIsByteExact) {
    // Equal bytes ask for more than equal values: the text holds just the number, so the parser
    // has to pick the same width as the writer did, such as two bytes for -300.
    const QByteArray binary = ToBinary(*MakeForm());
    const QString text = BinaryToText(binary);
    EXPECT_EQ(TextToBinary(text), binary);
}

TEST_F(StreamingTest, EveryValueKindSurvivesBothConversions) {
    // Lists in lists, nil, floats, a lone surrogate, a collection, binary and inherited objects.
    const QString text =
        "inherited Form2: TForm2\n"
        "  Int8 = -1\n"
        "  Int16 = 1000\n"
        "  Int32 = -100000\n"
        "  Int64 = -9223372036854775808\n"
        "  Floats = (1.5, -0.0, 1e+300, 2.0)\n"
        "  Text = 'a'#0'b'#55357'c'#127\n"
        "  Empty = ''\n"
        "  Flags = [a, b]\n"
        "  NoFlags = []\n"
        "  Yes = True\n"
        "  No = False\n"
        "  Ref = nil\n"
        "  Ident = Form2.Panel1\n"
        "  Data = {\n"
        "    00FF10}\n"
        "  NoData = {}\n"
        "  Nested = ((1, (2)), ())\n"
        "  Items = <\n"
        "    item\n"
        "      Caption = 'x'\n"
        "      end = 1\n"
        "    end\n"
        "    item\n"
        "    end>\n"
        "  NoItems = <>\n"
        "  object Panel1: TPanel\n"
        "    object end: TEnd\n"
        "    end\n"
        "  end\n"
        "  inherited TAnonymous\n"
        "  end\n"
        "end\n";
    // The fixture registers none of the classes named in this text, so both conversions must work
    // from the stream alone. The awkward spots are the lowest 64-bit integer, the sign of -0.0,
    // 2.0 staying a float, and "end" used as a property name and as an object name.
    const QByteArray binary = TextToBinary(text);
    EXPECT_EQ(BinaryToText(binary), text);
    EXPECT_EQ(TextToBinary(BinaryToText(binary)), binary);
}

TEST_F(StreamingTest, TextParserAcceptsLooseLayout) {
    // The plus sign joins strings across a line break and #65 adds the letter A, giving 'abA'.
    // List items may be parted by blanks, line breaks or commas, so DesignValue still holds six
    // values.
    const QString loose =
        "object  X :TInner   PrinterName='a'+\n  'b'#65 DevDataSize=  3\n"
        "DesignValue=('x'\n 1 'p' 2,3,4) end";
    EXPECT_EQ(BinaryToText(TextToBinary(loose)),
              "object X: TInner\n  PrinterName = 'abA'\n  DevDataSize = 3\n"
              "  DesignValue = ('x', 1, 'p', 2, 3, 4)\nend\n");
}

TEST_F(StreamingTest, ReadingRestoresEveryValueResolvesReferencesAndEventsThenLoads) {
    const QByteArray binary = ToBinary(*MakeForm());
    TTestForm form(nullptr);
    int changes = 0;
    // The handler has to be registered before the read, because the stream carries only the name
    // FormChange and the form must be able to find it.
    form.RegisterHandler<TNotifyEvent::Signature>("FormChange", [&](TComponent*) { ++changes; });
    TMemoryStream in(binary);
    ReadComponent(in, form);
    // This shows that the read used up the whole component and left no bytes over.
    EXPECT_EQ(in.Position(), in.Size());

    EXPECT_EQ(form.Name(), "Form1");
    // Only qvPrev1 and Setter1 count here; Default belongs to qvPrev1 and not to the form.
    ASSERT_EQ(form.ComponentCount(), 2);
    auto* outer = dynamic_cast<TOuter*>(form.FindComponent("qvPrev1"));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->Count(), -300);
    EXPECT_EQ(outer->Big(), int64_t{1} << 40);
    EXPECT_FALSE(outer->Shade());
    EXPECT_EQ(outer->DrawType(), dtCont);
    EXPECT_EQ(outer->Options(), TBtnOptions({boPrintBtn, boCloseBtn}));
    EXPECT_EQ(outer->Title(), QStringLiteral("It's 日本語\r\nend"));
    // An exact comparison is right for this double, because the binary form has to bring back the
    // very same value without rounding.
    EXPECT_EQ(outer->Ratio(), -0.1);
    EXPECT_EQ(outer->Color(), clRed);
    EXPECT_EQ(outer->Printer(), outer->Default());
    EXPECT_EQ(outer->OnChange.HandlerName(), "FormChange");
    outer->OnChange(outer);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(outer->FPaperName, "A4 210 x 297 mm");
    EXPECT_EQ(outer->FPaperHeight, 2969);

    // The nested stream in PrinterData refilled the internal component.
    const auto original = MakeForm();
    // This reference points into the tree held by original, which must therefore stay alive
    // through the comparisons below.
    const TInner& expectedInner =
        *dynamic_cast<TOuter*>(original->FindComponent("qvPrev1"))->Default();
    EXPECT_EQ(outer->Default()->FPrinterName, "EPSON VP-880");
    EXPECT_EQ(outer->Default()->FDevSize, 1044);
    EXPECT_EQ(outer->Default()->FDevData, expectedInner.FDevData);
    EXPECT_EQ(outer->Default()->FBin, 7);
    EXPECT_EQ(form.FindComponent("Setter1")->ClassName(), "TInner");

    // Setters ran while reading; Loaded ran afterwards, once each, in reading order, when the
    // reference was already resolved.
    EXPECT_TRUE(outer->StatesSeenBySetter.Contains(csReading));
    EXPECT_TRUE(outer->StatesSeenBySetter.Contains(csLoading));
    // Default comes first because PrinterData starts a ReadComponent of its own, which finishes,
    // Loaded included, while the form is still being read. The other three follow once the form's
    // values are in place.
    EXPECT_EQ(LoadedLog(), QStringList({"Default", "Form1",
                                        "qvPrev1 printer=Default inner=EPSON VP-880", "Setter1"}));
    for (const TComponent* c :
         {static_cast<const TComponent*>(&form), static_cast<const TComponent*>(outer)}) {
        EXPECT_TRUE(c->ComponentState().Empty());
    }
    EXPECT_EQ(ToBinary(form), binary);
}

TEST_F(StreamingTest, SnapshotThroughTextRestoresTheComponent) {
    TInner original(nullptr);
    original.SetName("Default");
    original.SetPrinterName("EPSON PM-3300C");
    original.FDevSize = 3;
    original.FDevData = QByteArray("\x01\x02\x03", 3);
    original.FDsName = "EPSON PM-3300C";
    original.FPaperName = "ｵｰﾄｼｰﾄﾌｨｰﾀﾞ";
    const QString snapshot = ComponentToText(original);
    TInner copy(nullptr);
    // ComponentFromText fills a component that already exists, so even the name in the header line
    // is taken over: copy had none before.
    ComponentFromText(snapshot, copy);
    EXPECT_EQ(copy.Name(), "Default");
    EXPECT_EQ(copy.FDevData, original.FDevData);
    EXPECT_EQ(copy.FPaperName, original.FPaperName);
    EXPECT_EQ(ComponentToText(copy), snapshot);
}

TEST_F(StreamingTest, ReadNewComponentCreatesThroughTheRegistry) {
    TComponent owner(nullptr);
    TMemoryStream in(TextToBinary("object Setter9: TInner\n  PrinterName = 'P'\nend\n"));
    // The class comes from the header line and is looked up in the registry. The result belongs to
    // owner, so the test does not delete it.
    TComponent* c = ReadNewComponent(in, &owner);
    ASSERT_NE(dynamic_cast<TInner*>(c), nullptr);
    EXPECT_EQ(c->Owner(), &owner);
    EXPECT_EQ(c->Name(), "Setter9");
    EXPECT_EQ(dynamic_cast<TInner*>(c)->FPrinterName, "P");
    EXPECT_EQ(LoadedLog(), QStringList({"Setter9"}));
}

TEST_F(StreamingTest, NameClashWithAnApplicationFormAppendsANumber) {
    auto services = std::make_unique<THeadlessApplication>();
    TTestForm form1(nullptr);
    form1.SetName("Form1");
    TTestForm form1_1(nullptr);
    form1_1.SetName("form1_1");
    services->AddComponent(&form1);
    // The move leaves services empty, which is why later code goes through Application(). Since
    // scope is declared after form1 and form1_1, it is destroyed before them and the application
    // does not outlive the forms it was given.
    TScopedApplication scope(std::move(services));
    const QByteArray stream = TextToBinary("object Form1: TTestForm\nend\n");

    TTestForm second(nullptr);
    TMemoryStream in(stream);
    ReadComponent(in, second);
    EXPECT_EQ(second.Name(), "Form1_1");

    // form1_1 differs from the candidate Form1_1 only in case and still counts as taken, so the
    // next number, 2, is tried.
    Application().AddComponent(&form1_1);
    TTestForm third(nullptr);
    TMemoryStream in3(stream);
    ReadComponent(in3, third);
    EXPECT_EQ(third.Name(), "Form1_2");

    TMemoryStream again(stream);
    ReadComponent(again, form1);  // its own name is no clash
    EXPECT_EQ(form1.Name(), "Form1");
}

TEST_F(StreamingTest, DefinedReaderThatGivesUpDoesNotDerailTheStream) {
    TOuter outer(nullptr);
    // The list holds a string where an integer is expected; the reader swallows that and
    // returns mid-list, and the next property must still be read.
    const QString text =
        "object qvPrev1: TOuter\n"
        "  DesignPaperValue = ('B5', 'oops', 3)\n"
        "  Count = 42\n"
        "end\n";
    TMemoryStream in(TextToBinary(text));
    ReadComponent(in, outer);
    EXPECT_EQ(outer.FPaperName, "B5");
    EXPECT_EQ(outer.Count(), 42);
}

// A custom writer that fails half-way through its list and swallows the failure.
class THalfWriter : public TComponent {
    QV_COMPONENT(THalfWriter, TComponent)
  public:
    using TComponent::TComponent;
    bool WriteNothing = false;
    void DefineProperties(TFiler& Filer) override {
        Filer.DefineProperty(
            "Half", nullptr,
            [this](TWriter& w) {
                // When nothing is written, the property's name must vanish too, or the reader
                // would take the next name for its value. The "After" property shows that the
                // stream is still in step.
                if (WriteNothing) return;
                w.WriteListBegin();
                w.WriteString("first");
            },
            true);
        Filer.DefineProperty(
            "After", nullptr, [](TWriter& w) { w.WriteInteger(1); }, true);
    }
};

TEST_F(StreamingTest, DefinedWriterThatGivesUpLeavesAWellFormedStream) {
    THalfWriter half(nullptr);
    // The callback opens the list and never closes it, so the closing mark in the expected text
    // has to come from the filer. With no component name set, the header holds the class alone.
    EXPECT_EQ(ComponentToText(half), "object THalfWriter\n  Half = ('first')\n  After = 1\nend\n");
    half.WriteNothing = true;
    EXPECT_EQ(ComponentToText(half), "object THalfWriter\n  After = 1\nend\n");
}

TEST_F(StreamingTest, StoredSampleConvertsAndReads) {
    TMemoryStream binary;
    binary.LoadFromFile(QV_TEST_DATA_DIR "/core/sample_form.bin");
    TMemoryStream text;
    text.LoadFromFile(QV_TEST_DATA_DIR "/core/sample_form.txt");
    EXPECT_EQ(BinaryToText(binary.Bytes()), QString::fromUtf8(text.Bytes()));
    EXPECT_EQ(TextToBinary(QString::fromUtf8(text.Bytes())), binary.Bytes());

    TTestForm form(nullptr);
    // This reads the same stream object that Bytes was called on above, with no Seek in between.
    ReadComponent(binary, form);
    auto* outer = dynamic_cast<TOuter*>(form.FindComponent("qvPrev1"));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->Default()->FPrinterName, "EPSON VP-880");
    // The length is given because the data ends in a zero byte; without it the array would stop
    // after three characters.
    EXPECT_EQ(outer->Default()->FDevData, QByteArray("EPS\0", 4));
    EXPECT_EQ(outer->Default()->FPaperNumber, 9);
    EXPECT_EQ(outer->Printer(), outer->Default());
}

TEST_F(StreamingTest, BindingsToHandlersOutsideTheRootAreNotWritten) {
    // A snapshot of one component cannot resolve its owner's handlers, so it leaves them out.
    TOuter outer(nullptr);
    outer.OnChange.Bind("FormChange", [](TComponent*) {});
    EXPECT_FALSE(ComponentToText(outer).contains("OnChange"));
    // The same name is now known to the component being written. Registering it after Bind is
    // enough, as the name is looked up when writing.
    outer.RegisterHandler<TNotifyEvent::Signature>("FormChange", [](TComponent*) {});
    EXPECT_TRUE(ComponentToText(outer).contains("  OnChange = FormChange\n"));
}

TEST_F(StreamingTest, ZeroLengthNestedStreamIsSkipped) {
    TOuter outer(nullptr);
    outer.Default()->SetPrinterName("kept");
    // Empty braces give PrinterData a stream of size zero, which TOuter's reader leaves alone, so
    // the printer name set before stays.
    TMemoryStream in(TextToBinary("object qvPrev1: TOuter\n  PrinterData = {}\nend\n"));
    ReadComponent(in, outer);
    EXPECT_EQ(outer.Default()->FPrinterName, "kept");
}

}  // namespace
}  // namespace qv
