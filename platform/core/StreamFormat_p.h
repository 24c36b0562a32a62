#pragma once

// Private to the toolkit: not installed and not part of its API.
// Internal to the component stream reader, writer and converters.

#include "platform/core/ByteView_p.h"
#include "platform/core/Exception.h"
#include "platform/core/Filer.h"

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>

namespace qv::stream {

inline constexpr char kSignature[4] = {'Q', 'V', 'C', '1'};
inline constexpr uint8_t kInheritedFlag = 0xF1;
inline constexpr int kMaxIdentLength = 127;
inline constexpr int kMaxDepth = 64;  // nested components, lists and collections together
inline constexpr uint8_t kLastTag = static_cast<uint8_t>(TValueType::vaCollection);

static_assert(std::endian::native == std::endian::little, "stream code assumes little-endian");

// An identifier, or several joined by dots ("qvPrev1.Default").
bool IsValidDottedIdent(const QString& ident);
bool IsValidDottedIdent(const char* data, int length);

// Encoding of an integer in the smallest width that holds it.
TValueType IntTag(int64_t v);

// The start of a component record: the inherited flag, the class name and the component name.
struct ComponentHeader {
    int64_t At = 0;  // cursor positions, for messages
    int64_t NameAt = 0;
    bool Inherited = false;
    QString ClassName;
    QString Name;
};

// A read position over the bytes of a binary stream. Unlike the view below it, a read past the
// end raises EReadError naming the offset within the original stream.
class ByteCursor {
  public:
    ByteCursor(const QByteArray& bytes, int64_t baseOffset)
        : view_(bytes), size_(bytes.size()), base_(baseOffset) {}

    [[noreturn]] void Fail(const QString& what) const;
    [[noreturn]] void FailAt(int64_t pos, const QString& what) const;

    int64_t Pos() const { return pos_; }
    void SetPos(int64_t pos) { pos_ = pos; }
    int64_t Remaining() const { return size_ - pos_; }
    int64_t Offset() const { return base_ + pos_; }

    uint8_t PeekByte() const {
        if (pos_ >= size_) Fail(QStringLiteral("Unexpected end of stream"));
        return view_.U8(static_cast<size_t>(pos_));
    }
    uint8_t Byte() {
        const uint8_t b = PeekByte();
        ++pos_;
        return b;
    }
    template <class T>
    T Fixed() {
        Need(sizeof(T));
        const T v = view_.LE<T>(static_cast<size_t>(pos_));
        pos_ += static_cast<int64_t>(sizeof(T));
        return v;
    }
    void Need(int64_t count) const {
        if (count < 0 || count > Remaining()) {
            Fail(QStringLiteral("Unexpected end of stream (%1 bytes needed, %2 left)")
                     .arg(count)
                     .arg(Remaining()));
        }
    }
    const char* Take(int64_t count) {
        Need(count);
        const char* p = view_.Bytes(static_cast<size_t>(pos_), static_cast<size_t>(count)).data();
        pos_ += count;
        return p;
    }
    // A length-prefixed identifier; empty only when allowEmpty.
    QString Ident(bool allowEmpty, bool dotted);
    void Signature();
    ComponentHeader Header();
    // A value tag, checked.
    TValueType Tag();
    TValueType PeekTag() const;
    // Payloads (the tag already read).
    int64_t IntPayload(TValueType tag);  // smallest-width check included
    QString StringPayload();
    QByteArray BinaryPayload();
    double DoublePayload();
    double NumberPayload(TValueType tag);  // a float, or an integer as a float
    void SkipValue(TValueType tag, int depth);

  private:
    ByteView view_;
    int64_t size_;
    int64_t pos_ = 0;
    int64_t base_;
};

// Appends the binary encodings.
class ByteSink {
  public:
    QByteArray& Bytes() { return out_; }
    void Byte(uint8_t b) { out_.append(static_cast<char>(b)); }
    void Tag(TValueType t) { Byte(static_cast<uint8_t>(t)); }
    template <class T>
    void Fixed(T v) {
        out_.append(reinterpret_cast<const char*>(&v), sizeof(T));
    }
    void Raw(const char* p, qsizetype n) { out_.append(p, n); }
    void Ident(const QString& ident);  // caller validated; ASCII
    void Integer(int64_t v);           // tag and payload
    void String(const QString& s);     // tag and payload
    void StringUnits(const char16_t* units, qsizetype count);
    void Binary(const char* p, qsizetype n);  // tag and payload

  private:
    QByteArray out_;
};

}  // namespace qv::stream
