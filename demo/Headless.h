#pragma once

// The demonstration samples without a window: each sample's engine as its window stores it,
// its pages written as PNG previews and printed to a PDF file.

#include "engine/qvPrev.h"

#include <QString>

namespace demo {

inline constexpr int kSampleCount = 3;

// Reads sample Sample's (1 to 3) stored engine, as its window's definition holds it.
void LoadSampleEngine(int Sample, qv::TqvPrev& Engine);

// Draws sample Sample on Engine the way its window does when shown.
void RunSample(int Sample, qv::TCustomqvPrev& Engine);

// Writes sampleN-page-M.png for every page and sampleN.pdf through the built-in PDF printer
// into Folder, and names each file on standard output; answers the program's exit code.
int WriteSamplesHeadless(const QString& Folder);

}  // namespace demo
