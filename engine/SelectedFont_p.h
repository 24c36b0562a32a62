#pragma once

// Private to the toolkit: not installed and not part of its API.
// A font made from a logical font and selected into a device context for one drawing or
// measurement. The context's previous font is selected again and the new one deleted on every
// path out.

#include "platform/graphics/dc/DC.h"

namespace qv {

class SelectedFont {
  public:
    SelectedFont(HDC dc, const LOGFONTW& lf) : dc_(dc), font_(CreateFontIndirectW(&lf)) {
        if (font_) previous_ = SelectObject(dc_, font_);
    }
    ~SelectedFont() {
        if (!font_) return;
        SelectObject(dc_, previous_);
        DeleteObject(font_);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

  private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace qv
