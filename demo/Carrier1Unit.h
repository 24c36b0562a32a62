#pragma once

// The demonstration's main window: a column of buttons and a form panel that hosts one sample
// report window at a time.

#include "formpanel/FormPnl.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"

namespace demo {

class TForm1 : public qv::TForm {
    QV_COMPONENT(TForm1, qv::TForm)
  public:
    explicit TForm1(qv::TComponent* AOwner);

    qv::TSpeedButton* SpeedButton10 = nullptr;
    qv::TPanel* Panel0 = nullptr;
    qv::TSpeedButton* SpeedButton01 = nullptr;
    qv::TSpeedButton* SpeedButton02 = nullptr;
    qv::TSpeedButton* SpeedButton03 = nullptr;
    qv::TFormPanel* Carrier1 = nullptr;
    qv::TPanel* Panel1 = nullptr;

    void SpeedButton01Click(qv::TComponent* Sender);
    void SpeedButton02Click(qv::TComponent* Sender);
    void SpeedButton03Click(qv::TComponent* Sender);
    void SpeedButton10Click(qv::TComponent* Sender);
    void FormMouseWheel(qv::TComponent* Sender, qv::TShiftState Shift, int32_t WheelDelta,
                        qv::TPoint MousePos, bool& Handled);

  private:
    // Swaps the hosted window with the main window's repaints held back.
    void HostSample(qv::TForm* Sample);
};

extern TForm1* Form1;

}  // namespace demo
