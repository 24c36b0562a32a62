#pragma once

// What the three sample report windows draw through their engine, in page units: the
// anchored-text page, the text-in-rectangles page and the on-demand picture pages.

#include "engine/qvPrev.h"

#include <QString>

namespace demo {

// The picture the third sample draws, looked up in the current directory.
inline const QString kChestCTFile = QStringLiteral("ChestCT.bmp");
inline constexpr int32_t kPicturePageCount = 3;

// Sample 1: one portrait page with the nine anchor points of anchored text, each on a cross.
void RecordAnchoredText(qv::TCustomqvPrev& PV);
// Sample 2: one landscape page with nine rectangles, the text placed inside by nine alignments.
void RecordTextInRectangles(qv::TCustomqvPrev& PV);
// Sample 3: portrait, three pages, each drawn on demand by DrawPage.
void SetUpPicturePages(qv::TCustomqvPrev& PV, qv::TPrevProc DrawPage);
// Draws page PV.PageNumber() of sample 3; other page numbers draw nothing.
void DrawPicturePage(qv::TCustomqvPrev& PV);

}  // namespace demo
