#pragma once

// Checks shared by the component-stream fuzzers.

#include "platform/core/Filer.h"
#include "tests/core/TestComponents.h"

#include <cstdlib>

namespace qv::fuzz {

// Binary -> text -> binary must give back the bytes the text was made from.
inline void CheckRoundTrip(const QByteArray& binary) {
    TMemoryStream in(binary);
    TStringStream text;
    ObjectBinaryToText(in, text);
    const QByteArray consumed = binary.left(static_cast<qsizetype>(in.Position()));
    text.SetPosition(0);
    TMemoryStream back;
    ObjectTextToBinary(text, back);
    if (back.Bytes() != consumed) std::abort();
}

// Reading must either succeed or raise a read error that leaves nothing behind; whatever was
// read must be writable again.
inline void ReadThroughRegistry(const QByteArray& binary) {
    test::RegisterTestClasses();
    test::LoadedLog().clear();
    TComponent owner(nullptr);
    TMemoryStream in(binary);
    try {
        std::unique_ptr<TComponent> c(ReadNewComponent(in, &owner));
        TMemoryStream out;
        WriteComponent(out, *c);
    } catch (const EReadError&) {
        if (owner.ComponentCount() != 0) std::abort();
    }
}

}  // namespace qv::fuzz
