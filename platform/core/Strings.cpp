// String lists: editing, searching, text and stream form.

#include "platform/core/Strings.h"

#include "platform/core/Streams.h"
#include "platform/core/TextEncoding_p.h"

#include <QCollator>
#include <QStringDecoder>

#include <algorithm>

namespace qv {

// Keeps lists of strings and converts them to and from text, streams and files. Loading passes the
// bytes through DecodeText, which picks an encoding, and then SetText, which splits the result
// into lines; saving joins the lines with Text and writes UTF-8. TStringList holds the items in
// FItems. While FSorted is set, they must stay in CompareText order, because Find searches by
// halves: Add asks Find for the position, and Insert and Put refuse to work.
TStrings::~TStrings() = default;

int TStrings::Add(const QString& S) {
    const int index = Count();
    Insert(index, S);
    return index;
}

int TStrings::IndexOf(const QString& S) const {
    for (int i = 0; i < Count(); ++i) {
        if (Strings(i).compare(S, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void TStrings::AddStrings(const TStrings& Other) {
    for (int i = 0; i < Other.Count(); ++i) Add(Other.Strings(i));
}

// The last line gets a newline too. SetText makes no extra line of it, so "a" and "" become
// "a\n\n" and split back into the same two lines.
QString TStrings::Text() const {
    QString text;
    for (int i = 0; i < Count(); ++i) {
        text += Strings(i);
        text += u'\n';
    }
    return text;
}

void TStrings::SetText(const QString& Value) {
    Clear();
    qsizetype start = 0;
    const qsizetype n = Value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Value[i];
        if (c != u'\r' && c != u'\n') continue;
        Add(Value.mid(start, i - start));
        // Takes CR LF as one break. In "a\r\nb" the CR at 1 adds "a", i moves to 2 and start to 3;
        // otherwise an empty line would follow "a".
        if (c == u'\r' && i + 1 < n && Value[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // Adds only text left after the last break, so "a\n" gives one line and an empty value gives
    // none.
    if (start < n) Add(Value.mid(start));
}

namespace {

// UTF-16 text as the file holds it, with a cut-off last unit and every unpaired surrogate
// replaced by U+FFFD, so that no half of a pair reaches the lines.
QString DecodeUtf16(QStringDecoder::Encoding Encoding, const QByteArray& Bytes) {
    QStringDecoder decoder(Encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder(Bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps over both halves of a valid pair, so the low half is not judged alone on the next
        // turn. D83D DE00 stays, while D83D 0041 becomes FFFD 0041.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    return text;
}

}  // namespace

QString DecodeText(const QByteArray& Bytes) {
    const auto starts = [&](std::initializer_list<unsigned char> bom) {
        // Guards the indexing below when the input is shorter than the mark.
        if (Bytes.size() < static_cast<qsizetype>(bom.size())) return false;
        qsizetype i = 0;
        for (unsigned char b : bom) {
            // Plain char may be signed, in which case 0xEF would compare as a negative number
            // without the cast.
            if (static_cast<unsigned char>(Bytes[i++]) != b) return false;
        }
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF})) return QString::fromUtf8(Bytes.mid(3));
    if (starts({0xFF, 0xFE})) return DecodeUtf16(QStringDecoder::Utf16LE, Bytes.mid(2));
    if (starts({0xFE, 0xFF})) return DecodeUtf16(QStringDecoder::Utf16BE, Bytes.mid(2));
    // Decided from a bounded part, as a file streamed line by line decides it.
    const qsizetype first = FirstBeyondAscii(Bytes);
    QStringDecoder sjis = ShiftJisDecoder();
    // Shift-JIS needs a non-negative first, an available decoder and a window that fails as UTF-8;
    // otherwise the bytes are decoded as UTF-8. The window starts at first and is cut to the bytes
    // that remain. What precedes it is carried over one byte per character.
    if (first >= 0 && sjis.isValid() &&
        !WindowIsUtf8(QByteArrayView(Bytes).sliced(first).first(
            std::min(EncodingWindow, Bytes.size() - first))))
        return QString::fromLatin1(Bytes.first(first)) + sjis(QByteArrayView(Bytes).sliced(first));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return utf8(Bytes);
}

// The result can still be invalid if neither name is known to the platform, so callers must test
// isValid, as DecodeText does.
QStringDecoder ShiftJisDecoder() {
    QStringDecoder sjis("windows-31j");
    if (!sjis.isValid()) sjis = QStringDecoder("Shift_JIS");
    return sjis;
}

void TStrings::LoadFromStream(TStream& Stream) { SetText(DecodeText(Stream.ReadAll())); }

void TStrings::LoadFromFile(const QString& FileName) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
    LoadFromStream(file);
}

void TStrings::SaveToFile(const QString& FileName) const {
    TFileStream file(FileName, fmCreate);
    // No byte order mark is added, so a later load judges the encoding by content.
    const QByteArray bytes = Text().toUtf8();
    file.WriteBuffer(bytes.constData(), bytes.size());
}

// ---- TStringList ----

int CompareText(const QString& A, const QString& B) {
    // Built once per thread, so calls share no collator across threads and need no lock.
    thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(A, B);
}

// Limit is exclusive. Insert passes Count() + 1, so with three items index 3 appends and index 4
// raises.
void TStringList::CheckIndex(int Index, int Limit) const {
    if (Index < 0 || Index >= Limit) {
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    }
}

QString TStringList::Strings(int Index) const { return (*this)[Index]; }

// The reference points into FItems, so a later change to the list can invalidate it.
const QString& TStringList::operator[](int Index) const {
    CheckIndex(Index, Count());
    return FItems[static_cast<size_t>(Index)];
}

void TStringList::Put(int Index, const QString& S) {
    // Replacing an item in place could break the order that Find depends on.
    if (FSorted) throw EListError(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(Index, Count());
    FItems[static_cast<size_t>(Index)] = S;
}

void TStringList::Insert(int Index, const QString& S) {
    if (FSorted) throw EListError(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(Index, Count() + 1);
    FItems.insert(FItems.begin() + Index, S);
}

// Allowed on a sorted list as well, since removing an item leaves the others in order.
void TStringList::Delete(int Index) {
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}

void TStringList::DeleteFirst(int Count) {
    // A negative count removes nothing and one that is too large empties the list. The parameter
    // hides the method, hence this->.
    const auto n = static_cast<std::ptrdiff_t>(std::clamp(Count, 0, this->Count()));
    FItems.erase(FItems.begin(), FItems.begin() + n);
}

int TStringList::Add(const QString& S) {
    if (!FSorted) {
        FItems.push_back(S);
        return Count() - 1;
    }
    int index = 0;
    // Find sets index even when it fails, to the place where S belongs. An accepted duplicate goes
    // before its equals: adding "b" to "a", "b" inserts at 1.
    if (Find(S, index)) {
        if (FDuplicates == TDuplicates::dupIgnore) return index;
        if (FDuplicates == TDuplicates::dupError) {
            throw EListError(QStringLiteral("String list does not allow duplicates"));
        }
    }
    FItems.insert(FItems.begin() + index, S);
    return index;
}

int TStringList::IndexOf(const QString& S) const {
    // The unsorted scan compares case-insensitively without the collator, so the two paths can
    // differ on what counts as equal.
    if (!FSorted) return TStrings::IndexOf(S);
    int index = 0;
    return Find(S, index) ? index : -1;
}

void TStringList::Sort() {
    // Stable, so strings that compare equal keep their relative order: "b", "B", "a" becomes "a",
    // "b", "B".
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
}

void TStringList::SetSorted(bool Value) {
    // Sorts only when the flag goes from off to on; turning it off leaves the items as they are.
    if (Value && !FSorted) Sort();
    FSorted = Value;
}

// Needs items in CompareText order. For "b" in "a", "b", "b", "c", hi drops from 4 to 2 to 1, then
// lo rises to 1, so Index is 1.
bool TStringList::Find(const QString& S, int& Index) const {
    // Lower bound, so a run of equal strings is found at its first member.
    int lo = 0;
    int hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (CompareText(FItems[static_cast<size_t>(mid)], S) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    Index = lo;
    return lo < Count() && CompareText(FItems[static_cast<size_t>(lo)], S) == 0;
}

}  // namespace qv
