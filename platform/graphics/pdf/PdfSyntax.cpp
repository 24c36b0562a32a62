// The written form of PDF numbers, names and strings.

#include "platform/graphics/pdf/PdfSyntax_p.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace qv::pdf {

// Appends PDF tokens to a byte buffer, building the larger ones from the smaller: matrices from
// numbers, numbers, references and resource names from integers, text strings from literals.
// Nothing is cleared or returned except by ResourceName, and separators between tokens are mostly
// the caller's business.
void AppendInteger(std::string& out, int64_t value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

void AppendNumber(std::string& out, double value, int decimals) {
    static constexpr std::array<int64_t, 7> kScale{1, 10, 100, 1000, 10000, 100000, 1000000};
    decimals = std::clamp(decimals, 0, 6);
    // Beyond what a page can hold the value is clamped, as readers limit reals too.
    const double clamped = std::isfinite(value) ? std::clamp(value, -1e9, 1e9) : 0.0;
    // Integers from here on, so no exponent or decimal comma can appear, and 1e9 at six decimals
    // still fits as 1e15. Rounding comes before the sign test: -0.0001 at three decimals gives 0,
    // not -0.
    int64_t scaled =
        std::llround(clamped * static_cast<double>(kScale[static_cast<size_t>(decimals)]));
    if (scaled < 0) {
        out.push_back('-');
        scaled = -scaled;
    }
    const int64_t unit = kScale[static_cast<size_t>(decimals)];
    AppendInteger(out, scaled / unit);
    int64_t fraction = scaled % unit;
    if (fraction == 0) return;
    int digits = decimals;
    // The fraction is not 0 here, so the loop ends. For 0.05 at three decimals it turns 50 into 5
    // and leaves two digits; filling from the right then restores the leading zero, as 05.
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    out.push_back('.');
    std::array<char, 8> text{};
    for (int i = digits - 1; i >= 0; --i) {
        text[static_cast<size_t>(i)] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    out.append(text.data(), static_cast<size_t>(digits));
}

void AppendMatrix(std::string& out, const QTransform& m) {
    // These four multiply coordinates, which magnifies their rounding error, so they get more
    // decimals than the offsets.
    for (double v : {m.m11(), m.m12(), m.m21(), m.m22()}) {
        AppendNumber(out, v, 5);
        out.push_back(' ');
    }
    AppendNumber(out, m.dx(), 3);
    out.push_back(' ');
    AppendNumber(out, m.dy(), 3);
}

void AppendName(std::string& out, std::string_view name) {
    static constexpr std::string_view kDelimiters = "()<>[]{}/%#";
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.push_back('/');
    for (const char c : name) {
        // Unsigned, or bytes from 0x80 up could index kHex below zero. A space becomes #20.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || kDelimiters.find(c) != std::string_view::npos) {
            out.push_back('#');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        } else {
            out.push_back(c);
        }
    }
}

void AppendLiteral(std::string& out, std::string_view bytes) {
    out.push_back('(');
    for (const char c : bytes) {
        // Parentheses are escaped even when balanced, so the bytes need no counting. This also
        // covers UTF-16 text, where U+0128 has the low byte of an opening parenthesis.
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\r') {
            // A bare carriage return would be read as a line feed.
            out.append("\\r");
        } else {
            out.push_back(c);
        }
    }
    out.push_back(')');
}

void AppendTextString(std::string& out, const QString& text) {
    bool ascii = true;
    for (const QChar c : text) ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (ascii) {
        AppendLiteral(out, text.toLatin1().toStdString());
        return;
    }
    std::string utf16 = "\xFE\xFF";
    // Each QChar is one UTF-16 unit, so surrogate pairs come out in order, high byte first.
    for (const QChar c : text) {
        utf16.push_back(static_cast<char>(c.unicode() >> 8));
        utf16.push_back(static_cast<char>(c.unicode() & 0xFF));
    }
    AppendLiteral(out, utf16);
}

std::string ResourceName(std::string_view prefix, uint32_t object) {
    std::string name(prefix);
    AppendInteger(name, object);
    return name;
}

// The generation number is written as 0 for every object.
void AppendReference(std::string& out, uint32_t object) {
    AppendInteger(out, object);
    out.append(" 0 R");
}

}  // namespace qv::pdf
