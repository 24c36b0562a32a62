// The engine components: their property tables, construction, notifications and setters.

#include "engine/qvPrev.h"
#include "engine/qvPrev_p.h"

#include "platform/graphics/ApplicationStart.h"
#include "platform/graphics/images/Icon.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/printing/Printer.h"

#include <mutex>

namespace qv {

namespace {

// Describes the engine's settings and events as named property lists and manages the engine's
// lifetime, its links to other components and some of its guarded setters. The property lists pair
// each name with a getter and a setter, while events are reached through StateOf, which opens the
// separately kept state. The constructor makes an internal printer-settings component, and
// Notification falls back to it when a linked one goes away. TqvPrev adds the longer property list
// and a version text and passes its operations on to the base class. The window driver is one
// pointer shared by all engines in the program.
const TEnumType ZoomTypeInfo{"TqvPrevZoomType", {"ztWholePage", "ztPageWidth", "ztOther"}};
const TEnumType BtnOptionInfo{
    "TqvPrevBtnOption",
    {"boPrintBtn", "boPrinterSetBtn", "boFirstPageBtn", "boPriorPageBtn", "boNextPageBtn",
     "boLastPageBtn", "boZoomDownBtn", "boZoomUpBtn", "boPageWholeBtn", "boPageWidthBtn",
     "boHelpBtn", "boInfoBtn", "boCloseBtn"}};
// The set is streamed in 16 bits, one per member. The 13 buttons fit, with room for three more.
const TSetType BtnOptionsInfo{&BtnOptionInfo, 16};
const TEnumType ViewOptionInfo{
    "TqvPrevViewOption",
    {"voPageBox", "voZoomBox", "voScrollPages", "voContinuous", "voFacing", "voThumbnails",
     "voExport", "voMnemonics", "voFullScreen"}};
const TSetType ViewOptionsInfo{&ViewOptionInfo, 16};
const TEnumType FormWindowStateInfo{
    "TqvPrevFormWindowState",
    {"fwNormal", "fwMaximized", "fwMinimized", "fwWorkArea", "fwFullScreen"}};
const TEnumType LineBreakStrictnessInfo{"TLineBreakStrictness",
                                        {"lbKinsokuTables", "lbLoose", "lbNormal", "lbStrict"}};
// Null until a driver is installed. It is not owned: nothing here deletes it, so whoever installs
// a driver must keep it alive until it is replaced or removed.
IqvPrevFormDriver* gFormDriver = nullptr;

}  // namespace

IqvPrevFormDriver* SetPrevFormDriver(IqvPrevFormDriver* Driver) {
    // Handing back the old pointer lets a caller install a driver for a while and then restore the
    // previous one.
    return std::exchange(gFormDriver, Driver);
}

IqvPrevFormDriver* PrevFormDriver() { return gFormDriver; }

void RegisterqvPrevClasses() {
    static std::once_flag once;
    // Makes repeated and concurrent calls harmless: one caller registers the classes, others wait
    // for it to finish, and later calls return at once.
    std::call_once(once, [] {
        RegisterClass<TqvSetPrinter>("TqvSetPrinter", "TComponent");
        RegisterClass<TCustomqvPrev>();
        RegisterClass<TqvPrev>();
    });
}

TPropList TCustomqvPrev::DeclareProperties() {
    using P = TProps<TCustomqvPrev>;
    // Only the settings introduced at this level are listed here; TqvPrev declares the rest in its
    // own list.
    return {
        P::Bool("ImageDrag", &TCustomqvPrev::ImageDrag, &TCustomqvPrev::SetImageDrag, true),
        P::Bool("ImageShade", &TCustomqvPrev::ImageShade, &TCustomqvPrev::SetImageShade, true),
        P::Colour("FormColor", &TCustomqvPrev::FormColor, &TCustomqvPrev::SetFormColor, clBtnFace),
    };
}

namespace {

// The stored event Field of an engine, for the property list.
template <auto Field>
auto& EventOf(const TCustomqvPrev& Engine) {
    // Field is a template argument so that each event gets a function of its own, whose address
    // P::Event can take. The engine comes in as const, yet the reference allows changes, because
    // StateOf returns the state as non-const.
    return StateOf(Engine).*Field;
}

}  // namespace

TPropList TqvPrev::DeclareProperties() {
    using P = TProps<TqvPrev>;
    using E = TqvPrev;
    // The entries stand in stream order, so moving one changes the order in which settings are
    // written. Reading a value back runs through the setter named here, including any check it
    // makes; SetPageCount, for one, ignores values below 1.
    return {
        P::Ref<TqvSetPrinter>("qvSetPrinter", &E::qvSetPrinter, &E::SetqvSetPrinter),
        P::Int("LeftMargin", &E::LeftMargin, &E::SetLeftMargin),
        P::Int("TopMargin", &E::TopMargin, &E::SetTopMargin),
        P::Int("RightMargin", &E::RightMargin, &E::SetRightMargin),
        P::Int("BottomMargin", &E::BottomMargin, &E::SetBottomMargin),
        P::Int("HeaderMargin", &E::HeaderMargin, &E::SetHeaderMargin),
        P::Int("FooterMargin", &E::FooterMargin, &E::SetFooterMargin),
        P::Int("PageCount", &E::PageCount, &E::SetPageCount),
        P::Set("BtnOptions", BtnOptionsInfo, &E::BtnOptions, &E::SetBtnOptions),
        P::Set("ViewOptions", ViewOptionsInfo, &E::ViewOptions, &E::SetViewOptions, 0u),
        P::String("Title", &E::Title, &E::SetTitle),
        P::Int("Cursor", &E::Cursor, &E::SetCursor),
        P::Int("FormLeft", &E::FormLeft, &E::SetFormLeft),
        P::Int("FormTop", &E::FormTop, &E::SetFormTop),
        P::Int("FormWidth", &E::FormWidth, &E::SetFormWidth),
        P::Int("FormHeight", &E::FormHeight, &E::SetFormHeight),
        P::String("FormName", &E::FormName, &E::SetFormName),
        P::Bool("FormIconBar", &E::FormIconBar, &E::SetFormIconBar),
        P::Set("FormBorderIcons", BorderIconsInfo, &E::FormBorderIcons, &E::SetFormBorderIcons),
        P::Enum("FormBorderStyle", BorderStyleInfo, &E::FormBorderStyle, &E::SetFormBorderStyle),
        P::Enum("FormPosition", PositionInfo, &E::FormPosition, &E::SetFormPosition),
        P::Bool("FormCanMove", &E::FormCanMove, &E::SetFormCanMove),
        P::Bool("FormCanResize", &E::FormCanResize, &E::SetFormCanResize),
        P::Enum("FormWindowState", FormWindowStateInfo, &E::FormWindowState,
                &E::SetFormWindowState),
        P::Bool("FormStatusBar", &E::FormStatusBar, &E::SetFormStatusBar),
        P::String("StatusBarText", &E::StatusBarText, &E::SetStatusBarText),
        P::Colour("PaperColor", &E::PaperColor, &E::SetPaperColor),
        P::Bool("ViewClip", &E::ViewClip, &E::SetViewClip),
        P::Int("PrintOffsetX", &E::PrintOffsetX, &E::SetPrintOffsetX),
        P::Int("PrintOffsetY", &E::PrintOffsetY, &E::SetPrintOffsetY),
        P::Enum("ZoomType", ZoomTypeInfo, &E::ZoomType, &E::SetZoomType),
        P::Bool("InversePrint", &E::InversePrint, &E::SetInversePrint),
        P::Enum("LineBreakStrictness", LineBreakStrictnessInfo, &E::LineBreakStrictness,
                &E::SetLineBreakStrictness, lbKinsokuTables),
        P::Bool("HangingPunctuation", &E::HangingPunctuation, &E::SetHangingPunctuation, false),
        P::Bool("TateChuYoko", &E::TateChuYoko, &E::SetTateChuYoko, false),
        P::Bool("TateChuYokoLatin", &E::TateChuYokoLatin, &E::SetTateChuYokoLatin, false),
        P::Int("RubySizePercent", &E::RubySizePercent, &E::SetRubySizePercent, 50),
        P::Event("OnFormShow", &EventOf<&TCustomqvPrevState::FOnFormShow>),
        P::Event("OnFormClose", &EventOf<&TCustomqvPrevState::FOnFormClose>),
        P::Event("OnFormCloseQuery", &EventOf<&TCustomqvPrevState::FOnFormCloseQuery>),
        P::Event("OnFormDestroy", &EventOf<&TCustomqvPrevState::FOnFormDestroy>),
        P::Event("OnBeforeView", &EventOf<&TCustomqvPrevState::FOnBeforeView>),
        P::Event("OnAfterView", &EventOf<&TCustomqvPrevState::FOnAfterView>),
        P::Event("OnResize", &EventOf<&TCustomqvPrevState::FOnResize>),
        P::Event("OnPrint", &EventOf<&TCustomqvPrevState::FOnPrint>),
        P::Event("OnNoPrintDraw", &EventOf<&TCustomqvPrevState::FOnNoPrintDraw>),
        P::Event("OnPrinterSetupDialog", &EventOf<&TCustomqvPrevState::FOnPrinterSetupDialog>),
        P::Event("OnPrintButtonClick", &EventOf<&TCustomqvPrevState::FOnPrintButtonClick>),
    };
}

TCustomqvPrev::TCustomqvPrev(TComponent* AOwner)
    : TComponent(AOwner), FState(std::make_unique<TCustomqvPrevState>()) {
    // Comes before the printer and screen queries below, which need an application object.
    EnsureGuiApplication();
    // Settings with a fixed default have it where they are declared.
    FState->FTempSetPrinter = new TqvSetPrinter(this);  // owned through the component model
    FState->FTempSetPrinter->SetName(QStringLiteral("Default"));
    // With no printer installed, the block below is skipped, so Printer() is not touched and the
    // printer name is left unset.
    FState->FNoPrinter = FState->FTempSetPrinter->PrintersCount() == 0;
    if (!FState->FNoPrinter) {
        TPrinter& printer = Printer();
        const QStringList& names = printer.Printers();
        const int index = printer.PrinterIndex();
        // The index is checked against both ends of the list, as there may be no current printer
        // even when some are installed.
        if (index >= 0 && index < names.size())
            FState->FTempSetPrinter->SetPrinterName(names[index]);
    }

    IApplicationServices& app = Application();
    FState->FTitle = QStringLiteral("印刷プレビュー[Halvorn]");
    // The window starts at two thirds of the screen each way. Multiplying first keeps the integer
    // division exact to the pixel: 1920 x 1080 gives 1280 x 720.
    FState->FFormWidth = app.ScreenWidth() * 2 / 3;
    FState->FFormHeight = app.ScreenHeight() * 2 / 3;
    FState->FFormIcon = std::make_unique<TIcon>();
    FState->FFormBorderIcons = TBorderIcons{biSystemMenu, biMinimize, biMaximize};
    FState->SaveCursor = app.ScreenCursor();
    // The printer set-up, help and about buttons are left out and appear only when BtnOptions asks
    // for them.
    FState->FBtnOptions = TqvPrevBtnOptions{
        boPrintBtn,    boFirstPageBtn, boPriorPageBtn, boNextPageBtn,  boLastPageBtn,
        boZoomDownBtn, boZoomUpBtn,    boPageWholeBtn, boPageWidthBtn, boCloseBtn};

    // Must follow the creation of FTempSetPrinter, since the engine works with that internal
    // component until another one is linked.
    SetqvSetPrinter(nullptr);
}

TCustomqvPrev::~TCustomqvPrev() {
    // What the engine owns (a window it made, also one that is closing) goes first, while
    // the window's events still find a whole engine.
    Destroying();
    // This also frees FTempSetPrinter, so no later step may use the printer settings. FState
    // itself is still alive, because members are destroyed only after this body ends.
    DestroyComponents();
    FState->FFormIcon.reset();
    ClearPages();
}

void TCustomqvPrev::Loaded() {
    TComponent::Loaded();
    // Taken after the inherited step, once the stored settings have been read. Despite its name,
    // the field holds a text snapshot of the printer settings, not just a printer name.
    FState->FSavePrinterNameStr = SavePrinterSettings();
}

// Keeps the engine's plain pointers to the window and the printer settings from outliving what
// they point to. The inherited handling runs first.
void TCustomqvPrev::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FState->FForm) {
        // A window freed without closing must not leave the engine thinking it is open, or
        // no later Show would ever show anything.
        FState->FForm = nullptr;
        // Cleared together with FForm, since the flag and the pointer describe the same window.
        FState->FIsPrevFormShow = false;
        // For a window the engine made itself the name goes too, so that a later Show does not
        // search for the freed window by it.
        if (FState->FAutoCreateForm) FState->FFormName.clear();
    }
    // A component being destroyed has lost its class already; the linked one is known anyway.
    auto* setPrinter = dynamic_cast<TqvSetPrinter*>(AComponent);
    if (Operation == opRemove) {
        // The pointer comparison catches a linked component whose cast already gives null. The
        // fallback is the internal component rather than null, because AcrobatOut and others use
        // FqvSetPrinter without a check.
        if (setPrinter != nullptr || AComponent == FState->FqvSetPrinter)
            FState->FqvSetPrinter = FState->FTempSetPrinter;
    } else if (setPrinter != nullptr && ComponentState().Contains(csDesigning)) {
        // Only in the designer does a newly announced component link itself; a running program has
        // to call SetqvSetPrinter.
        FState->FqvSetPrinter = setPrinter;
    }
}

void TCustomqvPrev::SetPageCount(int32_t Value) {
    // Zero and negative counts are ignored without an error. So is any count for a recorded
    // document, whose number of pages is set by EndDoc.
    if (Value > 0 && FState->FDrawType != dtCont) FState->FPageCount = Value;
}

void TCustomqvPrev::SetViewWidth(int32_t Value) {
    // Values outside 0 to 1,000,000 leave the old width in place. Zero is accepted and makes
    // ViewPaperRatio turn to the paper size.
    if (Value >= 0 && Value <= kqvMaxLength) FState->FViewWidth = Value;
}

void TCustomqvPrev::SetViewHeight(int32_t Value) {
    // Same range and same silent refusal as for the width.
    if (Value >= 0 && Value <= kqvMaxLength) FState->FViewHeight = Value;
}

void TCustomqvPrev::SetCursor(TCursor Value) { FState->FCursor = Value; }

// Null stands for an empty icon, so FFormIcon always points to an object while the engine lives.
// The image is put into the engine's own icon, and the caller keeps Value.
void TCustomqvPrev::SetFormIcon(const TIcon* Value) {
    if (Value != nullptr)
        FState->FFormIcon->SetImage(Value->Image());
    else
        FState->FFormIcon = std::make_unique<TIcon>();
}

bool TCustomqvPrev::AcrobatOut() const {
    // The name is raised to upper case first, so the match ignores case and may lie anywhere in
    // the name.
    return FState->FqvSetPrinter->PrinterName().toUpper().contains(QLatin1String("ACROBAT"));
}

// The ratio is height divided by width, from the first source that is usable: the view size, the
// paper size, then the stored ratio. A view of 2100 x 2970 gives about 1.414.
double TCustomqvPrev::ViewPaperRatio() const {
    // The product is formed in 64 bits because two lengths of 1,000,000 give 10^12, far beyond 32
    // bits. As the setters refuse negative values, a product above zero means both lengths are
    // set, which also rules out dividing by zero.
    if (int64_t{FState->FViewWidth} * FState->FViewHeight > 0)
        return static_cast<double>(FState->FViewHeight) / static_cast<double>(FState->FViewWidth);
    // Only the width is tested, as it is the divisor.
    if (FState->FPaperWidth > 0)
        return static_cast<double>(FState->FPaperHeight) / static_cast<double>(FState->FPaperWidth);
    return FState->FPaperRatio;
}

// The pointer is borrowed: FState keeps ownership, and it is null while no page is open.
TCanvas* TCustomqvPrev::Canvas() const { return FState->FCanvas.get(); }

bool TCustomqvPrev::PrepareDocument() { return true; }

TqvPrev::TqvPrev(TComponent* AOwner) : TCustomqvPrev(AOwner) {
    // FState is private to the base class, so the field is reached through StateOf, and only after
    // the base constructor has made the state.
    StateOf(*this).FAboutVCL = QStringLiteral("Version 9.03");
}

TqvPrev::~TqvPrev() = default;

// The class name in front of each call below is essential: without it the virtual call would come
// straight back here and recurse without end.
void TqvPrev::BeginDoc() { TCustomqvPrev::BeginDoc(); }
void TqvPrev::NewPage() { TCustomqvPrev::NewPage(); }
void TqvPrev::EndDoc() { TCustomqvPrev::EndDoc(); }
void TqvPrev::ShowModal() { TCustomqvPrev::ShowModal(); }
void TqvPrev::Show() { TCustomqvPrev::Show(); }
void TqvPrev::Print() { TCustomqvPrev::Print(); }

}  // namespace qv
