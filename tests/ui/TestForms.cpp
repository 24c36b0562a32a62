// The test form classes bound to their stored definitions.

#include "TestForms.h"

#include "platform/ui/FormDefinition.h"

namespace qv::test {

// Test forms whose event handlers append a line to Calls, so a test can read back which events
// came, in what order and with which arguments. The constructor registers the handlers by name,
// then reads the stored definition, and last has Bind look up the children that the definition
// created. TTestSample runs that whole sequence through its base class, then adds its own handler
// and reads its own definition on top.
TTestPreview::TTestPreview(TComponent* AOwner) : TForm(AOwner) {
    const auto note = [this](const QString& name) {
        // The name is captured by value because the handler outlives the call to note. A line
        // reads like FormShow, a colon and the sender's name.
        return [this, name](TComponent* s) { Calls << name + u':' + s->Name(); };
    };
    Handler<TNotifyEvent>("FormCreate", note("FormCreate"));
    Handler<TNotifyEvent>("FormShow", note("FormShow"));
    Handler<TNotifyEvent>("PrintBtnClick", note("PrintBtnClick"));
    Handler<TNotifyEvent>("N1Click", note("N1Click"));
    Handler<TMouseEvent>("Image1MouseDown",
                         [this](TComponent*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
                             Calls << QStringLiteral("Image1MouseDown:%1:%2:%3,%4")
                                          .arg(int(b))
                                          .arg(s.Bits())
                                          .arg(x)
                                          .arg(y);
                         });
    Handler<TMouseWheelEvent>("ScrollBox1MouseWheel", [this](TComponent*, TShiftState,
                                                             int32_t delta, TPoint, bool& handled) {
        Calls << QStringLiteral("ScrollBox1MouseWheel:%1").arg(delta);
        handled = true;
    });
    ReadDefinition(StaticClassName());
    Bind();
}

void TTestPreview::Bind() {
    // The lookups go by name and need the children to exist, so this runs after ReadDefinition;
    // until then the pointers are null.
    StatusBar = &Child<TStatusBar>("StatusBar");
    ScrollBox1 = &Child<TScrollBox>("ScrollBox1");
    Image1 = &Child<TImage>("Image1");
    Shape2 = &Child<TShape>("Shape2");
    PrintBtn = &Child<TSpeedButton>("PrintBtn");
    PopupMenu1 = &Child<TPopupMenu>("PopupMenu1");
}

TTestSample::TTestSample(TComponent* AOwner) : TTestPreview(AOwner) {
    Handler<TNotifyEvent>("SampleShow", [this](TComponent*) { Calls << "SampleShow"; });
    ReadDefinition(StaticClassName());
}

QV_REGISTER_FORM(TTestPreview, ":/forms/TestPreview.qvf")
QV_REGISTER_FORM(TTestSample, ":/forms/TestSample.qvf")

}  // namespace qv::test
