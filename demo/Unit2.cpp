// Sample 2's window: records the text-in-rectangles page when it is shown.

#include "demo/Unit2.h"

#include "demo/SamplePages.h"
#include "platform/ui/FormDefinition.h"

namespace demo {

TqvPrevForm2* qvPrevForm2 = nullptr;

TqvPrevForm2::TqvPrevForm2(qv::TComponent* AOwner) : TqvPrevForm(AOwner) {
    Handler<qv::TNotifyEvent>("qvPrev1FormShow", [this](qv::TComponent* s) { qvPrev1FormShow(s); });
    ReadDefinition(StaticClassName());
    qvPrev1 = &Child<qv::TqvPrev>(QStringLiteral("qvPrev1"));
}

void TqvPrevForm2::qvPrev1FormShow(qv::TComponent*) {
    PV = qvPrev1;
    RecordTextInRectangles(*PV);
}

QV_REGISTER_FORM(TqvPrevForm2, ":/demo/Unit2.qvf")

}  // namespace demo
