// Anchored text (a reference point on the text cell) and one line of text aligned and clipped
// in a box.

#include "engine/TateChuYoko_p.h"
#include "engine/qvPrev.h"
#include "engine/qvPrevDrawLayout_p.h"
#include "engine/qvPrev_p.h"
#include "platform/graphics/metafiles/Metafile.h"

namespace qv {

namespace {

// Names the part of the text cell that sits on the reference point, on either axis: left or top,
// middle, right or bottom. It decides whether nothing, half or all of the cell's extent is
// subtracted from the coordinate.
enum class Anchor { Start, Centre, End };

// Draws text so that the point of its cell named by the two anchors lies at (x, y). The
// vertical reference is the full cell height of "Hg", whatever the text contains.
void AnchoredTextOut(TCanvas& canvas, int32_t x, int32_t y, Anchor horizontal, Anchor vertical,
                     const QString& text) {
    using drawlayout::ClampToInt32;
    using drawlayout::HalfUp;
    // The offset runs from the cell's top left corner to the anchor. For text 100 wide at x = 500,
    // Centre starts drawing at 450 and End at 400. Start needs no measuring.
    int32_t dx = 0;
    if (horizontal != Anchor::Start) {
        const int32_t w = canvas.TextWidth(text);
        dx = horizontal == Anchor::Centre ? HalfUp(w) : w;
    }
    int32_t dy = 0;
    if (vertical != Anchor::Start) {
        const int32_t h = canvas.TextHeight(QStringLiteral("Hg"));
        dy = vertical == Anchor::Centre ? HalfUp(h) : h;
    }
    // A clear brush keeps the text from painting a filled background over what is already on the
    // page.
    canvas.Brush().SetStyle(bsClear);
    // The subtraction is done in 64 bits and then clamped, so coordinates near the int32 limits
    // cannot wrap round to the other side.
    canvas.TextOut(ClampToInt32(int64_t{x} - dx), ClampToInt32(int64_t{y} - dy), text);
}

// One line in the box, clipped at it; "&" marks the next character as underlined.
void BoxedText(TCanvas& canvas, int32_t x1, int32_t x2, int32_t y1, int32_t y2, uint32_t alignment,
               const QString& text) {
    // DrawTextW would fill the background behind the characters in opaque mode, so the mode is set
    // first.
    HDC dc = canvas.Handle();
    SetBkMode(dc, TRANSPARENT);
    // The parameters come as an x pair and a y pair, whereas RECT wants left, top, right, bottom.
    RECT box{x1, y1, x2, y2};
    // A length of -1 makes the call read up to the terminating null, which utf16() supplies.
    // DT_SINGLELINE is required for the DT_VCENTER and DT_BOTTOM alignments to take effect.
    DrawTextW(dc, reinterpret_cast<const char16_t*>(text.utf16()), -1, &box,
              DT_SINGLELINE | alignment);
}

}  // namespace

// The column form gets the first chance: when DrawnAsColumn returns true the text is already on
// the canvas, and drawing it again would double it. Without a canvas nothing happens.
void TCustomqvPrev::TextOut(int32_t X1, int32_t Y1, const QString& Text) {
    if (!FState->FCanvas ||
        tatechuyoko::DrawnAsColumn(*FState->FCanvas, FState->FComposition, X1, Y1, Text))
        return;
    AnchoredTextOut(*FState->FCanvas, X1, Y1, Anchor::Start, Anchor::Start, Text);
}

// Goes through TextOut and so shares its column handling, which the other anchored variants
// bypass.
void TCustomqvPrev::TextOutLT(int32_t X1, int32_t Y1, const QString& Text) {
    TextOut(X1, Y1, Text);
}

// In these suffixes the first letter is the horizontal anchor (L, C, R) and the second the
// vertical one (T, C, B).
void TCustomqvPrev::TextOutCT(int32_t X1, int32_t Y1, const QString& Text) {
    if (FState->FCanvas)
        AnchoredTextOut(*FState->FCanvas, X1, Y1, Anchor::Centre, Anchor::Start, Text);
}

void TCustomqvPrev::TextOutRT(int32_t X1, int32_t Y1, const QString& Text) {
    if (FState->FCanvas)
        AnchoredTextOut(*FState->FCanvas, X1, Y1, Anchor::End, Anchor::Start, Text);
}

void TCustomqvPrev::TextOutLC(int32_t X1, int32_t Y1, const QString& Text) {
    if (FState->FCanvas)
        AnchoredTextOut(*FState->FCanvas, X1, Y1, Anchor::Start, Anchor::Centre, Text);
}

// TextRectFit places each character with this call, passing the middle of its cell as the point.
void TCustomqvPrev::TextOutCC(int32_t X1, int32_t Y1, const QString& Text) {
    if (FState->FCanvas)
        AnchoredTextOut(*FState->FCanvas, X1, Y1, Anchor::Centre, Anchor::Centre, Text);
}

void TCustomqvPrev::TextOutRC(int32_t X1, int32_t Y1, const QString& Text) {
    if (FState->FCanvas)
        AnchoredTextOut(*FState->FCanvas, X1, Y1, Anchor::End, Anchor::Centre, Text);
}

void TCustomqvPrev::TextOutLB(int32_t X1, int32_t Y1, const QString& Text) {
    if (FState->FCanvas)
        AnchoredTextOut(*FState->FCanvas, X1, Y1, Anchor::Start, Anchor::End, Text);
}

void TCustomqvPrev::TextOutCB(int32_t X1, int32_t Y1, const QString& Text) {
    if (FState->FCanvas)
        AnchoredTextOut(*FState->FCanvas, X1, Y1, Anchor::Centre, Anchor::End, Text);
}

// Both offsets apply in full: text 100 wide in a cell 40 high, anchored at (500, 300), is drawn
// from (400, 260).
void TCustomqvPrev::TextOutRB(int32_t X1, int32_t Y1, const QString& Text) {
    if (FState->FCanvas) AnchoredTextOut(*FState->FCanvas, X1, Y1, Anchor::End, Anchor::End, Text);
}

// The boxed variants differ only in their alignment flags. Text too large for the box is cut off
// at its edges, neither shrunk nor wrapped.
void TCustomqvPrev::TextRectLT(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                               const QString& Text) {
    if (FState->FCanvas) BoxedText(*FState->FCanvas, X1, X2, Y1, Y2, DT_LEFT | DT_TOP, Text);
}

void TCustomqvPrev::TextRectCT(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                               const QString& Text) {
    if (FState->FCanvas) BoxedText(*FState->FCanvas, X1, X2, Y1, Y2, DT_CENTER | DT_TOP, Text);
}

void TCustomqvPrev::TextRectRT(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                               const QString& Text) {
    if (FState->FCanvas) BoxedText(*FState->FCanvas, X1, X2, Y1, Y2, DT_RIGHT | DT_TOP, Text);
}

// TextRectLCEx calls this through a member pointer, so the signature has to stay in step with
// BoxedTextOp.
void TCustomqvPrev::TextRectLC(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                               const QString& Text) {
    if (FState->FCanvas) BoxedText(*FState->FCanvas, X1, X2, Y1, Y2, DT_LEFT | DT_VCENTER, Text);
}

// JustifiedInBox falls back on this for text of at most one character, so it must not itself lead
// back to the justified calls.
void TCustomqvPrev::TextRectCC(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                               const QString& Text) {
    if (FState->FCanvas) BoxedText(*FState->FCanvas, X1, X2, Y1, Y2, DT_CENTER | DT_VCENTER, Text);
}

void TCustomqvPrev::TextRectRC(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                               const QString& Text) {
    if (FState->FCanvas) BoxedText(*FState->FCanvas, X1, X2, Y1, Y2, DT_RIGHT | DT_VCENTER, Text);
}

void TCustomqvPrev::TextRectLB(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                               const QString& Text) {
    if (FState->FCanvas) BoxedText(*FState->FCanvas, X1, X2, Y1, Y2, DT_LEFT | DT_BOTTOM, Text);
}

void TCustomqvPrev::TextRectCB(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                               const QString& Text) {
    if (FState->FCanvas) BoxedText(*FState->FCanvas, X1, X2, Y1, Y2, DT_CENTER | DT_BOTTOM, Text);
}

// Right and bottom alignment put the end of the text at X2 and the bottom of its cell at Y2.
void TCustomqvPrev::TextRectRB(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2,
                               const QString& Text) {
    if (FState->FCanvas) BoxedText(*FState->FCanvas, X1, X2, Y1, Y2, DT_RIGHT | DT_BOTTOM, Text);
}

}  // namespace qv
