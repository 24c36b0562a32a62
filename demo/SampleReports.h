#pragma once

// Four example reports, one page each, drawn through the engine in page units of 0.1 mm on
// an A4 portrait sheet (about 2100 x 2970 units).

#include "engine/qvPrev.h"

namespace demo {

// A cover letter: postal-code boxes, the address written vertically, a flowed letter body.
void DrawBusinessLetter(qv::TCustomqvPrev& prev);
// An invoice: a table of boxed cells, justified headings, right-aligned amounts.
void DrawInvoice(qv::TCustomqvPrev& prev);
// Two columns of prose flowed with the Japanese line-breaking rules.
void DrawProse(qv::TCustomqvPrev& prev);
// A picture made by the program, drawn at three sizes.
void DrawPictures(qv::TCustomqvPrev& prev);

}  // namespace demo
