// The engine's own stored values: the design-time paper and its internal printer settings.
#include "engine/qvPrev.h"
#include "engine/qvPrev_p.h"

#include "platform/core/Filer.h"
#include "platform/graphics/images/Icon.h"

namespace qv {

namespace {

// Only a crafted stream holds printer data inside printer data (a printer-settings component
// owns no components). Following it would nest one reader per level, each copying the rest of
// the stream and going deeper on the stack, so inner printer data is skipped.
thread_local int gPrinterDataReads = 0;

class PrinterDataRead {
  public:
    PrinterDataRead() { ++gPrinterDataReads; }
    ~PrinterDataRead() { --gPrinterDataReads; }
    PrinterDataRead(const PrinterDataRead&) = delete;
    PrinterDataRead& operator=(const PrinterDataRead&) = delete;
};

}  // namespace

void TCustomqvPrev::DefineProperties(TFiler& Filer) {
    TComponent::DefineProperties(Filer);
    // The icon is stored as the bytes of an icon file, under the path a nested picture has.
    Filer.DefineBinaryProperty(
        QStringLiteral("FormIcon.Data"), [this](TStream& s) { ReadFormIcon(s); },
        [this](TStream& s) { WriteFormIcon(s); }, !FState->FFormIcon->Empty());
    Filer.DefineProperty(
        QStringLiteral("DesignPaperValue"), [this](TReader& r) { ReadDesignPaperValue(r); },
        [this](TWriter& w) { WriteDesignPaperValue(w); }, true);
    Filer.DefineBinaryProperty(
        QStringLiteral("PrinterData"), [this](TStream& s) { ReadPrinterData(s); },
        [this](TStream& s) { WritePrinterData(s); }, true);
}

void TCustomqvPrev::WriteDesignPaperValue(TWriter& Writer) {
    // Without a printer the component answers empty names and no paper; the design values
    // the engine holds are written back as they are, so a re-save loses nothing.
    bool landscape = FState->FOrientation != 0;
    if (!FState->FNoPrinter) {
        TqvSetPrinter& p = *FState->FqvSetPrinter;
        landscape = p.Orientation() == poLandscape;
        FState->FPrinterName = p.PrinterName();
        FState->FPaperName = p.PaperName();
        FState->FBinName = p.BinName();
        FState->FPaperNumber = p.PaperNumber();
    }
    try {
        Writer.WriteListBegin();
        for (const QString* text : {&FState->FPrinterName, &FState->FPaperName, &FState->FBinName})
            Writer.WriteString(*text);
        for (const int32_t value :
             {FState->FPaperWidth, FState->FPaperHeight, FState->FXResolution, FState->FYResolution,
              landscape ? 1 : 0, FState->FLeftOffset, FState->FRightOffset, FState->FTopOffset,
              FState->FBottomOffset, FState->FPaperNumber})
            Writer.WriteInteger(value);
        Writer.WriteListEnd();
    } catch (const EWriteError&) {
        // the writer closes the list as far as it got; the rest of the engine still follows
    }
}

void TCustomqvPrev::ReadDesignPaperValue(TReader& Reader) {
    // A value of another kind ends the reading; what was read up to it stays. The reader
    // resumes after the whole value in any case.
    try {
        Reader.ReadListBegin();
        for (QString* text : {&FState->FPrinterName, &FState->FPaperName, &FState->FBinName})
            *text = Reader.ReadString();
        for (int32_t* value : {&FState->FPaperWidth, &FState->FPaperHeight, &FState->FXResolution,
                               &FState->FYResolution, &FState->FOrientation, &FState->FLeftOffset,
                               &FState->FRightOffset, &FState->FTopOffset, &FState->FBottomOffset,
                               &FState->FPaperNumber})
            *value = Reader.ReadInteger();
        Reader.ReadListEnd();
    } catch (const EReadError&) {
        // the paper read so far stays, as above; the stream itself is not harmed
    }
}

void TCustomqvPrev::WriteFormIcon(TStream& Stream) {
    const QByteArray bytes = FState->FFormIcon->SaveToBytes();
    Stream.WriteBuffer(bytes.constData(), bytes.size());
}

void TCustomqvPrev::ReadFormIcon(TStream& Stream) {
    QByteArray bytes(static_cast<qsizetype>(Stream.Size()), Qt::Uninitialized);
    Stream.ReadBuffer(bytes.data(), bytes.size());
    TIcon icon;
    try {
        icon.LoadFromBytes(bytes);
    } catch (const EInvalidGraphic& e) {
        // The icon the engine had stays.
        throw EReadError(QStringLiteral("FormIcon: %1").arg(e.Message()));
    }
    SetFormIcon(&icon);
}

// Always the internal component, also while another one is linked.
void TCustomqvPrev::WritePrinterData(TStream& Stream) {
    WriteComponent(Stream, *FState->FTempSetPrinter);
}

void TCustomqvPrev::ReadPrinterData(TStream& Stream) {
    if (Stream.Size() < 1 || gPrinterDataReads > 0) return;
    const PrinterDataRead reading;
    const QString name = FState->FTempSetPrinter->Name();
    try {
        ReadComponent(Stream, *FState->FTempSetPrinter);
    } catch (const Exception&) {
        // what was read before the failure stays
    }
    // The engine's references know the internal component by its own name, and it owns
    // nothing: whatever a stream says otherwise is dropped.
    if (FState->FTempSetPrinter->Name() != name) FState->FTempSetPrinter->SetName(name);
    FState->FTempSetPrinter->DestroyComponents();
}

}  // namespace qv
