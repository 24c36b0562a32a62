// String lists: editing, sorting, text splitting and file encodings.

#include "platform/core/Strings.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TempFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Copies the items through Count and Strings, so a whole list can be compared in one check that
// prints both sides on failure.
QStringList Items(const TStrings& s) {
    QStringList out;
    for (int i = 0; i < s.Count(); ++i) out << s.Strings(i);
    return out;
}

TEST(StringListTest, EditsAndRangeErrors) {
    TStringList list;
    EXPECT_EQ(list.Add("one"), 0);
    EXPECT_EQ(list.Add("three"), 1);
    list.Insert(1, "two");
    list.Put(2, "THREE");
    EXPECT_EQ(Items(list), QStringList({"one", "two", "THREE"}));
    EXPECT_EQ(list.IndexOf("three"), 2);  // case-insensitive
    EXPECT_EQ(list.IndexOf("four"), -1);
    list.Delete(0);
    EXPECT_EQ(list.Text(), "two\nTHREE\n");
    // Two items are left, so index 2 is just past the end. Range errors raise EListError and leave
    // the list usable, as the steps after them show.
    EXPECT_THROW(list.Strings(2), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    EXPECT_THROW(list.Insert(3, "x"), EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringListTest, SortedListsKeepCaseInsensitiveOrder) {
    TStringList list;
    for (const char* s : {"beta", "Alpha", "gamma", "alpha2"}) list.Add(s);
    list.Sort();
    EXPECT_EQ(Items(list), QStringList({"Alpha", "alpha2", "beta", "gamma"}));

    TStringList sorted;
    sorted.SetSorted(true);
    for (const char* s : {"b", "A", "c", "a"}) sorted.Add(s);
    EXPECT_EQ(Items(sorted), QStringList({"A", "b", "c"}));  // "a" is a duplicate of "A"
    EXPECT_EQ(sorted.IndexOf("C"), 2);
    // A sorted list chooses each position itself, so inserting at a given index is refused.
    EXPECT_THROW(sorted.Insert(0, "x"), EListError);
    // By default the duplicate "a" was dropped silently. With dupError the same situation raises,
    // because "B" equals "b" when case is ignored.
    sorted.SetDuplicates(TDuplicates::dupError);
    EXPECT_THROW(sorted.Add("B"), EListError);
    sorted.SetDuplicates(TDuplicates::dupAccept);
    // An accepted duplicate goes in front of its equal: "B" takes index 1 and "b" moves to 2.
    EXPECT_EQ(sorted.Add("B"), 1);
    EXPECT_EQ(sorted.Count(), 4);
}

TEST(StringListTest, SetTextSplitsAtEveryLineEnd) {
    TStringList list;
    list.SetText("a\r\nb\rc\n\nd");
    // CR LF counts as one line end, and a lone CR or LF as one each. Two LFs in a row therefore
    // give an empty item, while a line end at the very end of the text adds none.
    EXPECT_EQ(Items(list), QStringList({"a", "b", "c", "", "d"}));
    list.SetText("x\r\n");
    EXPECT_EQ(Items(list), QStringList({"x"}));
}

TEST(StringListTest, LoadFromFileDetectsTheEncoding) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const QByteArray nihongo = QStringLiteral("日本語①\r\nｶﾅ\n").toUtf8();
    QByteArray utf16le("\xff\xfe", 2);
    QByteArray utf16be("\xfe\xff", 2);
    // Each UTF-16 unit is split by hand into its low and high byte, so the expected bytes do not
    // depend on the byte order of the machine.
    for (QChar c : QStringLiteral("日本語①\r\nｶﾅ\n")) {
        const char16_t u = c.unicode();
        utf16le += static_cast<char>(u & 0xFF);
        utf16le += static_cast<char>(u >> 8);
        utf16be += static_cast<char>(u >> 8);
        utf16be += static_cast<char>(u & 0xFF);
    }
    // The CP932 bytes start with 0x93, which can only continue a UTF-8 character and never begin
    // one, so that case cannot pass as UTF-8. The plain UTF-8 case has no mark and must be
    // recognised by its content.
    const Case cases[] = {
        {"UTF-8 with BOM", QByteArray("\xef\xbb\xbf") + nihongo},
        {"UTF-8", nihongo},
        {"UTF-16LE", utf16le},
        {"UTF-16BE", utf16be},
        // Shift_JIS with a CP932 extension (circled one) and half-width katakana.
        {"CP932", QByteArray("\x93\xfa\x96\x7b\x8c\xea\x87\x40\r\n\xb6\xc5\n")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same path, so WriteBytes has to replace the previous contents
        // completely.
        const QString path = dir.filePath("text.txt");
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        TStringList list;
        list.LoadFromFile(path);
        EXPECT_EQ(Items(list), QStringList({"日本語①", "ｶﾅ"}));
    }
    TStringList list;
    EXPECT_THROW(list.LoadFromFile(dir.filePath("missing.txt")), EFOpenError);
}

// Malformed UTF-16 keeps every whole unit and gives U+FFFD for what cannot stand alone.
TEST(StringListTest, MalformedUtf16DecodesWithReplacementCharacters) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    const QString fffd(QChar::ReplacementCharacter);
    // Lengths are explicit because the data contains zero bytes. In the first case the units after
    // the mark are 0xDB00 and 0x0041: the lone high surrogate becomes U+FFFD and the letter after
    // it is kept.
    const Case cases[] = {
        {"high surrogate before a letter", QByteArray("\xff\xfe\x00\xdb\x41\x00", 6), fffd + u'A'},
        {"low surrogate alone", QByteArray("\xff\xfe\x41\x00\x00\xdc", 6), u'A' + fffd},
        {"high surrogate last", QByteArray("\xfe\xff\x00\x41\xd8\x3d", 6), u'A' + fffd},
        {"odd last byte", QByteArray("\xff\xfe\x41\x00\x42", 5), u'A' + fffd},
        {"pair kept", QByteArray("\xff\xfe\x3d\xd8\x00\xde", 6), QStringLiteral("😀")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeText(c.bytes), c.text);
    }
}

}  // namespace
}  // namespace qv
