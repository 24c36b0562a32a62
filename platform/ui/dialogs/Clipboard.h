#pragma once

// The clipboard: a page as EMF together with a 300 dpi PNG, bitmaps in and out, and the
// screen copy of the active top-level window.

namespace qv {

class TBitmap;
class TMetafile;

namespace Clipboard {

inline constexpr int kPageImageDpi = 300;

// Replaces the clipboard's content with the metafile as EMF (image/emf and image/x-emf) and
// the same page rendered at 300 dpi (image/png and the clipboard's image).
void PutMetafile(const TMetafile& Metafile);
// Replaces the clipboard's content with the bitmap.
void PutBitmap(const TBitmap& Bitmap);
// Raises EInvalidGraphic when the clipboard holds no bitmap; Bitmap is unchanged then.
void GetBitmap(TBitmap& Bitmap);
bool HasBitmap();
// Grabs the active top-level window into the clipboard as a bitmap; false (clipboard left as
// it was) when no window is active or it cannot be grabbed.
bool CopyActiveWindow();

}  // namespace Clipboard

}  // namespace qv
