// The engine's own stored values: the design-time paper and its internal printer settings.
#include "engine/qvPrev.h"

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
        [this](TStream& s) { WriteFormIcon(s); }, !FFormIcon->Empty());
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
    bool landscape = FOrientation != 0;
    if (!FNoPrinter) {
        TqvSetPrinter& p = *FqvSetPrinter;
        landscape = p.Orientation() == poLandscape;
        FPrinterName = p.PrinterName();
        FPaperName = p.PaperName();
        FBinName = p.BinName();
        FPaperNumber = p.PaperNumber();
    }
    try {
        Writer.WriteListBegin();
        for (const QString* text : {&FPrinterName, &FPaperName, &FBinName})
            Writer.WriteString(*text);
        for (const int32_t value :
             {FPaperWidth, FPaperHeight, FXResolution, FYResolution, landscape ? 1 : 0, FLeftOffset,
              FRightOffset, FTopOffset, FBottomOffset, FPaperNumber})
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
        for (QString* text : {&FPrinterName, &FPaperName, &FBinName}) *text = Reader.ReadString();
        for (int32_t* value :
             {&FPaperWidth, &FPaperHeight, &FXResolution, &FYResolution, &FOrientation,
              &FLeftOffset, &FRightOffset, &FTopOffset, &FBottomOffset, &FPaperNumber})
            *value = Reader.ReadInteger();
        Reader.ReadListEnd();
    } catch (const EReadError&) {
        // the paper read so far stays, as above; the stream itself is not harmed
    }
}

void TCustomqvPrev::WriteFormIcon(TStream& Stream) {
    const QByteArray bytes = FFormIcon->SaveToBytes();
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
void TCustomqvPrev::WritePrinterData(TStream& Stream) { WriteComponent(Stream, *FTempSetPrinter); }

void TCustomqvPrev::ReadPrinterData(TStream& Stream) {
    if (Stream.Size() < 1 || gPrinterDataReads > 0) return;
    const PrinterDataRead reading;
    const QString name = FTempSetPrinter->Name();
    try {
        ReadComponent(Stream, *FTempSetPrinter);
    } catch (const Exception&) {
        // what was read before the failure stays
    }
    // The engine's references know the internal component by its own name, and it owns
    // nothing: whatever a stream says otherwise is dropped.
    if (FTempSetPrinter->Name() != name) FTempSetPrinter->SetName(name);
    FTempSetPrinter->DestroyComponents();
}

}  // namespace qv
