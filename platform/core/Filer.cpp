// Writing and reading whole components through a stream.

#include "platform/core/Filer.h"

namespace qv {

TFiler::~TFiler() = default;

void WriteComponent(TStream& Stream, const TComponent& Instance) {
    TWriter writer(Stream);
    // WriteRootComponent flushes the writer, whose destructor does not, so the bytes are in Stream
    // on return.
    writer.WriteRootComponent(Instance);
}

void ReadComponent(TStream& Stream, TComponent& Into) {
    TReader reader(Stream);
    reader.ReadRootComponent(Into);
}

TComponent* ReadNewComponent(TStream& Stream, TComponent* Owner) {
    TReader reader(Stream);
    return reader.ReadNewRootComponent(Owner);
}

QString ComponentToText(const TComponent& Instance) {
    TMemoryStream binary;
    WriteComponent(binary, Instance);
    // Writing leaves the position past the last byte, and reading starts at the current position,
    // hence the rewind.
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(binary, text);
    return text.DataString();
}

void ComponentFromText(const QString& Text, TComponent& Into) {
    TStringStream text(Text);
    TMemoryStream binary;
    // Converts the whole text before Into is touched, so malformed text raises EReadError and
    // leaves Into unchanged.
    ObjectTextToBinary(text, binary);
    binary.SetPosition(0);
    ReadComponent(binary, Into);
}

}  // namespace qv
