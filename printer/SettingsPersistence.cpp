// Stored properties of the component and its settings files.
#include "printer/qvSetPrinter.h"

#include "platform/core/FileReplace_p.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace qv {

void TqvSetPrinter::DefineProperties(TFiler& Filer) {
    TComponent::DefineProperties(Filer);
    Filer.DefineProperty(
        QStringLiteral("DevDataSize"), [this](TReader& Reader) { ReadDevDataSize(Reader); },
        [this](TWriter& Writer) { WriteDevDataSize(Writer); }, true);
    Filer.DefineBinaryProperty(
        QStringLiteral("ADevData"), [this](TStream& Stream) { ReadDevData(Stream); },
        [this](TStream& Stream) { WriteDevData(Stream); }, true);
    Filer.DefineProperty(
        QStringLiteral("DesignValue"), [this](TReader& Reader) { ReadDesignValue(Reader); },
        [this](TWriter& Writer) { WriteDesignValue(Writer); }, true);
}

void TqvSetPrinter::WriteDevDataSize(TWriter& Writer) const { Writer.WriteInteger(DevSize); }

void TqvSetPrinter::ReadDevDataSize(TReader& Reader) {
    try {
        DevSize = Reader.ReadInteger();
    } catch (const EReadError&) {
        DevSize = 0;  // a size of another kind means no image; the rest of the settings still load
    }
}

// An image that disagrees with DevSize is not written: it would not be taken back anyway.
void TqvSetPrinter::WriteDevData(TStream& Stream) const {
    if (!ASettings || ASettings->size() != static_cast<std::size_t>(std::max(DevSize, 0))) return;
    Stream.WriteBuffer(ASettings->data(), static_cast<int64_t>(ASettings->size()));
}

void TqvSetPrinter::ReadDevData(TStream& Stream) {
    const int64_t length = Stream.Size() - Stream.Position();
    const int32_t declared = DevSize;
    ASettings.reset();
    DevSize = static_cast<int32_t>(std::clamp<int64_t>(length, 0, INT32_MAX));
    if (length != declared) return;  // size and data disagree: no image
    std::vector<uint8_t> image(static_cast<std::size_t>(length));
    try {
        Stream.ReadBuffer(image.data(), length);
    } catch (const EReadError&) {
        return;  // a short image is no image; the component keeps none rather than a torn one
    }
    ASettings = std::move(image);
}

void TqvSetPrinter::WriteDesignValue(TWriter& Writer) const {
    try {
        Writer.WriteListBegin();
        Writer.WriteString(FPrinterName);
        Writer.WriteInteger(FOrientation == poPortrait ? 0 : 1);
        Writer.WriteString(FPaperName);
        Writer.WriteInteger(FPaperNumber);
        Writer.WriteInteger(FBinNumber);
        Writer.WriteInteger(FDriverVersion);
        Writer.WriteListEnd();
    } catch (const EWriteError&) {
        // the writer closes the list as far as it got; the rest of the component still follows
    }
}

// Fields read before a failure keep their values; orientation and the image's printer are
// taken only from a complete list.
void TqvSetPrinter::ReadDesignValue(TReader& Reader) {
    try {
        Reader.ReadListBegin();
        FPrinterName = Reader.ReadString();
        const int32_t orientation = Reader.ReadInteger();
        FPaperName = Reader.ReadString();
        FPaperNumber = Reader.ReadInteger();
        FBinNumber = Reader.ReadInteger();
        FDriverVersion = Reader.ReadInteger();
        Reader.ReadListEnd();
        if (orientation != 0 && orientation != 1) return;
        FOrientation = orientation == 0 ? poPortrait : poLandscape;
        FdsPrinterName = FPrinterName;
    } catch (const EReadError&) {
        // the reader resumes after the whole value
    }
}

// The stream goes to a temporary file beside AFile that replaces it only when it is complete
// on disk, so a failure never leaves a half-written settings file where a good one was.
bool TqvSetPrinter::SaveToFile(const QString& AFile) {
    if (FPrintersCount == 0) return false;
    TMemoryStream stream;
    try {
        WriteComponent(stream, *this);
    } catch (const Exception&) {
        return false;  // nothing was written, the old file stays
    }
    ReplaceFile(AFile, stream.Bytes());
    return true;
}

bool TqvSetPrinter::LoadFromFile(const QString& AFile) {
    if (FPrintersCount == 0 || !QFileInfo(AFile).isFile()) return false;
    TFileStream file(AFile, fmOpenRead | fmShareDenyNone);
    try {
        ReadComponent(file, *this);
    } catch (const Exception&) {
        return false;  // loading answers a bad file with false, not an exception
    }
    return true;
}

}  // namespace qv
