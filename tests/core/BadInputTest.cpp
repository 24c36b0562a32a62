// Malformed and truncated component streams are read errors and change nothing.

#include "platform/core/Filer.h"

#include "tests/core/TestComponents.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace qv::test;

// Feeds damaged component streams and faulty text to the reader and the converters, and expects an
// EReadError each time. Most binary cases start from the valid stream of FormStream, damage it by
// cutting or patching, and pass it to ExpectRejected, which also checks that the target form was
// rolled back. The text cases go through TextToBinary, where a syntax error must name its
// position. The log of Loaded calls is shared between tests, so it is emptied before each one.
class BadInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTestClasses();
        LoadedLog().clear();
    }

    // The form covers several value kinds at once: integer, string, list, binary block and
    // component reference. Printer names Setter1 before that object appears in the stream, so the
    // link can be resolved only once the later object has been read.
    static QByteArray FormStream() {
        return TextToBinary(
            "object Form1: TTestForm\n"
            "  object qvPrev1: TOuter\n"
            "    Count = 7\n"
            "    Title = 'ab'\n"
            "    Printer = Setter1\n"
            "    DesignPaperValue = ('A4', 2099, 2969)\n"
            "  end\n"
            "  object Setter1: TInner\n"
            "    DevDataSize = 2\n"
            "    ADevData = {\n      0102}\n"
            "  end\n"
            "end\n");
    }

    // Reading Bytes into a fresh form fails with a read error naming a position, and leaves
    // the form usable: nothing half-created, no reading states, no Loaded.
    static QString ExpectRejected(const QByteArray& bytes, bool malformed = true) {
        TTestForm form(nullptr);
        TMemoryStream in(bytes);
        QString message;
        try {
            ReadComponent(in, form);
            ADD_FAILURE() << "accepted: " << bytes.toHex().toStdString();
        } catch (const EReadError& e) {
            message = e.Message();
        }
        EXPECT_TRUE(message.contains("offset")) << message.toStdString();
        EXPECT_EQ(form.ComponentCount(), 0);
        EXPECT_TRUE(form.ComponentState().Empty());
        EXPECT_TRUE(LoadedLog().isEmpty());
        if (malformed) {  // not only wrong for this component, but not a stream at all
            // The first stream has already been read from, so the converter gets a fresh one over
            // the same bytes.
            TMemoryStream again(bytes);
            TStringStream text;
            EXPECT_THROW(ObjectBinaryToText(again, text), EReadError);
        }
        return message;
    }
};

TEST_F(BadInputTest, EveryTruncationIsAReadError) {
    const QByteArray full = FormStream();
    // The loop stops one short of the full size because the whole stream is valid. It starts with
    // an empty stream and ends with one that lacks only its last byte.
    for (qsizetype n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        ExpectRejected(full.left(n));
    }
}

// Patches: replace the bytes at the position of a marker text with other bytes.
QByteArray Patched(QByteArray bytes, const QByteArray& marker, int delta, const QByteArray& with,
                   int replaceCount) {
    // Only the first occurrence of the marker is patched, and delta counts from the marker's first
    // byte. The replacement may differ in length from the bytes it removes, so the stream can
    // grow.
    const qsizetype at = bytes.indexOf(marker);
    EXPECT_GE(at, 0) << marker.toStdString();
    return bytes.replace(at + delta, replaceCount, with);
}

TEST_F(BadInputTest, MalformedBinaryStreamsAreReadErrors) {
    const QByteArray good = FormStream();
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
        // Set to false where the bytes are well formed and only the reader, which knows the
        // classes and properties, can object. ExpectRejected then skips the converter check.
        bool malformed = true;
    };
    // The length byte and the name are separate literals because C is a hex digit and would be
    // taken into the escape. With the length byte in the marker, delta 0 hits the length, 1 the
    // first letter and 6 the value tag after the name.
    const QByteArray count = QByteArray("\x05") + "Count";
    const QByteArray title = QByteArray("\x05") + "Title";
    // The offsets follow the stream layout. For Title, 7 skips the length byte, five letters and
    // the value tag, and so lands on the four-byte string length. For ADevData, whose marker has
    // no length byte, 9 skips eight letters and the tag.
    const Case cases[] = {
        {"signature", QByteArray("QVC2") + good.mid(4), "Not a component stream at offset 0"},
        {"unknown tag", Patched(good, count, 6, "\x33", 1), "Invalid value tag 51"},
        {"wide small int", Patched(good, count, 6, QByteArray("\x04\x07\x00\x00\x00", 5), 2),
         "smallest encoding"},
        {"string longer than the data", Patched(good, title, 7, "\xff\xff\xff\x7f", 4),
         "Unexpected end of stream"},
        {"binary longer than the data", Patched(good, "ADevData", 9, "\xff\xff\xff\xff", 4),
         "Unexpected end of stream"},
        {"identifier too long", Patched(good, count, 0, "\xc8", 1), "Identifier too long"},
        {"invalid identifier", Patched(good, count, 1, "1", 1), "Invalid identifier"},
        {"component flags", Patched(good, "\x06TOuter", 0, "\xf7\x06", 1),
         "Invalid component flags"},
        {"unknown property", Patched(good, count, 1, "Cuont", 5),
         "Property qvPrev1.Cuont does not exist", false},
        {"unknown class", Patched(good, "TInner", 0, "TInnex", 6), "Class TInnex not found", false},
        {"wrong kind", Patched(good, count, 6, QByteArray("\x07\x00\x00\x00\x00", 5), 2),
         "Invalid value for property Count", false},
        {"unresolved reference", Patched(good, "Setter1", 0, "Setter2", 7), "Unresolved reference",
         false},
        {"root class", Patched(good, "TTestForm", 0, "TTestFord", 9), "not a TTestForm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = ExpectRejected(c.bytes, c.malformed);
        EXPECT_TRUE(message.contains(c.message)) << message.toStdString();
    }
}

TEST_F(BadInputTest, OutOfRangeValuesAreReadErrors) {
    // Each text is valid syntax and converts to binary, so the error must come from reading it
    // into a TOuter. The first number, 2147483648, is one more than a signed 32-bit integer can
    // hold.
    const char* cases[] = {
        "object X: TOuter\n  Count = 2147483648\nend\n",
        "object X: TOuter\n  DrawType = dtMissing\nend\n",
        "object X: TOuter\n  Options = [boPrintBtn, boNoSuch]\nend\n",
        "object X: TOuter\n  Color = clNoSuchColour\nend\n",
        "object X: TOuter\n  Shade = 1\nend\n",
        "object X: TOuter\n  OnChange = NoHandler\nend\n",
        "object X: TOuter\n  PrinterData = {\n    00}\nend\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TOuter outer(nullptr);
        TMemoryStream in(TextToBinary(text));
        EXPECT_THROW(ReadComponent(in, outer), EReadError);
        EXPECT_TRUE(outer.ComponentState().Empty());
        EXPECT_EQ(outer.ComponentCount(), 1);  // only its own Default
    }
}

// Publishes a 16-bit property, so that the accepted range can be seen to come from the setter's
// parameter and not from a general 32-bit integer.
class TNarrow : public TComponent {
    QV_COMPONENT(TNarrow, TComponent)
  public:
    using TComponent::TComponent;
    int16_t Small() const { return FSmall; }
    void SetSmall(int16_t v) { FSmall = v; }
    static TPropList DeclareProperties() {
        return {TProps<TNarrow>::Int("Small", &TNarrow::Small, &TNarrow::SetSmall)};
    }
    int16_t FSmall = 0;
};

TEST_F(BadInputTest, IntegerRangeFollowsTheSetterType) {
    TNarrow narrow(nullptr);
    TMemoryStream ok(TextToBinary("object TNarrow\n  Small = -32768\nend\n"));
    ReadComponent(ok, narrow);
    EXPECT_EQ(narrow.Small(), -32768);
    // 40000 fits the stream's integers but exceeds 32767. It must be refused and not wrapped, so
    // the -32768 from the first read stays in place.
    TMemoryStream tooBig(TextToBinary("object TNarrow\n  Small = 40000\nend\n"));
    EXPECT_THROW(ReadComponent(tooBig, narrow), EReadError);
    EXPECT_EQ(narrow.Small(), -32768);
}

TEST_F(BadInputTest, HandlerOfTheWrongTypeIsAReadError) {
    TOuter outer(nullptr);
    // The name matches the one in the stream but the signature does not fit OnChange, so finding a
    // handler by name alone is not enough to connect it.
    outer.RegisterHandler<void(int)>("FormChange", [](int) {});
    TMemoryStream in(TextToBinary("object X: TOuter\n  OnChange = FormChange\nend\n"));
    EXPECT_THROW(ReadComponent(in, outer), EReadError);
    EXPECT_FALSE(outer.OnChange);
}

TEST_F(BadInputTest, DeepNestingIsCappedWithoutExhaustingTheStack) {
    // The explicit length 12 keeps the final zero byte: four for the signature, one for the
    // length, six for TInner and one for the empty name. DesignValue stands apart from its length
    // byte because D is a hex digit.
    QByteArray lists = QByteArray("QVC1\x06TInner\x00", 12) + "\x0b" + "DesignValue";
    lists += QByteArray(100000, '\x01');
    TInner inner(nullptr);
    TMemoryStream in(lists);
    EXPECT_THROW(ReadComponent(in, inner), EReadError);
    // The converter walks the nested lists on its own path, so it needs a depth limit as well as
    // the component reader.
    try {
        TMemoryStream again(lists);
        TStringStream text;
        ObjectBinaryToText(again, text);
        ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().contains("nested too deeply")) << e.Message().toStdString();
    }

    QByteArray objects("QVC1");
    // Nested objects are a second way to recurse. ExpectRejected also checks that none of the
    // objects begun on the way down is left in the form.
    for (int i = 0; i < 100000; ++i) objects += QByteArray("\x09TTestForm\x00\x00", 12);
    EXPECT_TRUE(ExpectRejected(objects).contains("nested too deeply"));

    // The text parser must limit its depth too, here against 100000 opening brackets.
    QString text = "object X: TInner\n  DesignValue = " + QString(100000, '(') + "\nend\n";
    EXPECT_THROW(TextToBinary(text), EReadError);
}

TEST_F(BadInputTest, TextSyntaxErrorsNameLineAndColumn) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "Line 1, column 1: 'object' expected"},
        {"objet X: TInner\nend\n", "Line 1, column 1: 'object' expected"},
        {"object X: TInner\n  Count 5\nend\n", "Line 2, column 9: '=' expected"},
        {"object X: TInner\n  T = 'abc\nend\n", "Line 2, column 7: Unterminated string"},
        {"object X: TInner\n  T = (1, 2\nend\n", "Line 4, column 1: ')' expected"},
        {"object X: TInner\n  T = [a b]\nend\n", "Line 2, column 10: ',' or ']' expected"},
        {"object X: TInner\n  T = {\n    0G}\nend\n", "Line 3, column 6: Hex digit expected"},
        {"object X: TInner\n  T = {ABC}\nend\n", "Odd number of hex digits"},
        {"object X: TInner\n  T = 99999999999999999999\nend\n", "Line 2, column 7: Invalid number"},
        {"object X: TInner\n  T = 1e999\nend\n", "Invalid number"},
        {"object X: TInner\n  T = #1114112\nend\n", "Invalid character code"},
        {"object X: TInner\n  T = ?\nend\n", "Line 2, column 7: Unexpected character"},
        {"object X: TInner\n  object Y: TInner\n  end\n  T = 1\nend\n",
         "Property after a nested object"},
        {"object X: TInner\n", "Line 2, column 1: Property, object or 'end' expected"},
        {"object X: TInner\nend\nend\n", "Line 3, column 1: Text after the final end"},
        {"object X.Y: TInner\nend\n", "Invalid name 'X.Y'"},
        {"object X: TInner\n  T = <item T = 1>\nend\n", "Property or 'end' expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            TextToBinary(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.Message().contains(c.message)) << e.Message().toStdString();
        }
    }
    TStringStream badUtf8;
    // The byte 0xFF cannot occur in UTF-8. The count of 17 covers the whole text without its
    // terminating zero.
    badUtf8.WriteBuffer("object X: T\xff\nend\n", 17);
    // Writing leaves the position at the end, so the stream is rewound before the converter reads
    // it.
    badUtf8.SetPosition(0);
    TMemoryStream out;
    EXPECT_THROW(ObjectTextToBinary(badUtf8, out), EReadError);
    EXPECT_EQ(out.Size(), 0);  // nothing half-written
}

TEST_F(BadInputTest, AmbiguousBinaryValuesAreRejectedByTheConverter) {
    // An identifier spelled like a keyword could not come back as the same bytes.
    QByteArray bytes = TextToBinary("object X: TInner\n  T = Trux\nend\n");
    // Both words have four letters, so the stored length stays right and only the spelling becomes
    // ambiguous.
    bytes.replace("Trux", "True");
    TMemoryStream in(bytes);
    TStringStream out;
    EXPECT_THROW(ObjectBinaryToText(in, out), EReadError);
}

}  // namespace
}  // namespace qv
