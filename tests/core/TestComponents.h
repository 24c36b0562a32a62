/*
 * Supplies component classes that declare properties and custom stored values, and helpers that
 * turn them into binary, text and back. TTestForm hands its owned components to the writer as
 * nested objects, while TOuter stores its internal TInner as a complete component stream inside
 * one binary value. Each Loaded call adds to one shared log, so a test can check the order of
 * loading. RegisterTestClasses has to run before a stream that names these classes is read with
 * nested objects in it.
 */
#pragma once

// Small components that exercise every property kind and both kinds of custom stored values.

#include "platform/core/Filer.h"

#include <QStringList>

#include <vector>

namespace qv::test {

enum TDrawType { dtNone, dtCont, dtStat };
enum TBtnOption { boPrintBtn, boCloseBtn, boZoomBtn, boPageBtn };
using TBtnOptions = TSmallSet<TBtnOption>;

// The names stand in the order of the enumerators, so value 1 is written as dtCont. A new
// enumerator needs its name at the same position.
inline const TEnumType DrawTypeInfo{"TDrawType", {"dtNone", "dtCont", "dtStat"}};
inline const TEnumType BtnOptionInfo{"TBtnOption",
                                     {"boPrintBtn", "boCloseBtn", "boZoomBtn", "boPageBtn"}};
inline const TSetType BtnOptionsInfo{&BtnOptionInfo, 16};

// Records Loaded calls ("Name" in call order) and what each component saw at that moment.
inline QStringList& LoadedLog() {
    // A static inside an inline function is one object for the whole program, and callers get a
    // reference, so they can clear it between tests.
    static QStringList log;
    return log;
}

// Like a printer-settings component: a published name plus three custom stored values.
class TInner : public TComponent {
    QV_COMPONENT(TInner, TComponent)
  public:
    explicit TInner(TComponent* AOwner) : TComponent(AOwner) {}

    QString PrinterName() const { return FPrinterName; }
    void SetPrinterName(const QString& v) { FPrinterName = v; }

    static TPropList DeclareProperties() {
        using P = TProps<TInner>;
        return {P::String("PrinterName", &TInner::PrinterName, &TInner::SetPrinterName)};
    }

    void DefineProperties(TFiler& Filer) override {
        TComponent::DefineProperties(Filer);
        // Each entry pairs a reader with a writer, and the final true stores the value even when
        // it is zero or empty. The order of these calls is the order in the stream.
        Filer.DefineProperty(
            "DevDataSize", [this](TReader& r) { FDevSize = r.ReadInteger(); },
            [this](TWriter& w) { w.WriteInteger(FDevSize); }, true);
        // The size above is stored on its own and is not derived from this data; nothing here
        // makes the two agree. ReadAll can take everything because the stream passed in holds this
        // value's bytes only.
        Filer.DefineBinaryProperty(
            "ADevData", [this](TStream& s) { FDevData = s.ReadAll(); },
            [this](TStream& s) { s.WriteBuffer(FDevData.constData(), FDevData.size()); }, true);
        Filer.DefineProperty(
            "DesignValue",
            [this](TReader& r) {
                try {
                    // The reads must match the writer below in order and type. ('x', 1, 'p', 2, 3,
                    // 4) gives FDsName x, FOrientation 1, FPaperName p, FPaperNumber 2, FBin 3 and
                    // FDriverVersion 4.
                    r.ReadListBegin();
                    FDsName = r.ReadString();
                    FOrientation = r.ReadInteger();
                    FPaperName = r.ReadString();
                    FPaperNumber = r.ReadInteger();
                    FBin = r.ReadInteger();
                    FDriverVersion = r.ReadInteger();
                    r.ReadListEnd();
                } catch (const EReadError&) {
                    // swallowed: the fields read so far keep their values
                }
            },
            [this](TWriter& w) {
                w.WriteListBegin();
                w.WriteString(FDsName);
                w.WriteInteger(FOrientation);
                w.WriteString(FPaperName);
                w.WriteInteger(FPaperNumber);
                w.WriteInteger(FBin);
                w.WriteInteger(FDriverVersion);
                w.WriteListEnd();
            },
            true);
    }

    void Loaded() override {
        TComponent::Loaded();
        LoadedLog().append(Name());
    }

    QString FPrinterName;
    int32_t FDevSize = 0;
    QByteArray FDevData;
    QString FDsName;
    int32_t FOrientation = 0;
    QString FPaperName;
    int32_t FPaperNumber = 0;
    int32_t FBin = 0;
    int32_t FDriverVersion = 0;
};

// Like a preview engine: every property kind, an owned internal TInner named "Default" that is
// stored as a nested component stream, and a custom list value.
class TOuter : public TComponent {
    QV_COMPONENT(TOuter, TComponent)
  public:
    // The base class is constructed first, so this can already serve as owner here. The name set
    // in the body is what a reference such as qvPrev1.Default is resolved by.
    explicit TOuter(TComponent* AOwner) : TComponent(AOwner), FDefault(new TInner(this)) {
        FDefault->SetName("Default");
    }

    int32_t Count() const { return FCount; }
    void SetCount(int32_t v) {
        FCount = v;
        // Keeps the state at the moment of the latest call, so a test can see afterwards that the
        // setter ran in the middle of a read.
        StatesSeenBySetter = ComponentState();
    }
    int64_t Big() const { return FBig; }
    void SetBig(int64_t v) { FBig = v; }
    bool Shade() const { return FShade; }
    void SetShade(bool v) { FShade = v; }
    TDrawType DrawType() const { return FDrawType; }
    void SetDrawType(TDrawType v) { FDrawType = v; }
    TBtnOptions Options() const { return FOptions; }
    void SetOptions(TBtnOptions v) { FOptions = v; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& v) { FTitle = v; }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    TInner* Printer() const { return FPrinter; }
    void SetPrinter(TInner* v) { FPrinter = v; }
    TInner* Default() const { return FDefault; }

    TNotifyEvent OnChange;

    static TPropList DeclareProperties() {
        using P = TProps<TOuter>;
        // The last argument of an entry is the value that is not written, so it has to equal the
        // field's initial value. Shade left at true is missing from the stream, and a new
        // component must then start with true to come out the same. A different pair would change
        // the value silently on a round trip.
        return {
            P::Int("Count", &TOuter::Count, &TOuter::SetCount, 0),
            P::Int64("Big", &TOuter::Big, &TOuter::SetBig, 0),
            P::Bool("Shade", &TOuter::Shade, &TOuter::SetShade, true),
            P::Enum("DrawType", DrawTypeInfo, &TOuter::DrawType, &TOuter::SetDrawType, dtNone),
            P::Set("Options", BtnOptionsInfo, &TOuter::Options, &TOuter::SetOptions, 0u),
            P::String("Title", &TOuter::Title, &TOuter::SetTitle),
            P::Float("Ratio", &TOuter::Ratio, &TOuter::SetRatio),
            P::Colour("Color", &TOuter::Color, &TOuter::SetColor, clBtnFace),
            P::Ref<TInner>("Printer", &TOuter::Printer, &TOuter::SetPrinter),
            P::Event("OnChange", &TOuter::OnChange),
        };
    }

    void DefineProperties(TFiler& Filer) override {
        TComponent::DefineProperties(Filer);
        Filer.DefineProperty(
            "DesignPaperValue",
            [this](TReader& r) {
                try {
                    // With ('B5', 'oops', 3) the name becomes B5, then ReadInteger raises on the
                    // string. Width and height keep their old values and ReadListEnd is not
                    // reached, so the filer has to find the end of the list.
                    r.ReadListBegin();
                    FPaperName = r.ReadString();
                    FPaperWidth = r.ReadInteger();
                    FPaperHeight = r.ReadInteger();
                    r.ReadListEnd();
                } catch (const EReadError&) {
                }
            },
            [this](TWriter& w) {
                w.WriteListBegin();
                w.WriteString(FPaperName);
                w.WriteInteger(FPaperWidth);
                w.WriteInteger(FPaperHeight);
                w.WriteListEnd();
            },
            true);
        Filer.DefineBinaryProperty(
            "PrinterData",
            [this](TStream& s) {
                // An empty stream holds no component to read. Otherwise the existing object is
                // refilled and not replaced, so pointers to it, such as FPrinter, stay valid.
                if (s.Size() > 0) ReadComponent(s, *FDefault);
            },
            [this](TStream& s) { WriteComponent(s, *FDefault); }, true);
    }

    void Loaded() override {
        TComponent::Loaded();
        // A dash stands for a reference that is still null at this point, so the entry shows
        // whether references were resolved before Loaded ran.
        LoadedLog().append(
            QStringLiteral("%1 printer=%2 inner=%3")
                .arg(Name(), FPrinter ? FPrinter->Name() : "-", FDefault->FPrinterName));
    }

    int32_t FCount = 0;
    int64_t FBig = 0;
    bool FShade = true;
    TDrawType FDrawType = dtNone;
    TBtnOptions FOptions;
    QString FTitle;
    double FRatio = 0;
    TColor FColor = clBtnFace;
    // A plain reference that this class does not own; it may point to FDefault.
    TInner* FPrinter = nullptr;
    TInner* FDefault;  // owned through the component list
    QString FPaperName;
    int32_t FPaperWidth = 0;
    int32_t FPaperHeight = 0;
    TComponentState StatesSeenBySetter;
};

// A window-like root: its owned components are stored as nested objects.
class TTestForm : public TComponent {
    QV_COMPONENT(TTestForm, TComponent)
  public:
    explicit TTestForm(TComponent* AOwner) : TComponent(AOwner) {}
    // The order of ownership becomes the order of the nested objects in the stream, and so the
    // order in which they are created again.
    std::vector<TComponent*> StreamedChildren() const override {
        std::vector<TComponent*> children;
        for (int i = 0; i < ComponentCount(); ++i) children.push_back(Components(i));
        return children;
    }
    void Loaded() override {
        TComponent::Loaded();
        LoadedLog().append(Name());
    }
};

inline void RegisterTestClasses() {
    RegisterClass<TInner>();
    RegisterClass<TOuter>();
    RegisterClass<TTestForm>();
}

inline QByteArray ToBinary(const TComponent& c) {
    TMemoryStream s;
    WriteComponent(s, c);
    return s.Bytes();
}

// The conversion gets nothing but the two streams, so it needs no component and no live object
// tree.
inline QString BinaryToText(const QByteArray& binary) {
    TMemoryStream in(binary);
    TStringStream out;
    ObjectBinaryToText(in, out);
    return out.DataString();
}

inline QByteArray TextToBinary(const QString& text) {
    TStringStream in(text);
    TMemoryStream out;
    ObjectTextToBinary(in, out);
    return out.Bytes();
}

}  // namespace qv::test
