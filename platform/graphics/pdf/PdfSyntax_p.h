#pragma once

// Private to the toolkit: not installed and not part of its API.
// The written form of PDF numbers, names and strings, appended to a byte buffer.

#include <QString>
#include <QTransform>

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::pdf {

// A number with at most `decimals` digits after the point, trailing zeros dropped.
void AppendNumber(std::string& out, double value, int decimals = 3);
void AppendInteger(std::string& out, int64_t value);
// "a b c d e f" of a matrix.
void AppendMatrix(std::string& out, const QTransform& m);
// "/Name", other bytes than regular characters written as #xx.
void AppendName(std::string& out, std::string_view name);
// A text string: ASCII as a literal string, anything else as UTF-16BE with its byte-order mark.
void AppendTextString(std::string& out, const QString& text);
// A literal string of bytes, escaped where the syntax needs it.
void AppendLiteral(std::string& out, std::string_view bytes);
// A resource's name: prefix and the object's number.
std::string ResourceName(std::string_view prefix, uint32_t object);
// "n 0 R".
void AppendReference(std::string& out, uint32_t object);

}  // namespace qv::pdf
