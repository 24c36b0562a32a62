// Sample 1's window: records the anchored-text page when it is shown.

#include "demo/Unit1.h"

#include "demo/SamplePages.h"
#include "platform/ui/FormDefinition.h"

namespace demo {

TqvPrevForm1* qvPrevForm1 = nullptr;

TqvPrevForm1::TqvPrevForm1(qv::TComponent* AOwner) : TqvPrevForm(AOwner) {
    Handler<qv::TNotifyEvent>("qvPrev1FormShow", [this](qv::TComponent* s) { qvPrev1FormShow(s); });
    ReadDefinition(StaticClassName());
    qvPrev1 = &Child<qv::TqvPrev>(QStringLiteral("qvPrev1"));
}

void TqvPrevForm1::qvPrev1FormShow(qv::TComponent*) {
    PV = qvPrev1;
    RecordAnchoredText(*PV);
}

QV_REGISTER_FORM(TqvPrevForm1, ":/demo/Unit1.qvf")

}  // namespace demo
