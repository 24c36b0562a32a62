// The main window's buttons: each swaps a sample window into the form panel.

#include "demo/Carrier1Unit.h"

#include "demo/Unit1.h"
#include "demo/Unit2.h"
#include "demo/Unit3.h"
#include "platform/ui/FormDefinition.h"
#include "platform/ui/Screen.h"
#include "window/qvPrevForm.h"

namespace demo {

using qv::TComponent;

// Builds the main window from its form definition and lets three buttons each put a sample window
// into the form panel. The constructor ties handler names to methods, reads the definition, then
// fetches the child controls that the other methods rely on. Sample clicks end in HostSample, and
// the wheel handler asks the panel which form it holds, so no separate record of the current
// sample needs to be kept in step.
TForm1* Form1 = nullptr;

namespace {

// Holds the window's repaints from construction to destruction, also when the swap fails.
class UpdateLock {
  public:
    explicit UpdateLock(qv::TWinControl* Window) { qv::LockWindowUpdate(Window); }
    ~UpdateLock() { qv::LockWindowUpdate(nullptr); }
    // The unlock names no window, so a copy's destructor would lift the hold while the first lock
    // is still in scope.
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;
};

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    // Done before ReadDefinition, which has to create Carrier1, a TFormPanel, from its class name.
    qv::RegisterFormPanelClass();
    const std::pair<const char*, void (TForm1::*)(TComponent*)> clicks[] = {
        {"SpeedButton01Click", &TForm1::SpeedButton01Click},
        {"SpeedButton02Click", &TForm1::SpeedButton02Click},
        {"SpeedButton03Click", &TForm1::SpeedButton03Click},
        {"SpeedButton10Click", &TForm1::SpeedButton10Click},
    };
    for (const auto& click : clicks) {
        // Copied into the lambda by value, since the clicks array is gone once the constructor
        // returns.
        const auto method = click.second;
        Handler<qv::TNotifyEvent>(click.first,
                                  [this, method](TComponent* s) { (this->*method)(s); });
    }
    Handler<qv::TMouseWheelEvent>("FormMouseWheel",
                                  [this](TComponent* s, qv::TShiftState sh, int32_t d, qv::TPoint p,
                                         bool& h) { FormMouseWheel(s, sh, d, p, h); });
    ReadDefinition(StaticClassName());
    SpeedButton10 = &Child<qv::TSpeedButton>(QStringLiteral("SpeedButton10"));
    Panel0 = &Child<qv::TPanel>(QStringLiteral("Panel0"));
    SpeedButton01 = &Child<qv::TSpeedButton>(QStringLiteral("SpeedButton01"));
    SpeedButton02 = &Child<qv::TSpeedButton>(QStringLiteral("SpeedButton02"));
    SpeedButton03 = &Child<qv::TSpeedButton>(QStringLiteral("SpeedButton03"));
    Carrier1 = &Child<qv::TFormPanel>(QStringLiteral("Carrier1"));
    Panel1 = &Child<qv::TPanel>(QStringLiteral("Panel1"));
}

void TForm1::HostSample(qv::TForm* Sample) {
    const UpdateLock lock(this);
    Carrier1->SetForm(Sample);
}

void TForm1::SpeedButton01Click(TComponent*) { HostSample(qvPrevForm1); }
void TForm1::SpeedButton02Click(TComponent*) { HostSample(qvPrevForm2); }
void TForm1::SpeedButton03Click(TComponent*) { HostSample(qvPrevForm3); }
void TForm1::SpeedButton10Click(TComponent*) { Close(); }

void TForm1::FormMouseWheel(TComponent*, qv::TShiftState, int32_t WheelDelta, qv::TPoint MousePos,
                            bool& Handled) {
    // Only preview windows are hosted here.
    auto* hosted = dynamic_cast<qv::TqvPrevForm*>(Carrier1->Form());
    // Null covers both an empty panel and a hosted form of another kind; Handled then keeps the
    // caller's value.
    if (hosted == nullptr) return;
    if (qv::FindVCLWindow(MousePos) != hosted->ScrollBox1) return;
    Handled = true;
    qv::TControlScrollBar& bar = hosted->ScrollBox1->VertScrollBar();
    // A positive delta scrolls towards the start: 120 lowers the position by 24, -120 raises it by
    // 24. The integer division drops deltas smaller than 5.
    bar.SetPosition(bar.Position() - WheelDelta / 5);
}

QV_REGISTER_FORM(TForm1, ":/demo/Carrier1Unit.qvf")

}  // namespace demo
