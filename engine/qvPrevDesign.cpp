#include "engine/qvPrev.h"

namespace qv {

namespace {

constexpr int kDesignTexts = 3;
constexpr int kDesignValues = 13;

bool IsIntegerValue(TValueType type) {
    return type == TValueType::vaInt8 || type == TValueType::vaInt16 || type == TValueType::vaInt32;
}

}  // namespace

void TCustomqvPrev::DefineProperties(TFiler& Filer) {
    TComponent::DefineProperties(Filer);
    Filer.DefineProperty(
        QStringLiteral("DesignPaperValue"), [this](TReader& r) { ReadDesignPaperValue(r); },
        [this](TWriter& w) { WriteDesignPaperValue(w); }, true);
    Filer.DefineBinaryProperty(
        QStringLiteral("PrinterData"), [this](TStream& s) { ReadPrinterData(s); },
        [this](TStream& s) { WritePrinterData(s); }, true);
}

void TCustomqvPrev::WriteDesignPaperValue(TWriter& Writer) {
    TqvSetPrinter& p = *FqvSetPrinter;
    const TPrinterOrientation orientation = p.Orientation();
    FPrinterName = p.PrinterName();
    FPaperName = p.PaperName();
    FBinName = p.BinName();
    FPaperNumber = p.PaperNumber();
    Writer.WriteListBegin();
    Writer.WriteString(FPrinterName);
    Writer.WriteString(FPaperName);
    Writer.WriteString(FBinName);
    for (int32_t value :
         {FPaperWidth, FPaperHeight, FXResolution, FYResolution, orientation == poLandscape ? 1 : 0,
          FLeftOffset, FRightOffset, FTopOffset, FBottomOffset, FPaperNumber})
        Writer.WriteInteger(value);
    Writer.WriteListEnd();
}

void TCustomqvPrev::ReadDesignPaperValue(TReader& Reader) {
    if (Reader.NextValue() != TValueType::vaList) {
        Reader.SkipValue();
        return;
    }
    QString* const texts[kDesignTexts] = {&FPrinterName, &FPaperName, &FBinName};
    int32_t* const values[kDesignValues - kDesignTexts] = {
        &FPaperWidth, &FPaperHeight, &FXResolution, &FYResolution,  &FOrientation,
        &FLeftOffset, &FRightOffset, &FTopOffset,   &FBottomOffset, &FPaperNumber};
    // A value of another kind ends the taking over; the list is still read to its end so that
    // the rest of the stream stays in step.
    bool taking = true;
    int index = 0;
    Reader.ReadListBegin();
    while (!Reader.EndOfList()) {
        const TValueType type = Reader.NextValue();
        if (taking && index < kDesignTexts && type == TValueType::vaString) {
            *texts[index] = Reader.ReadString();
        } else if (taking && index >= kDesignTexts && index < kDesignValues &&
                   IsIntegerValue(type)) {
            *values[index - kDesignTexts] = Reader.ReadInteger();
        } else {
            taking = false;
            Reader.SkipValue();
        }
        ++index;
    }
    Reader.ReadListEnd();
}

void TCustomqvPrev::WritePrinterData(TStream& Stream) { WriteComponent(Stream, *FTempSetPrinter); }

void TCustomqvPrev::ReadPrinterData(TStream& Stream) {
    if (Stream.Size() < 1) return;
    try {
        ReadComponent(Stream, *FTempSetPrinter);
    } catch (const Exception&) {
        // A block that cannot be read leaves the internal component as it was read so far.
    }
}

}  // namespace qv
