// The preview window's set-up: its definition and controls, binding to an engine, the engine's
// window settings, the tool-bar layout, showing, embedding, the move lock and the minimum size.
#include "window/qvPrevForm.h"
#include "engine/qvPrev_p.h"

#include "platform/ui/FormDefinition.h"
#include "window/qvPrevFormDriver_p.h"
#include "window/qvPrevFormExtras_p.h"
#include "window/qvPrevFormGeometry_p.h"
#include "window/qvPrevFormGlyphs_p.h"
#include "window/qvPrevFormPainting_p.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

// Resources of a static library are linked only when something names them.
static void InitWindowResources() { Q_INIT_RESOURCE(window); }

namespace qv {

namespace {

const auto kDefaultTitle = u"印刷プレビュー";

}  // namespace

// The handler names are registered before ReadDefinition() because the definition refers to
// handlers by name. The rest depends on the controls existing: BindControls() fills the pointers,
// then DrawGlyphs() and BindKeys() use them.
TqvPrevForm::TqvPrevForm(TComponent* AOwner) : TForm(AOwner) {
    RegisterqvPrevForm();
    Handler<TNotifyEvent>("FormCreate", [this](TComponent* s) { FormCreate(s); });
    Handler<TNotifyEvent>("FormShow", [this](TComponent* s) { FormShow(s); });
    Handler<TCanResizeEvent>("FormCanResize", [this](TComponent* s, int32_t& w, int32_t& h,
                                                     bool& r) { FormCanResize(s, w, h, r); });
    Handler<TNotifyEvent>("FormResize", [this](TComponent* s) { FormResize(s); });
    Handler<TCloseQueryEvent>("FormCloseQuery",
                              [this](TComponent* s, bool& c) { FormCloseQuery(s, c); });
    Handler<TCloseEvent>("FormClose", [this](TComponent* s, TCloseAction& a) { FormClose(s, a); });
    Handler<TNotifyEvent>("FormDestroy", [this](TComponent* s) { FormDestroy(s); });
    // Click handlers with the plain sender signature share one loop. A new one needs a row here,
    // under the exact name used in the definition.
    const std::pair<const char*, void (TqvPrevForm::*)(TComponent*)> clicks[] = {
        {"FirstPageBtnClick", &TqvPrevForm::FirstPageBtnClick},
        {"PriorPageBtnClick", &TqvPrevForm::PriorPageBtnClick},
        {"NextPageBtnClick", &TqvPrevForm::NextPageBtnClick},
        {"LastPageBtnClick", &TqvPrevForm::LastPageBtnClick},
        {"ZoomDownBtnClick", &TqvPrevForm::ZoomDownBtnClick},
        {"ZoomUpBtnClick", &TqvPrevForm::ZoomUpBtnClick},
        {"PageWholeBtnClick", &TqvPrevForm::PageWholeBtnClick},
        {"PageWidthBtnClick", &TqvPrevForm::PageWidthBtnClick},
        {"PrintBtnClick", &TqvPrevForm::PrintBtnClick},
        {"PrinterSetBtnClick", &TqvPrevForm::PrinterSetBtnClick},
        {"ActionPageCopyExecute", &TqvPrevForm::ActionPageCopyExecute},
        {"ActionDispCopyExecute", &TqvPrevForm::ActionDispCopyExecute},
        {"ActionHardCopyExecute", &TqvPrevForm::ActionHardCopyExecute},
        {"CloseBtnClick", &TqvPrevForm::CloseBtnClick},
    };
    for (const auto& click : clicks) {
        // Copied out of the row so that the stored handler holds the pointer itself; the table is
        // gone once the constructor returns.
        const auto method = click.second;
        Handler<TNotifyEvent>(click.first, [this, method](TComponent* s) { (this->*method)(s); });
    }
    Handler<TMouseWheelEvent>("ScrollBox1MouseWheel",
                              [this](TComponent* s, TShiftState sh, int32_t d, TPoint p, bool& h) {
                                  ScrollBox1MouseWheel(s, sh, d, p, h);
                              });
    Handler<TMouseEvent>("Image1MouseDown",
                         [this](TComponent* s, TMouseButton b, TShiftState sh, int32_t x,
                                int32_t y) { Image1MouseDown(s, b, sh, x, y); });
    Handler<TDragOverEvent>(
        "Image1DragOver", [this](TComponent* s, TComponent* src, int32_t x, int32_t y,
                                 TDragState st, bool& a) { Image1DragOver(s, src, x, y, st, a); });
    Handler<TDragDropEvent>("Image1DragDrop", [this](TComponent* s, TComponent* src, int32_t x,
                                                     int32_t y) { Image1DragDrop(s, src, x, y); });
    // Names this class and not the object's own, so a derived window also gets the base controls
    // here, before the lines below look them up.
    ReadDefinition(TqvPrevForm::StaticClassName());
    BindControls();
    DrawGlyphs();
    BindKeys();
}

TqvPrevForm::~TqvPrevForm() {
    // The additions sit inside the window's controls, so they go first.
    FExtras.reset();
    // The destroy event and the controls' last events run while this is still a preview
    // window, not from the base destructor.
    Destroying();
    // The handler is copied and the property cleared before the call, so nothing the handler sets
    // off can raise the destroy event a second time.
    if (OnDestroy) {
        const TNotifyEvent destroy = OnDestroy;
        OnDestroy.Clear();
        try {
            destroy(this);
        } catch (...) {
            // a destructor does not throw; the handler's failure ends with it
        }
    }
    // Frees the controls while the members of this class still exist; left to the base destructor,
    // their last events would reach a window that is no longer a TqvPrevForm.
    DestroyComponents();
}

// Looks each control up by its name in the definition, so renaming one there means renaming it
// here too. BindDialogs() does the same for the two dialogs.
void TqvPrevForm::BindControls() {
    StatusBar = &Child<TStatusBar>(QStringLiteral("StatusBar"));
    DisplayPanel = &Child<TPanel>(QStringLiteral("DisplayPanel"));
    ScrollBox1 = &Child<TScrollBox>(QStringLiteral("ScrollBox1"));
    Shape2 = &Child<TShape>(QStringLiteral("Shape2"));
    Image1 = &Child<TImage>(QStringLiteral("Image1"));
    Shape1 = &Child<TShape>(QStringLiteral("Shape1"));
    CoolBar1 = &Child<TCoolBar>(QStringLiteral("CoolBar1"));
    // Runs in step with names below: entry i of one belongs to entry i of the other. A button
    // added to one list must be added at the same place in the other.
    TSpeedButton** buttons[] = {&PrintBtn,     &PrinterSetBtn, &FirstPageBtn, &PriorPageBtn,
                                &NextPageBtn,  &LastPageBtn,   &ZoomDownBtn,  &ZoomUpBtn,
                                &PageWholeBtn, &PageWidthBtn,  &HelpBtn,      &InfoBtn,
                                &CloseBtn};
    const char* names[] = {"PrintBtn",     "PrinterSetBtn", "FirstPageBtn", "PriorPageBtn",
                           "NextPageBtn",  "LastPageBtn",   "ZoomDownBtn",  "ZoomUpBtn",
                           "PageWholeBtn", "PageWidthBtn",  "HelpBtn",      "InfoBtn",
                           "CloseBtn"};
    for (size_t i = 0; i < std::size(buttons); ++i)
        *buttons[i] = &Child<TSpeedButton>(QString::fromLatin1(names[i]));
    PopupMenu1 = &Child<TPopupMenu>(QStringLiteral("PopupMenu1"));
    N1 = &Child<TMenuItem>(QStringLiteral("N1"));
    N2 = &Child<TMenuItem>(QStringLiteral("N2"));
    N3 = &Child<TMenuItem>(QStringLiteral("N3"));
    N4 = &Child<TMenuItem>(QStringLiteral("N4"));
    BindDialogs();
}

// The index of a button is cast to its option, so the order of Buttons() has to match the order of
// TqvPrevBtnOption; a swapped pair would get each other's pictures.
void TqvPrevForm::DrawGlyphs() {
    const std::array<TSpeedButton*, 13> buttons = Buttons();
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->SetGlyph(prevform::ButtonGlyph(static_cast<TqvPrevBtnOption>(i)));
    N1->SetBitmap(prevform::MenuPictureImage(prevform::MenuPicture::PageCopy));
    N2->SetBitmap(prevform::MenuPictureImage(prevform::MenuPicture::ScreenCopy));
    N3->SetBitmap(prevform::MenuPictureImage(prevform::MenuPicture::HardCopy));
}

// Keys act as the buttons they stand for, and only while those could be clicked.
void TqvPrevForm::BindKeys() {
    // The context limits a key to times when the focus is in this window or one of its children,
    // which matters when the window is embedded in a program's own form. Using the widget as
    // receiver ends the connection with it.
    const auto bind = [this](QKeySequence keys, auto action) {
        auto* shortcut = new QShortcut(keys, Widget());  // owned by the window's widget
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, Widget(), action);
    };
    // Takes the button as a reference to the member pointer and keeps that reference in the
    // returned action. Pass members only: a local pointer would be gone by the time the key is
    // pressed.
    const auto click = [this](TSpeedButton* const& button,
                              void (TqvPrevForm::*method)(TComponent*)) {
        return [this, &button, method] {
            if (button->Enabled()) (this->*method)(button);
        };
    };
    bind(QKeySequence(Qt::Key_PageUp), click(PriorPageBtn, &TqvPrevForm::PriorPageBtnClick));
    bind(QKeySequence(Qt::Key_PageDown), click(NextPageBtn, &TqvPrevForm::NextPageBtnClick));
    bind(QKeySequence(Qt::Key_Home), click(FirstPageBtn, &TqvPrevForm::FirstPageBtnClick));
    bind(QKeySequence(Qt::Key_End), click(LastPageBtn, &TqvPrevForm::LastPageBtnClick));
    bind(QKeySequence(Qt::Key_Plus), click(ZoomUpBtn, &TqvPrevForm::ZoomUpBtnClick));
    bind(QKeySequence(Qt::Key_Minus), click(ZoomDownBtn, &TqvPrevForm::ZoomDownBtnClick));
    bind(QKeySequence(Qt::CTRL | Qt::Key_P), click(PrintBtn, &TqvPrevForm::PrintBtnClick));
    // Escape also asks whether the close button is visible, so an engine that leaves the button
    // out of its options does not have its window closed by the key.
    bind(QKeySequence(Qt::Key_Escape), [this] {
        if (CloseBtn->Visible() && CloseBtn->Enabled()) CloseBtnClick(CloseBtn);
    });
}

// The order is a contract: DrawGlyphs() and ArrangeButtons() turn the index straight into a
// TqvPrevBtnOption. Reads the member pointers, so it is of use only after BindControls().
std::array<TSpeedButton*, 13> TqvPrevForm::Buttons() const {
    return {PrintBtn,    PrinterSetBtn, FirstPageBtn, PriorPageBtn, NextPageBtn,
            LastPageBtn, ZoomDownBtn,   ZoomUpBtn,    PageWholeBtn, PageWidthBtn,
            HelpBtn,     InfoBtn,       CloseBtn};
}

// Starts with just the close button enabled and no page image, then looks for an engine among the
// window's own components. Without one the window stays unbound until SetqvPrev().
void TqvPrevForm::FormCreate(TComponent* /*Sender*/) {
    for (TSpeedButton* b : Buttons()) b->SetEnabled(b == CloseBtn);
    Image1->Hide();
    FPrev = nullptr;
    fgView = false;
    // The engine placed on this window: a direct descendant of the engine class only.
    TCustomqvPrev* owned = nullptr;
    // Stops at the first match. The test compares the name of the direct parent class, ignoring
    // case, so a class two levels below TCustomqvPrev is passed over even though the cast would
    // accept it.
    for (int i = 0; i < ComponentCount() && owned == nullptr; ++i) {
        TComponent* c = Components(i);
        if (ClassParentName(c->ClassName())
                .compare(TCustomqvPrev::StaticClassName(), Qt::CaseInsensitive) == 0)
            owned = dynamic_cast<TCustomqvPrev*>(c);
    }
    if (owned == nullptr) return;
    FPrev = owned;
    // Asks to be told when the engine goes, so that Notification() can clear FPrev before anything
    // here uses a dead pointer.
    FPrev->FreeNotification(this);
    FPrev->SetFormName(Name());
    FPrev->SetForm(this);
    FPrev->PrepareDocument();
    // Comes last: it reads the engine through FPrev without a null check.
    ApplyFormSettings();
}

// Rebinding to the engine already bound is harmless to the link, since the release below is
// skipped when Value equals FPrev. An old engine whose Form() is still this window also keeps its
// notification.
void TqvPrevForm::SetqvPrev(TCustomqvPrev* Value) {
    if (Value == nullptr) return;
    // The link is shared: the old engine keeps it while it still uses this window.
    if (FPrev != nullptr && FPrev != Value && FPrev->Form() != this)
        FPrev->RemoveFreeNotification(this);
    FPrev = Value;
    FPrev->FreeNotification(this);
    FPrev->SetForm(this);
    // A visible window keeps its caption, bounds and buttons, because applying the settings would
    // move and restyle it in front of the user.
    if (!Visible()) ApplyFormSettings();
}

// Reacts only to the removal of the bound engine; other components pass through to the base. FPrev
// is cleared before the additions are told, so whatever they do in response finds no engine.
void TqvPrevForm::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent != FPrev) return;
    FPrev = nullptr;
    if (FExtras != nullptr) FExtras->DocumentChanged();
}

// Carries the engine's window settings over to the window. FPrev must be set; both callers see to
// that. The engine's own bounds go in first, and the window state may then replace them.
void TqvPrevForm::ApplyFormSettings() {
    TCustomqvPrev& e = *FPrev;
    const QRect work = Application().WorkArea();
    // The default is written back into the engine, so its Title() is no longer empty afterwards
    // and the caption below reads the same text.
    if (e.Title().isEmpty()) e.SetTitle(QString::fromUtf16(kDefaultTitle));
    SetCaption(e.Title());
    SetBorderIcons(e.FormBorderIcons());
    StatusBar->SetVisible(e.FormStatusBar());
    CoolBar1->SetVisible(e.FormIconBar());
    SetIcon(*e.FormIcon());
    SetBorderStyle(e.FormBorderStyle());
    SetBounds(e.FormLeft(), e.FormTop(), e.FormWidth(), e.FormHeight());
    // Only the standard face colour gives way to the engine's; a colour chosen in a derived
    // definition stays. For the same reason a second engine does not recolour a view that the
    // first one has already coloured.
    if (ScrollBox1->Color() == clBtnFace) ScrollBox1->SetColor(e.FormColor());
    switch (e.FormWindowState()) {
        case fwWorkArea:
            // Set before the bounds so that no centring or default placement moves the window off
            // the work area.
            SetPosition(poDesigned);
            SetBounds(work.left(), work.top(), work.width(), work.height());
            break;
        case fwFullScreen:
            // Replaces the border style taken from the engine above. The bounds cover the whole
            // screen, where fwWorkArea stops at the work area.
            SetBorderStyle(bsSingle);
            SetBounds(0, 0, Application().ScreenWidth(), Application().ScreenHeight());
            break;
        case fwMinimized:
            SetWindowState(wsMinimized);
            break;
        case fwMaximized:
            SetWindowState(wsMaximized);
            break;
        case fwNormal:
            // FormPosition() counts in this state only; the others place the window by bounds or
            // by window state.
            SetPosition(e.FormPosition());
            break;
    }
    ArrangeButtons();
    // The old additions must be gone before new ones are built. Assigning alone would construct
    // the new object first, while the old one still sat inside the same controls.
    FExtras.reset();
    if (e.ViewOptions().Bits() != 0)
        FExtras = std::make_unique<prevform::ViewExtras>(*this, e.ViewOptions());
}

// Works in two passes: the first collects visibility, width and left edge of each button,
// ArrangeLefts() then reworks the edges in the array, and the second pass writes them back. Needs
// a bound engine.
void TqvPrevForm::ArrangeButtons() {
    const std::array<TSpeedButton*, 13> buttons = Buttons();
    std::array<prevform::ButtonSlot, 13> layout{};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const auto option = static_cast<TqvPrevBtnOption>(i);
        bool visible = FPrev->BtnOptions().Contains(option);
        // With draw type dtCont the set-up button stays hidden even when the engine's options ask
        // for it.
        if (option == boPrinterSetBtn) visible = visible && StateOf(*FPrev).FDrawType != dtCont;
        buttons[i]->SetVisible(visible);
        layout[i] = {visible, buttons[i]->Width(), buttons[i]->Left()};
    }
    // The row starts at the print button's present left edge, so moving that button in a
    // definition shifts the whole row.
    prevform::ArrangeLefts(layout, PrintBtn->Left());
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->SetLeft(layout[i].Left);
}

// Visual styles are never active here, so enabling needs no z-order changes.
void TqvPrevForm::SetBtnEnabled(TSpeedButton* Button, bool Enable) { Button->SetEnabled(Enable); }

// An MDI child has its view started here because HandleShowingChanged() leaves it out; other
// windows go through the base and get their view there.
void TqvPrevForm::Show() {
    if (IsMDIChild()) {
        StartView();
        return;
    }
    TForm::Show();
}

// An MDI child is not run modally: the call returns at once with the ModalResult() it already has.
TModalResult TqvPrevForm::ShowModal() {
    if (!IsMDIChild()) TForm::ShowModal();
    return ModalResult();
}

void TqvPrevForm::FormShow(TComponent* /*Sender*/) {
    if (FPrev != nullptr && FPrev->OnFormShow()) FPrev->OnFormShow()(this);
}

// Runs when the window is shown and when it is hidden. For a bound window that is not an MDI child
// it embeds first, then lets the base show it, then starts the view. A drag left over from before
// is dropped in any case.
void TqvPrevForm::HandleShowingChanged() {
    ImageDragFlag = false;
    if (FPrev == nullptr) {
        TForm::HandleShowingChanged();
        fgView = true;
        return;
    }
    if (auto* parent = dynamic_cast<TWinControl*>(FPrev->FormParent());
        parent != nullptr && !IsMDIChild()) {
        // Done ahead of the base call, so the window comes up inside its parent instead of
        // appearing on its own and jumping there.
        SetParent(parent);
        SetAlign(alClient);
    }
    // On hiding there is no view to start, and an MDI child starts its view from Show().
    if (!Visible() || IsMDIChild()) {
        TForm::HandleShowingChanged();
        return;
    }
    // Shown and viewed in one paint.
    const prevform::PaintingHeld held(*Widget());
    TForm::HandleShowingChanged();
    // Asked again because handlers run during the base call may have hidden the window.
    if (Visible()) StartView();
}

void TqvPrevForm::HandleSysCommand(TWMSysCommand& Message) {
    // Windows uses the low four bits of the command itself, so they are masked off: dragging the
    // caption sends 0xF012, which becomes 0xF010, SC_MOVE. Without the mask only the system menu's
    // Move would be stopped.
    if (FPrev != nullptr && !FPrev->FormCanMove() && (Message.CmdType & 0xFFF0) == SC_MOVE) {
        Message.Result = 0;
        return;
    }
    TForm::HandleSysCommand(Message);
}

void TqvPrevForm::FormCanResize(TComponent* /*Sender*/, int32_t& NewWidth, int32_t& NewHeight,
                                bool& Resize) {
    // The minimum holds without an engine too; in that case Resize keeps the value it came with.
    NewWidth = prevform::AtLeastMinimum(NewWidth);
    NewHeight = prevform::AtLeastMinimum(NewHeight);
    if (FPrev == nullptr) return;
    Resize = FPrev->FormCanResize();
    // The grip would offer a resize that is refused.
    if (!Resize) StatusBar->SetSizeGrip(false);
}

// The definition lies in the Qt resources, so RegisterqvPrevForm() has to run before it is read;
// the constructor calls it first.
QV_REGISTER_FORM(TqvPrevForm, QStringLiteral(":/qvpreview/window/qvPrevForm.qvf"))

void RegisterqvPrevForm() {
    // A function-local static: the pointer handed over stays valid after the call. The comparison
    // below makes repeated calls harmless, and there are many, one for each window built.
    static prevform::FormDriver driver;
    InitWindowResources();
    RegisterqvPrevClasses();
    if (PrevFormDriver() != &driver) SetPrevFormDriver(&driver);
}

}  // namespace qv
