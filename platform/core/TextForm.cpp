// Converts the component stream between its binary and its text form.

#include "platform/core/Filer.h"
#include "platform/core/StreamFormat_p.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace qv {

using stream::ByteCursor;
using stream::ByteSink;

// ---- binary -> text ----

namespace {

// Two converters between the binary and text forms of a component stream, one for each direction.
// ObjectBinaryToText gives TextWriter a ByteCursor, and the writer walks the tagged bytes
// recursively, appending to one string. ObjectTextToBinary decodes UTF-8, and TextParser reads it
// token by token, sending bytes to its ByteSink in the order it recognises them. Both build the
// complete result in memory before touching the output stream, so a conversion that raises an
// error midway writes nothing there.
constexpr int kHexBytesPerLine = 32;

// A vaIdent value spelled like one of these would come back from TextParser::Value as a constant,
// in any letter case, so the writer refuses it. Property names need no such test, because the
// parser recognises them by the '=' that follows.
bool IsAmbiguousIdent(const QString& ident) {
    return ident.compare(u"True", Qt::CaseInsensitive) == 0 ||
           ident.compare(u"False", Qt::CaseInsensitive) == 0 ||
           ident.compare(u"nil", Qt::CaseInsensitive) == 0;
}

// Decides which units may stand between quotes. Line breaks must be left out, since the parser
// fails at a CR or LF inside quotes, and a lone surrogate has no valid UTF-8 form. String tests
// for a complete pair itself.
bool IsPrintable(char16_t c) {
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !QChar::isSurrogate(c);
}

// Each reading method starts with the cursor on its construct and leaves it just past the
// construct's end mark, so that the next call can carry on from there. Value differs in that its
// caller has already read the tag.
class TextWriter {
  public:
    explicit TextWriter(ByteCursor& in) : in_(in) {}

    std::string& Out() { return out_; }

    // The binary order is header, properties, a zero, child components, a zero. A component with
    // an empty name is written as "object Class", without the colon.
    void Component(int indent, int depth) {
        if (depth > stream::kMaxDepth) in_.Fail(QStringLiteral("Components nested too deeply"));
        const stream::ComponentHeader h = in_.Header();
        Indent(indent);
        out_ += h.Inherited ? "inherited " : "object ";
        if (!h.Name.isEmpty()) {
            Latin1(h.Name);
            out_ += ": ";
        }
        Latin1(h.ClassName);
        out_ += '\n';
        Properties(indent + 2, depth + 1);
        while (in_.PeekByte() != 0) Component(indent + 2, depth + 1);
        // The loop only peeked at the zero that ends the children. If it stayed unread, the
        // parent's loop would take it for the end of its own children.
        in_.Byte();
        Indent(indent);
        out_ += "end\n";
    }

  private:
    // "Name = value" lines up to the end mark of a component or collection item.
    void Properties(int indent, int depth) {
        // Peeking leaves the first byte of a name in place for Ident; the zero itself is read
        // after the loop.
        while (in_.PeekByte() != 0) {
            Indent(indent);
            Latin1(in_.Ident(false, true));
            out_ += " = ";
            Value(in_.Tag(), indent, depth);
            out_ += '\n';
        }
        in_.Byte();
    }

    void Indent(int n) { out_.append(static_cast<size_t>(n), ' '); }
    void Latin1(const QString& ident) {  // identifiers are ASCII
        for (QChar c : ident) out_ += static_cast<char>(c.unicode());
    }

    void Value(TValueType tag, int indent, int depth) {
        if (depth > stream::kMaxDepth) in_.Fail(QStringLiteral("Values nested too deeply"));
        // The caller has just read the one-byte tag, so the tag's own offset is one back. Errors
        // about the value report that place.
        const int64_t at = in_.Pos() - 1;
        switch (tag) {
            case TValueType::vaNull:
                in_.FailAt(at, QStringLiteral("Value expected"));
            case TValueType::vaList: {
                out_ += '(';
                bool first = true;
                while (in_.PeekTag() != TValueType::vaNull) {
                    if (!first) out_ += ", ";
                    first = false;
                    Value(in_.Tag(), indent, depth + 1);
                }
                in_.Byte();
                out_ += ')';
                return;
            }
            case TValueType::vaInt8:
            case TValueType::vaInt16:
            case TValueType::vaInt32:
            case TValueType::vaInt64: {
                // The longest value, -9223372036854775808, takes 20 characters, so the buffer
                // cannot run out. All four widths print alike; the text does not record which one
                // was stored.
                char buf[24];
                const auto r = std::to_chars(buf, buf + sizeof buf, in_.IntPayload(tag));
                out_.append(buf, r.ptr);
                return;
            }
            case TValueType::vaDouble:
                Float(in_.DoublePayload());
                return;
            case TValueType::vaString:
                String(in_.StringPayload());
                return;
            case TValueType::vaIdent: {
                const QString ident = in_.Ident(false, true);
                if (IsAmbiguousIdent(ident))
                    in_.FailAt(at, QStringLiteral("Identifier %1 is reserved").arg(ident));
                Latin1(ident);
                return;
            }
            case TValueType::vaFalse:
                out_ += "False";
                return;
            case TValueType::vaTrue:
                out_ += "True";
                return;
            case TValueType::vaBinary:
                Binary(in_.BinaryPayload(), indent);
                return;
            case TValueType::vaSet: {
                out_ += '[';
                bool first = true;
                // An empty identifier is the end mark, so the loop's last read consumes it and no
                // extra Byte call is needed, unlike in a list.
                for (QString m = in_.Ident(true, false); !m.isEmpty(); m = in_.Ident(true, false)) {
                    if (!first) out_ += ", ";
                    first = false;
                    Latin1(m);
                }
                out_ += ']';
                return;
            }
            case TValueType::vaNil:
                out_ += "nil";
                return;
            case TValueType::vaCollection: {
                out_ += '<';
                // Reading the tag also consumes the closing vaNull. Each item is a vaList tag
                // followed by properties whose own zero Properties reads. An empty collection
                // comes out as "<>".
                for (TValueType item = in_.Tag(); item != TValueType::vaNull; item = in_.Tag()) {
                    if (item != TValueType::vaList)
                        in_.FailAt(in_.Pos() - 1, QStringLiteral("Collection item expected"));
                    out_ += '\n';
                    Indent(indent + 2);
                    out_ += "item\n";
                    Properties(indent + 4, depth + 1);
                    Indent(indent + 2);
                    out_ += "end";
                }
                out_ += '>';
                return;
            }
        }
    }

    // Without a precision, to_chars gives the shortest digits that read back as the same double.
    // 5.0 gives "5", which the parser would take for an integer, so ".0" is added; 1e+22 already
    // has its "e".
    void Float(double v) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
        out_ += text;
        if (text.find_first_of(".e") == std::string_view::npos) out_ += ".0";
    }

    // Expects a code point that is not a surrogate. U+3042, for example, takes the three-byte
    // branch and gives E3 81 82.
    void Utf8(char32_t cp) {
        if (cp < 0x80) {
            out_ += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out_ += static_cast<char>(0xC0 | (cp >> 6));
            out_ += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out_ += static_cast<char>(0xE0 | (cp >> 12));
            out_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out_ += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out_ += static_cast<char>(0xF0 | (cp >> 18));
            out_ += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out_ += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Quoted runs of printable characters (UTF-8); control codes and unpaired surrogates as #n.
    void String(const QString& s) {
        if (s.isEmpty()) {
            out_ += "''";
            return;
        }
        // True while a quote is open. For "it's" followed by a line feed, the inner quote is
        // doubled and the line feed closes the run, giving 'it''s'#10.
        bool quoted = false;
        const qsizetype n = s.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i].unicode();
            const bool pair =
                QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode());
            if (IsPrintable(c) || pair) {
                if (!quoted) out_ += '\'';
                quoted = true;
                if (c == u'\'') out_ += '\'';
                if (pair) {
                    // Advancing i takes the low half together with the high one; otherwise the
                    // next round would meet it alone and write it as a # code.
                    Utf8(QChar::surrogateToUcs4(c, s[++i].unicode()));
                } else {
                    Utf8(c);
                }
            } else {
                if (quoted) out_ += '\'';
                quoted = false;
                out_ += '#';
                char buf[8];
                const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned>(c));
                out_.append(buf, r.ptr);
            }
        }
        if (quoted) out_ += '\'';
    }

    void Binary(const QByteArray& b, int indent) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out_ += '{';
        const auto lineIndent = static_cast<size_t>(indent + 2);
        // Forty bytes give one line of 64 digits and one of 16. With no bytes the loop does not
        // run and the result is "{}".
        for (qsizetype i = 0; i < b.size(); i += kHexBytesPerLine) {
            out_ += '\n';
            out_.append(lineIndent, ' ');
            const qsizetype end = std::min<qsizetype>(b.size(), i + kHexBytesPerLine);
            const size_t start = out_.size();
            out_.resize(start + static_cast<size_t>(end - i) * 2);
            // The pointer must be taken after the resize, which may move the string's memory.
            char* p = out_.data() + start;
            for (qsizetype k = i; k < end; ++k) {
                const auto byte = static_cast<uint8_t>(b[k]);
                *p++ = kHex[byte >> 4];
                *p++ = kHex[byte & 0xF];
            }
        }
        out_ += '}';
    }

    ByteCursor& in_;
    std::string out_;
};

}  // namespace

// ReadAll takes the stream to its end, so the position is set again afterwards: just past the
// component on success, or where the cursor stopped when Component raises, before the error
// travels on. Data after the component can then still be read from In.
void ObjectBinaryToText(TStream& In, TStream& Out) {
    const int64_t start = In.Position();
    const QByteArray bytes = In.ReadAll();
    ByteCursor in(bytes, start);
    in.Signature();
    TextWriter writer(in);
    try {
        writer.Component(0, 0);
    } catch (...) {
        In.SetPosition(start + in.Pos());
        throw;
    }
    In.SetPosition(start + in.Pos());
    const std::string& text = writer.Out();
    Out.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

// ---- text -> binary ----

namespace {

// The kind tells which member holds the token's value: text_ for Ident and String, int_ for Int,
// float_ for Float and sym_ for Symbol. The other members may still hold values of earlier tokens.
enum class Tok { End, Ident, Int, Float, String, Symbol };

// A recursive-descent parser with one current token, tok_, and pos_ just past it. The grammar
// methods expect their first token to be current and leave the token after their construct
// current; BinaryBlock instead stops on its closing brace. Bytes go out during parsing, so the
// order of the out_ calls is the binary layout.
class TextParser {
  public:
    // cs_ points into s_, so s_ has to be declared first and must not be modified afterwards.
    explicit TextParser(QString text)
        : s_(std::move(text)), cs_(reinterpret_cast<const char16_t*>(s_.constData())) {}

    // Next loads the first token, which Component expects to find. After the outermost "end" only
    // blanks may follow.
    QByteArray Parse() {
        out_.Raw(stream::kSignature, sizeof stream::kSignature);
        Next();
        Component(0);
        if (tok_ != Tok::End) Fail(QStringLiteral("Text after the final end"));
        return out_.Bytes();
    }

  private:
    // Reports the start of the current token, so a check has to fail before Next moves on if it is
    // to point at the culprit. Columns count UTF-16 units from 1.
    [[noreturn]] void Fail(const QString& what) const {
        throw EReadError(
            QStringLiteral("Line %1, column %2: %3").arg(tokLine_).arg(tokCol_).arg(what));
    }

    bool IsKeyword(const char16_t* kw) const {
        return tok_ == Tok::Ident && text_.compare(QStringView(kw), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(char16_t c) const { return tok_ == Tok::Symbol && sym_ == c; }
    void Expect(char16_t c) {
        if (!IsSymbol(c)) Fail(QStringLiteral("'%1' expected").arg(QChar(c)));
        Next();
    }

    // The tokenizer accepts dots inside identifiers, so Font.Size arrives as one token and the
    // undotted case has to be refused here. The text is copied before Next, which may overwrite
    // text_.
    QString Ident(bool dotted, const char* what) {
        if (tok_ != Tok::Ident) Fail(QStringLiteral("%1 expected").arg(QLatin1StringView(what)));
        const bool ok = dotted ? stream::IsValidDottedIdent(text_)
                               : (IsValidIdent(text_) && text_.size() <= stream::kMaxIdentLength);
        if (!ok) Fail(QStringLiteral("Invalid %1 '%2'").arg(QLatin1StringView(what), text_));
        QString ident = text_;
        Next();
        return ident;
    }

    void Component(int depth) {
        if (depth > stream::kMaxDepth) Fail(QStringLiteral("Objects nested too deeply"));
        if (IsKeyword(u"inherited")) {
            out_.Byte(stream::kInheritedFlag);
        } else if (!IsKeyword(u"object")) {
            Fail(QStringLiteral("'object' expected"));
        }
        Next();
        // Text has the name before the class, while the binary has the class first. The first
        // identifier is therefore held back until a ':' shows whether it was a name; without one
        // it is the class and the name stays empty.
        QString first = Ident(false, "name");
        QString name;
        QString className = first;
        if (IsSymbol(u':')) {
            Next();
            name = first;
            className = Ident(false, "class name");
        }
        out_.Ident(className);
        out_.Ident(name);
        bool children = false;
        for (;;) {
            if (tok_ != Tok::Ident) Fail(QStringLiteral("Property, object or 'end' expected"));
            // Looking for '=' comes before the keyword tests, so a property called End or Object
            // is still read as a property.
            if (PeekSymbol() == u'=') {
                if (children) Fail(QStringLiteral("Property after a nested object"));
                Property(depth);
                continue;
            }
            if (IsKeyword(u"end")) {
                Next();
                break;
            }
            if (IsKeyword(u"object") || IsKeyword(u"inherited")) {
                // The zero that ends the properties goes out once, ahead of the first child.
                // Without children it is written after the loop instead, so a childless component
                // ends in two zeros.
                if (!children) out_.Byte(0);
                children = true;
                Component(depth + 1);
                continue;
            }
            // Stepping past the name makes the error point at the token found where '=' should be.
            Next();
            Fail(QStringLiteral("'=' expected"));
        }
        if (!children) out_.Byte(0);
        out_.Byte(0);
    }

    void Property(int depth) {
        out_.Ident(Ident(true, "property name"));
        Expect(u'=');
        Value(depth + 1);
    }

    void Value(int depth) {
        if (depth > stream::kMaxDepth) Fail(QStringLiteral("Values nested too deeply"));
        switch (tok_) {
            case Tok::Int:
                out_.Integer(int_);
                Next();
                return;
            case Tok::Float:
                out_.Tag(TValueType::vaDouble);
                out_.Fixed(float_);
                Next();
                return;
            case Tok::String:
                out_.String(text_);
                Next();
                return;
            case Tok::Ident:
                if (IsKeyword(u"True")) {
                    out_.Tag(TValueType::vaTrue);
                    Next();
                } else if (IsKeyword(u"False")) {
                    out_.Tag(TValueType::vaFalse);
                    Next();
                } else if (IsKeyword(u"nil")) {
                    out_.Tag(TValueType::vaNil);
                    Next();
                } else {
                    out_.Tag(TValueType::vaIdent);
                    out_.Ident(Ident(true, "identifier"));
                }
                return;
            case Tok::Symbol:
                break;
            case Tok::End:
                Fail(QStringLiteral("Value expected"));
        }
        if (IsSymbol(u'(')) {
            Next();
            out_.Tag(TValueType::vaList);
            // Commas between list elements are optional: (1 2) and (1, 2) give the same bytes, and
            // a comma before ')' is accepted.
            while (!IsSymbol(u')')) {
                if (tok_ == Tok::End) Fail(QStringLiteral("')' expected"));
                Value(depth + 1);
                if (IsSymbol(u',')) Next();
            }
            Next();
            out_.Byte(0);
        } else if (IsSymbol(u'[')) {
            Next();
            out_.Tag(TValueType::vaSet);
            // Stricter than a list: [a b] is an error. [a,] passes, because ']' is tested again
            // after the comma.
            while (!IsSymbol(u']')) {
                out_.Ident(Ident(false, "set member"));
                if (IsSymbol(u',')) {
                    Next();
                } else if (!IsSymbol(u']')) {
                    Fail(QStringLiteral("',' or ']' expected"));
                }
            }
            Next();
            out_.Byte(0);
        } else if (IsSymbol(u'{')) {
            BinaryBlock();
            Next();
        } else if (IsSymbol(u'<')) {
            Next();
            out_.Tag(TValueType::vaCollection);
            while (!IsSymbol(u'>')) {
                if (!IsKeyword(u"item")) Fail(QStringLiteral("'item' or '>' expected"));
                Next();
                out_.Tag(TValueType::vaList);
                // As in Component, "end" followed by '=' is a property of that name and does not
                // close the item.
                while (!(IsKeyword(u"end") && PeekSymbol() != u'=')) {
                    if (tok_ != Tok::Ident) Fail(QStringLiteral("Property or 'end' expected"));
                    Property(depth + 1);
                }
                Next();
                out_.Byte(0);
            }
            Next();
            out_.Byte(0);
        } else {
            Fail(QStringLiteral("Value expected"));
        }
    }

    // Reads hex digits up to '}' straight from the text (the token was '{').
    void BinaryBlock() {
        // The digits cannot go through Next: "0A" would start as a number and fail at the letter.
        const qsizetype size = s_.size();
        const qsizetype close = s_.indexOf(u'}', pos_);
        if (close < 0) {
            pos_ = size;
            Fail(QStringLiteral("'}' expected"));
        }
        // Two digits make a byte, so half the distance to the brace is an upper bound, and blanks
        // only lower the real count. "{0A FF}" has five units between the braces, room for two
        // bytes, and uses both. The excess is cut off after the loop.
        std::string bytes(static_cast<size_t>(close - pos_) / 2, '\0');
        char* out = bytes.data();
        const auto hex = [](char16_t c) { return c < 128 ? kHexValue[c] : -1; };
        // Errors in the block should point at the offending digit and not at '{', so the token's
        // position is replaced first.
        const auto failAt = [&](qsizetype p, const QString& what) {
            tokLine_ = line_;
            tokCol_ = static_cast<int>(p - lineStart_) + 1;
            Fail(what);
        };
        for (qsizetype p = pos_; p < close;) {
            const char16_t c = cs_[p];
            const int high = hex(c);
            if (high >= 0) {  // bytes come as digit pairs
                // Both digits of a byte must be adjacent and inside the braces. "{0A F}" reports
                // an odd number of digits, "{0G}" a missing hex digit.
                const int low = p + 1 < close ? hex(cs_[p + 1]) : -1;
                if (low < 0) {
                    const bool odd = p + 1 >= close || QChar::isSpace(cs_[p + 1]);
                    failAt(p + 1, odd ? QStringLiteral("Odd number of hex digits")
                                      : QStringLiteral("Hex digit expected"));
                }
                *out++ = static_cast<char>(high << 4 | low);
                p += 2;
                continue;
            }
            if (c == u'\n') {
                ++line_;
                lineStart_ = p + 1;
            } else if (c != u' ' && c != u'\t' && c != u'\r') {
                failAt(p, QStringLiteral("Hex digit expected"));
            }
            ++p;
        }
        bytes.resize(static_cast<size_t>(out - bytes.data()));
        if (bytes.size() > std::numeric_limits<uint32_t>::max())
            Fail(QStringLiteral("Binary value too long"));
        pos_ = close + 1;
        out_.Binary(bytes.data(), static_cast<qsizetype>(bytes.size()));
        // The closing brace becomes the current token, so Value steps over it with Next as it does
        // for other brackets.
        tok_ = Tok::Symbol;
        sym_ = u'}';
    }

    // Digit values by character code, -1 for everything else. The table has 128 entries, so a unit
    // must be checked against that bound before indexing, as the hex lambda does.
    static constexpr auto kHexValue = [] {
        std::array<int8_t, 128> t{};
        t.fill(-1);
        for (int i = 0; i < 10; ++i) t[static_cast<size_t>('0' + i)] = static_cast<int8_t>(i);
        for (int i = 0; i < 6; ++i) {
            t[static_cast<size_t>('A' + i)] = static_cast<int8_t>(10 + i);
            t[static_cast<size_t>('a' + i)] = static_cast<int8_t>(10 + i);
        }
        return t;
    }();

    // Gives the first non-blank unit after the current token, whether or not it is a symbol, and
    // NUL at the end of the text. It moves neither pos_ nor the line count, so the tokenizer still
    // reads that unit normally.
    char16_t PeekSymbol() {
        qsizetype p = pos_;
        while (p < s_.size() &&
               (cs_[p] == u' ' || cs_[p] == u'\t' || cs_[p] == u'\r' || cs_[p] == u'\n'))
            ++p;
        return p < s_.size() ? cs_[p] : u'\0';
    }

    void SkipSpace() {
        while (pos_ < s_.size()) {
            const char16_t c = cs_[pos_];
            // Only LF starts a new line, so CRLF counts once. line_ and lineStart_ change
            // together, or reported columns would be wrong.
            if (c == u'\n') {
                ++line_;
                lineStart_ = pos_ + 1;
            } else if (c != u' ' && c != u'\t' && c != u'\r') {
                return;
            }
            ++pos_;
        }
    }

    static bool IdentStart(char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    }
    static bool IdentChar(char16_t c) { return IdentStart(c) || (c >= u'0' && c <= u'9'); }

    void Next() {
        SkipSpace();
        // Recorded after the blanks and before the token is read, so errors raised by Number and
        // StringToken point at the token's start.
        tokLine_ = line_;
        tokCol_ = static_cast<int>(pos_ - lineStart_) + 1;
        if (pos_ >= s_.size()) {
            tok_ = Tok::End;
            return;
        }
        const char16_t c = cs_[pos_];
        if (IdentStart(c)) {
            const qsizetype start = pos_;
            while (pos_ < s_.size() && (IdentChar(cs_[pos_]) || cs_[pos_] == u'.')) ++pos_;
            text_ = s_.mid(start, pos_ - start);
            tok_ = Tok::Ident;
            return;
        }
        if ((c >= u'0' && c <= u'9') || c == u'-') {
            Number();
            return;
        }
        if (c == u'\'' || c == u'#') {
            StringToken();
            return;
        }
        // '+' is absent because StringToken consumes it between two runs; anywhere else it is an
        // unexpected character.
        if (QStringView(u"=:()[]{}<>,").contains(QChar(c))) {
            ++pos_;
            tok_ = Tok::Symbol;
            sym_ = c;
            return;
        }
        Fail(QStringLiteral("Unexpected character"));
    }

    // Collects characters loosely and lets from_chars judge them. "1.2.3" is collected whole, but
    // the conversion stops after "1.2", short of the end, and is refused. Integers beyond the
    // range of int64_t fail too.
    void Number() {
        const qsizetype start = pos_;
        if (cs_[pos_] == u'-') ++pos_;
        bool isFloat = false;
        while (pos_ < s_.size()) {
            const char16_t c = cs_[pos_];
            if (c >= u'0' && c <= u'9') {
                ++pos_;
            } else if (c == u'.' || c == u'e' || c == u'E') {
                isFloat = true;
                ++pos_;
                if ((c == u'e' || c == u'E') && pos_ < s_.size() &&
                    (cs_[pos_] == u'-' || cs_[pos_] == u'+'))
                    ++pos_;
            } else {
                break;
            }
        }
        // Refuses "12px" instead of splitting it into a number and an identifier.
        if (pos_ < s_.size() && IdentChar(cs_[pos_])) Fail(QStringLiteral("Invalid number"));
        const QByteArray digits = s_.mid(start, pos_ - start).toLatin1();
        const char* b = digits.constData();
        const char* e = b + digits.size();
        if (isFloat) {
            const auto r = std::from_chars(b, e, float_);
            if (r.ec != std::errc() || r.ptr != e || !std::isfinite(float_))
                Fail(QStringLiteral("Invalid number"));
            tok_ = Tok::Float;
        } else {
            const auto r = std::from_chars(b, e, int_);
            if (r.ec != std::errc() || r.ptr != e) Fail(QStringLiteral("Invalid number"));
            tok_ = Tok::Int;
        }
    }

    // Quoted runs and #codes, joined directly or with '+' (across lines too).
    void StringToken() {
        QString value;
        // Runs that touch or are linked by '+' make one token; a blank alone ends it. In a list,
        // ('a' 'b') is two strings and ('a' + 'b') is one, "ab".
        for (;;) {
            if (pos_ < s_.size() && cs_[pos_] == u'\'') {
                ++pos_;
                for (;;) {
                    if (pos_ >= s_.size() || cs_[pos_] == u'\n' || cs_[pos_] == u'\r') {
                        Fail(QStringLiteral("Unterminated string"));
                    }
                    if (cs_[pos_] == u'\'') {
                        // A doubled quote stands for one quote character, so both must be checked
                        // before a quote is taken as the end of the run.
                        if (pos_ + 1 < s_.size() && cs_[pos_ + 1] == u'\'') {
                            value += u'\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    value += cs_[pos_++];
                }
            } else if (pos_ < s_.size() && cs_[pos_] == u'#') {
                ++pos_;
                const qsizetype start = pos_;
                // Eight digits at most keep the number within a uint, so toUInt fails only when no
                // digit follows the '#'. Values past 0x10FFFF are refused separately.
                while (pos_ < s_.size() && cs_[pos_] >= u'0' && cs_[pos_] <= u'9' &&
                       pos_ - start < 8)
                    ++pos_;
                bool ok = false;
                const uint code = s_.mid(start, pos_ - start).toUInt(&ok);
                if (!ok || code > 0x10FFFF) Fail(QStringLiteral("Invalid character code"));
                // #128512 becomes the surrogate pair D83D DE00. Smaller codes stay a single unit
                // even when they are surrogates, which lets an unpaired one written by TextWriter
                // return unchanged.
                if (code > 0xFFFF) {
                    const char32_t cp = code;
                    value += QString::fromUcs4(&cp, 1);
                } else {
                    value += QChar(static_cast<char16_t>(code));
                }
            } else {
                // A '+' continues the string with the next run.
                const qsizetype save = pos_;
                // The three members are saved and restored together. Moving only pos_ back would
                // count the skipped line breaks twice.
                const int saveLine = line_;
                const qsizetype saveLineStart = lineStart_;
                SkipSpace();
                if (pos_ < s_.size() && cs_[pos_] == u'+') {
                    ++pos_;
                    SkipSpace();
                    if (pos_ < s_.size() && (cs_[pos_] == u'\'' || cs_[pos_] == u'#')) continue;
                    Fail(QStringLiteral("String expected after '+'"));
                }
                pos_ = save;
                line_ = saveLine;
                lineStart_ = saveLineStart;
                break;
            }
            if (value.size() > std::numeric_limits<int32_t>::max() / 2)
                Fail(QStringLiteral("String too long"));
        }
        text_ = std::move(value);
        tok_ = Tok::String;
    }

    QString s_;
    const char16_t* cs_;  // s_'s units, read without detaching
    qsizetype pos_ = 0;
    int line_ = 1;
    // Offset of the current line's first unit; a column is the distance from here plus one.
    qsizetype lineStart_ = 0;
    int tokLine_ = 1;
    int tokCol_ = 1;

    Tok tok_ = Tok::End;
    QString text_;
    char16_t sym_ = 0;
    int64_t int_ = 0;
    double float_ = 0;

    ByteSink out_;
};

}  // namespace

void ObjectTextToBinary(TStream& In, TStream& Out) {
    QByteArray bytes = In.ReadAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the input an error instead of keeping it
    // for a later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result becomes a QString, so hasError means something only
    // after this line.
    QString text = utf8(bytes);
    if (utf8.hasError()) throw EReadError(QStringLiteral("Component text is not valid UTF-8"));
    const QByteArray binary = TextParser(std::move(text)).Parse();
    Out.WriteBuffer(binary.constData(), binary.size());
}

}  // namespace qv
