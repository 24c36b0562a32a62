#pragma once

// Private to the toolkit: not installed and not part of its API.
// Registers every control, menu and form class of the UI layer with the class registry, so that
// definitions can name them. Idempotent; TForm's constructor calls it.

namespace qv {

void RegisterUiClasses();

}  // namespace qv
