// Linking the window library is enough for engines to show preview windows: qv_window's link
// option keeps this file, and its initializer registers the window.
#include "window/qvPrevForm.h"

namespace {

[[maybe_unused]] const bool gRegistered = (qv::RegisterqvPrevForm(), true);

}  // namespace

extern "C" [[gnu::used]] void qv_window_link_anchor() {}
