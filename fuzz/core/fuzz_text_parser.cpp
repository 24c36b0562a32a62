// Feeds arbitrary text to the component text parser; what parses must survive both
// conversions and a read.

#include "fuzz/core/FuzzCommon.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::TMemoryStream text(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    qv::TMemoryStream binary;
    try {
        qv::ObjectTextToBinary(text, binary);
    } catch (const qv::EReadError&) {
        return 0;  // refusing bad input with an error is the expected outcome
    }
    const QByteArray bytes = binary.Bytes();
    qv::fuzz::CheckRoundTrip(bytes);  // must not throw: the parser's output is well formed
    qv::fuzz::ReadThroughRegistry(bytes);
    return 0;
}
