// The printer settings of the engine saved to and loaded from text.

#include "engine/qvPrev.h"
#include "engine/qvPrev_p.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"

namespace qv {

QString TCustomqvPrev::SavePrinterSettings() {
    try {
        TMemoryStream binary;
        WriteComponent(binary, *FState->FqvSetPrinter);
        binary.SetPosition(0);
        TStringStream text;
        ObjectBinaryToText(binary, text);
        return text.DataString();
    } catch (const std::exception&) {
        return {};  // an empty text tells the caller the settings could not be written
    }
}

void TCustomqvPrev::LoadPrinterSettings(const QString& Text) {
    TStringStream text(Text);
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    binary.SetPosition(0);
    ReadComponent(binary, *FState->FqvSetPrinter);
}

}  // namespace qv
