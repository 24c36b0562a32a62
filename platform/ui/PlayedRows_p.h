#pragma once

// Private to the toolkit: not installed and not part of its API.

// A metafile played back into an image a run of rows at a time, as the rows are shown: a page
// opened at its width draws only what the window shows, and rows never shown take no memory.
// Its memory serves the next page or size while it is large enough, as a flip or a zoom step
// would otherwise touch new memory each time.

#include "platform/graphics/images/UntouchedImage_p.h"

#include <QImage>

#include <vector>

namespace qv {

class TMetafile;

class PlayedRows {
  public:
    // Rows are drawn in bands of this many, a multiple of the 8 x 8 brush patterns so that a
    // band's hatching lines up with its neighbours'.
    static constexpr int kBandRows = 64;

    // Starts again with nothing drawn, at Pixels (device pixels) and their device pixel ratio.
    void Restart(QSize Pixels, qreal Ratio);

    // Plays Metafile into the undrawn bands among device rows [Top, Bottom), in one playback.
    void Draw(const TMetafile& Metafile, int Top, int Bottom);
    // Whether every band drawn so far covers all its pixels.
    bool Opaque() const { return FOpaque; }
    // The image as drawn so far, without alpha while every drawn band is opaque; valid while
    // this lives and is not drawn into.
    QImage Shown() const;

  private:
    UntouchedImage FPixels;
    std::vector<bool> FDrawn;
    bool FOpaque = true;
};

}  // namespace qv
