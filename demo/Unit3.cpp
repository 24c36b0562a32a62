// Sample 3's window: draws its picture pages on demand.

#include "demo/Unit3.h"

#include "demo/SamplePages.h"
#include "platform/ui/FormDefinition.h"

namespace demo {

// Showing the form runs the base window's show handling, points PV at the form's own engine and
// hands over a callback that draws through PV.
TqvPrevForm3* qvPrevForm3 = nullptr;

TqvPrevForm3::TqvPrevForm3(qv::TComponent* AOwner) : TqvPrevForm(AOwner) {
    Handler<qv::TNotifyEvent>("FormShow", [this](qv::TComponent* s) { FormShow(s); });
    ReadDefinition(StaticClassName());
    qvPrev1 = &Child<qv::TqvPrev>(QStringLiteral("qvPrev1"));
}

void TqvPrevForm3::FormShow(qv::TComponent* Sender) {
    TqvPrevForm::FormShow(Sender);
    PV = qvPrev1;
    // The callback captures this and dereferences PV, so PV must be set before it first runs.
    SetUpPicturePages(*PV, [this] { DrawPage(); });
}

void TqvPrevForm3::DrawPage() { DrawPicturePage(*PV); }

QV_REGISTER_FORM(TqvPrevForm3, ":/demo/Unit3.qvf")

}  // namespace demo
