// Feeds arbitrary bytes to the binary component reader and the binary -> text converter.

#include "fuzz/core/FuzzCommon.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Most inputs would die at the signature; give the rest a valid one half of the time.
    if (!bytes.startsWith("QVC1") && size > 0 && (data[0] & 1) != 0) {
        bytes = QByteArray("QVC1") + bytes.mid(1);
    }
    qv::fuzz::ReadThroughRegistry(bytes);
    try {
        qv::fuzz::CheckRoundTrip(bytes);
    } catch (const qv::EReadError&) {
        // refusing bad input with an error is the expected outcome
    }
    return 0;
}
