#pragma once

// Private to the toolkit: not installed and not part of its API.
// An engine's pages as a page view's source.

#include "window/PageView_p.h"

namespace qv {

class TCustomqvPrev;

namespace prevform {

// Pages of the engine Engine returns (none while it returns null), busy while the engine draws
// a page. Rendering an on-demand page leaves the engine's page number where it was.
PageSource EnginePages(std::function<TCustomqvPrev*()> Engine);

}  // namespace prevform
}  // namespace qv
