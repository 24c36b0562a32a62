#pragma once

// The screen: open forms in creation order, the screen cursor, size and work area, and the
// control under a screen point.

#include "platform/ui/Control.h"

#include <vector>

namespace qv {

class TForm;

class TScreen {
  public:
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TForm* Forms(int Index) const;  // EListError when out of range
    const std::vector<TForm*>& FormList() const { return FForms; }
    TForm* ActiveForm() const;

    TCursor Cursor() const { return FCursor; }
    // crDefault lets every control show its own cursor again.
    void SetCursor(TCursor Value);
    int32_t Width() const;
    int32_t Height() const;
    TRect WorkAreaRect() const;  // the desktop minus task bars

    // Used by TForm.
    void AddForm(TForm* Form);
    void RemoveForm(TForm* Form);

  private:
    std::vector<TForm*> FForms;
    TCursor FCursor = crDefault;
};

TScreen& Screen();

// The innermost control under a screen point (controls that ignore the mouse are looked
// through), or null.
TControl* FindControl(TPoint ScreenPos);
// The innermost windowed control under a screen point, or null.
TWinControl* FindVCLWindow(TPoint ScreenPos);

}  // namespace qv
