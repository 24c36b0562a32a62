#pragma once

// Form classes built from the test definitions: a preview-like base form and a derived sample.

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

#include <QStringList>

namespace qv::test {

class TTestPreview : public TForm {
    QV_COMPONENT(TTestPreview, TForm)
  public:
    explicit TTestPreview(TComponent* AOwner);

    QStringList Calls;  // handler names with their arguments, in call order
    TStatusBar* StatusBar = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TImage* Image1 = nullptr;
    TShape* Shape2 = nullptr;
    TSpeedButton* PrintBtn = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;

  private:
    void Bind();
};

class TTestSample : public TTestPreview {
    QV_COMPONENT(TTestSample, TTestPreview)
  public:
    explicit TTestSample(TComponent* AOwner);
};

}  // namespace qv::test
