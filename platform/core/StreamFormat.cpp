// Identifiers, headers, tags and payloads of the binary component stream.

#include "platform/core/StreamFormat_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv::stream {

// Checks, reads and writes the pieces of a binary component stream: identifiers, signature,
// component headers, value tags and payloads. ByteCursor moves a position through the bytes; Tag
// consumes the tag byte and the payload methods read on from just behind it, so they find the tag
// again at pos_ - 1 for their messages. Bad input raises EReadError with an offset in the original
// stream. ByteSink appends the matching layouts, and both sides rely on IntTag, which leaves an
// integer one accepted width. The cursor validates identifiers itself, while the sink expects its
// caller to have done so.
bool IsValidDottedIdent(const char* data, int length) {
    if (length <= 0) return false;
    // Set at the start and again after a dot, so a digit cannot lead a segment. In "a..b" the
    // second dot finds it still set and fails; in "a." it is still set at the end.
    bool segmentStart = true;
    for (int i = 0; i < length; ++i) {
        const char c = data[i];
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (segmentStart) return false;
            segmentStart = true;
            continue;
        }
        if (!(alpha || (!segmentStart && digit))) return false;
        segmentStart = false;
    }
    return !segmentStart;
}

// The length test must come first because buf has a fixed size. Units from 0x80 up are refused
// before the narrowing cast, which would otherwise turn U+0141 into 0x41, a valid "A".
bool IsValidDottedIdent(const QString& ident) {
    if (ident.size() > kMaxIdentLength) return false;
    char buf[kMaxIdentLength];
    for (qsizetype i = 0; i < ident.size(); ++i) {
        const char16_t c = ident[i].unicode();
        if (c >= 0x80) return false;
        buf[i] = static_cast<char>(c);
    }
    return IsValidDottedIdent(buf, static_cast<int>(ident.size()));
}

// Tries the ranges from narrowest to widest: 127 gives vaInt8, 128 and -129 give vaInt16, 32768
// gives vaInt32.
TValueType IntTag(int64_t v) {
    if (v >= std::numeric_limits<int8_t>::min() && v <= std::numeric_limits<int8_t>::max()) {
        return TValueType::vaInt8;
    }
    if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max()) {
        return TValueType::vaInt16;
    }
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        return TValueType::vaInt32;
    }
    return TValueType::vaInt64;
}

void ByteCursor::Fail(const QString& what) const { FailAt(pos_, what); }

// pos counts from the start of this cursor's bytes; adding base_ turns it into an offset in the
// original stream, so pos 5 with base_ 100 is reported as 105.
void ByteCursor::FailAt(int64_t pos, const QString& what) const {
    throw EReadError(QStringLiteral("%1 at offset %2").arg(what).arg(base_ + pos));
}

QString ByteCursor::Ident(bool allowEmpty, bool dotted) {
    // Kept so that errors point at the length byte, not at wherever reading stopped.
    const int64_t at = pos_;
    const uint8_t len = Byte();
    if (len == 0) {
        if (!allowEmpty) FailAt(at, QStringLiteral("Empty identifier"));
        return {};
    }
    if (len > kMaxIdentLength) FailAt(at, QStringLiteral("Identifier too long"));
    const char* p = Take(len);
    // The validator accepts dots, so a caller that wants a single segment needs the extra search
    // for one.
    const bool ok = IsValidDottedIdent(p, len) && (dotted || std::memchr(p, '.', len) == nullptr);
    if (!ok) FailAt(at, QStringLiteral("Invalid identifier"));
    return QString::fromLatin1(p, len);
}

void ByteCursor::Signature() {
    const int64_t at = pos_;
    // Take raises its own end-of-stream error when fewer than four bytes are left, so memcmp has
    // the full signature to compare.
    if (std::memcmp(Take(sizeof kSignature), kSignature, sizeof kSignature) != 0) {
        FailAt(at, QStringLiteral("Not a component stream"));
    }
}

ComponentHeader ByteCursor::Header() {
    ComponentHeader h;
    h.At = pos_;
    // A class name's length byte is at most 127, so a first byte of 0xF0 or more can only be a
    // flag. Values from 0x80 to 0xEF go on to Ident and fail there as too long.
    if (PeekByte() >= 0xF0) {
        if (Byte() != kInheritedFlag) FailAt(h.At, QStringLiteral("Invalid component flags"));
        h.Inherited = true;
    }
    h.ClassName = Ident(false, false);
    h.NameAt = pos_;
    h.Name = Ident(true, false);
    return h;
}

// Leaves the position alone, so a caller can look for a terminator and the error names the tag's
// own offset.
TValueType ByteCursor::PeekTag() const {
    const uint8_t b = PeekByte();
    if (b > kLastTag) Fail(QStringLiteral("Invalid value tag %1").arg(b));
    return static_cast<TValueType>(b);
}

TValueType ByteCursor::Tag() {
    const TValueType t = PeekTag();
    ++pos_;
    return t;
}

int64_t ByteCursor::IntPayload(TValueType tag) {
    // The tag has just been consumed, so it lies one byte back.
    const int64_t at = pos_ - 1;
    int64_t v = 0;
    switch (tag) {
        case TValueType::vaInt8:
            v = Fixed<int8_t>();
            break;
        case TValueType::vaInt16:
            v = Fixed<int16_t>();
            break;
        case TValueType::vaInt32:
            v = Fixed<int32_t>();
            break;
        case TValueType::vaInt64:
            v = Fixed<int64_t>();
            break;
        default:
            FailAt(at, QStringLiteral("Integer expected"));
    }
    // Refuses a value that a narrower tag could hold: 5 stored as vaInt16 fails, because IntTag(5)
    // is vaInt8.
    if (IntTag(v) != tag) FailAt(at, QStringLiteral("Integer not in its smallest encoding"));
    return v;
}

QString ByteCursor::StringPayload() {
    const uint32_t units = Fixed<uint32_t>();
    // Widened before doubling; in 32 bits a count of 0x80000000 would wrap to 0 bytes and pass the
    // length check.
    const int64_t bytes = static_cast<int64_t>(units) * 2;
    // Taken before the string is allocated, so a count larger than the remaining data fails
    // without reserving memory for it.
    const char* p = Take(bytes);
    QString s(static_cast<qsizetype>(units), Qt::Uninitialized);
    std::memcpy(s.data(), p, static_cast<size_t>(bytes));
    return s;
}

QByteArray ByteCursor::BinaryPayload() {
    const uint32_t len = Fixed<uint32_t>();
    const char* p = Take(len);
    return QByteArray(p, static_cast<qsizetype>(len));
}

double ByteCursor::DoublePayload() {
    const int64_t at = pos_ - 1;
    const double d = Fixed<double>();
    if (!std::isfinite(d)) FailAt(at, QStringLiteral("Float value is not finite"));
    return d;
}

double ByteCursor::NumberPayload(TValueType tag) {
    // Integers beyond 2^53 may be rounded by the conversion. A tag that is neither float nor
    // integer raises "Integer expected" in IntPayload.
    return tag == TValueType::vaDouble ? DoublePayload() : static_cast<double>(IntPayload(tag));
}

// Moves past one payload whose tag was already read. Nested values pass depth + 1, which bounds
// the recursion at kMaxDepth whatever the input holds.
void ByteCursor::SkipValue(TValueType tag, int depth) {
    if (depth > kMaxDepth) Fail(QStringLiteral("Values nested too deeply"));
    switch (tag) {
        case TValueType::vaNull:
        case TValueType::vaFalse:
        case TValueType::vaTrue:
        case TValueType::vaNil:
            return;
        case TValueType::vaList:
            while (PeekTag() != TValueType::vaNull) SkipValue(Tag(), depth + 1);
            // Steps over the vaNull terminator, which the loop only peeked at.
            ++pos_;
            return;
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
        case TValueType::vaInt64:
            // Decoded and dropped, so that skipped integers still undergo the smallest-width
            // check.
            IntPayload(tag);
            return;
        case TValueType::vaDouble:
            DoublePayload();
            return;
        case TValueType::vaString:
            Take(static_cast<int64_t>(Fixed<uint32_t>()) * 2);
            return;
        case TValueType::vaIdent:
            Ident(false, true);
            return;
        case TValueType::vaBinary:
            Take(Fixed<uint32_t>());
            return;
        case TValueType::vaSet:
            // The condition does the reading: each call consumes one member name, and the empty
            // name that ends the set is consumed too.
            while (!Ident(true, false).isEmpty()) {
            }
            return;
        case TValueType::vaCollection:
            // An item is a vaList tag followed by name and value pairs up to a zero byte; a vaNull
            // in place of an item ends the collection.
            for (TValueType item = Tag(); item != TValueType::vaNull; item = Tag()) {
                if (item != TValueType::vaList)
                    FailAt(pos_ - 1, QStringLiteral("Collection item expected"));
                while (PeekByte() != 0) {
                    Ident(false, true);
                    SkipValue(Tag(), depth + 1);
                }
                ++pos_;
            }
            return;
    }
}

void ByteSink::Ident(const QString& ident) {
    // Length and ASCII units in one append; the caller validated the identifier.
    char buf[kMaxIdentLength + 1];
    // Keeps the copy inside buf and the length within its single byte.
    const qsizetype n = std::min<qsizetype>(ident.size(), kMaxIdentLength);
    buf[0] = static_cast<char>(n);
    for (qsizetype i = 0; i < n; ++i) buf[i + 1] = static_cast<char>(ident[i].unicode());
    out_.append(buf, n + 1);
}

// The casts lose nothing, as IntTag chose a width that holds v: 200 becomes a vaInt16 tag followed
// by the bytes C8 00.
void ByteSink::Integer(int64_t v) {
    const TValueType tag = IntTag(v);
    Tag(tag);
    switch (tag) {
        case TValueType::vaInt8:
            Fixed(static_cast<int8_t>(v));
            break;
        case TValueType::vaInt16:
            Fixed(static_cast<int16_t>(v));
            break;
        case TValueType::vaInt32:
            Fixed(static_cast<int32_t>(v));
            break;
        default:
            Fixed(v);
            break;
    }
}

void ByteSink::String(const QString& s) {
    StringUnits(reinterpret_cast<const char16_t*>(s.utf16()), s.size());
}

// count is in UTF-16 units and is stored that way, as StringPayload expects; only the raw copy
// uses bytes. "ab" stores 2 and then four bytes.
void ByteSink::StringUnits(const char16_t* units, qsizetype count) {
    Tag(TValueType::vaString);
    Fixed(static_cast<uint32_t>(count));
    Raw(reinterpret_cast<const char*>(units), count * 2);
}

void ByteSink::Binary(const char* p, qsizetype n) {
    Tag(TValueType::vaBinary);
    Fixed(static_cast<uint32_t>(n));
    Raw(p, n);
}

}  // namespace qv::stream
