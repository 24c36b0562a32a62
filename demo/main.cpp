// qvdemo FILE: prints the text form of a component stream file (binary or text form).

#include "platform/core/Filer.h"
#include "platform/core/Streams.h"

#include <cstdio>
#include <cstring>

namespace {

int PrintTextForm(const QString& path) {
    qv::TMemoryStream input;
    input.LoadFromFile(path);
    qv::TMemoryStream binary;
    const bool isBinary = input.Size() >= 4 && std::memcmp(input.Memory(), "QVC1", 4) == 0;
    if (isBinary) {
        binary.LoadFromStream(input);
    } else {
        // Through the binary form, so the text is checked and printed in its normal layout.
        qv::ObjectTextToBinary(input, binary);
    }
    binary.SetPosition(0);
    qv::TStringStream text;
    qv::ObjectBinaryToText(binary, text);
    std::fwrite(text.Memory(), 1, static_cast<size_t>(text.Size()), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf(
            "usage: qvdemo FILE\n"
            "Prints the text form of a component stream file (binary or text).\n");
        return argc == 1 ? 0 : 2;
    }
    try {
        return PrintTextForm(QString::fromLocal8Bit(argv[1]));
    } catch (const qv::Exception& e) {
        std::fprintf(stderr, "qvdemo: %s\n", e.what());
        return 1;
    }
}
