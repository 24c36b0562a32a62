// The drawing of the three sample report windows.

#include "demo/SamplePages.h"

#include "platform/core/Colors.h"
#include "platform/printing/Printer.h"
#include "printer/qvSetPrinter.h"

#include <utility>

namespace demo {

using qv::TCustomqvPrev;

namespace {

// Draws the samples in two ways. The first two record a single page between BeginDoc and EndDoc,
// sharing this font and pen, and walk a table whose rows pair coordinates with the engine method
// to show. The third only hands the engine a page count and a callback; when that runs, the
// engine's current page number selects the box to draw.
void UseSampleFont(TCustomqvPrev& PV) {
    PV.FontSize(20);
    PV.FontName(QStringLiteral("Courier New"));
    PV.PenWidth(1);
    PV.PenColor(qv::clBlue);
}

}  // namespace

void RecordAnchoredText(TCustomqvPrev& PV) {
    using TextOutOp = void (TCustomqvPrev::*)(int32_t, int32_t, const QString&);
    // Each group: the horizontal line X1..X2 at Y, the vertical line Y1..Y2 at X, the text
    // anchored at (X, Y).
    const struct {
        // Y is the middle of Y1..Y2 in every row (300 to 550 gives 425). X is the middle of X1..X2
        // only in the centre column: 300 lies 125 left of its line's middle, 1750 lies 125 right.
        int32_t X1, X2, Y, X, Y1, Y2;
        TextOutOp TextOut;
        const char* Text;
    } groups[] = {
        {150, 700, 425, 300, 300, 550, &TCustomqvPrev::TextOutLT, "TextOutLT"},
        {150, 700, 725, 300, 600, 850, &TCustomqvPrev::TextOutLC, "TextOutLC"},
        {150, 700, 1025, 300, 900, 1150, &TCustomqvPrev::TextOutLB, "TextOutLB"},
        {750, 1300, 425, 1025, 300, 550, &TCustomqvPrev::TextOutCT, "TextOutCT"},
        {750, 1300, 725, 1025, 600, 850, &TCustomqvPrev::TextOutCC, "TextOutCC"},
        {750, 1300, 1025, 1025, 900, 1150, &TCustomqvPrev::TextOutCB, "TextOutCB"},
        {1350, 1900, 425, 1750, 300, 550, &TCustomqvPrev::TextOutRT, "TextOutRT"},
        {1350, 1900, 725, 1750, 600, 850, &TCustomqvPrev::TextOutRC, "TextOutRC"},
        {1350, 1900, 1025, 1750, 900, 1150, &TCustomqvPrev::TextOutRB, "TextOutRB"},
    };
    // Needs printer settings attached to PV, and comes before BeginDoc so that recording starts on
    // paper already turned.
    PV.qvSetPrinter()->SetOrientation(qv::poPortrait);
    PV.BeginDoc();
    UseSampleFont(PV);
    for (const auto& g : groups) {
        // Line takes both x values, then both y values, so the repeated Y makes it horizontal; the
        // next call repeats X for the vertical.
        PV.Line(g.X1, g.X2, g.Y, g.Y);
        PV.Line(g.X, g.X, g.Y1, g.Y2);
        (PV.*g.TextOut)(g.X, g.Y, QString::fromLatin1(g.Text));
    }
    PV.EndDoc();
}

void RecordTextInRectangles(TCustomqvPrev& PV) {
    using TextRectOp = void (TCustomqvPrev::*)(int32_t, int32_t, int32_t, int32_t, const QString&);
    const struct {
        // Each box is 550 wide and 150 high. Columns start 600 apart and rows 300 apart, leaving
        // gaps of 50 across and 150 down.
        int32_t X1, X2, Y1, Y2;
        TextRectOp TextRect;
        const char* Text;
    } boxes[] = {
        {150, 700, 300, 450, &TCustomqvPrev::TextRectLT, "TextRectLT"},
        {150, 700, 600, 750, &TCustomqvPrev::TextRectLC, "TextRectLC"},
        {150, 700, 900, 1050, &TCustomqvPrev::TextRectLB, "TextRectLB"},
        {750, 1300, 300, 450, &TCustomqvPrev::TextRectCT, "TextRectCT"},
        {750, 1300, 600, 750, &TCustomqvPrev::TextRectCC, "TextRectCC"},
        {750, 1300, 900, 1050, &TCustomqvPrev::TextRectCB, "TextRectCB"},
        {1350, 1900, 300, 450, &TCustomqvPrev::TextRectRT, "TextRectRT"},
        {1350, 1900, 600, 750, &TCustomqvPrev::TextRectRC, "TextRectRC"},
        {1350, 1900, 900, 1050, &TCustomqvPrev::TextRectRB, "TextRectRB"},
    };
    PV.qvSetPrinter()->SetOrientation(qv::poLandscape);
    PV.BeginDoc();
    UseSampleFont(PV);
    for (const auto& b : boxes) {
        PV.Rectangle(b.X1, b.X2, b.Y1, b.Y2);
        (PV.*b.TextRect)(b.X1, b.X2, b.Y1, b.Y2, QString::fromLatin1(b.Text));
    }
    PV.EndDoc();
}

void SetUpPicturePages(TCustomqvPrev& PV, qv::TPrevProc DrawPage) {
    PV.qvSetPrinter()->SetOrientation(qv::poPortrait);
    PV.SetPageCount(kPicturePageCount);
    // The callback outlives this call inside the engine, so whatever it captures must stay valid
    // for as long as the engine may draw a page.
    PV.SetProcName(std::move(DrawPage));
}

void DrawPicturePage(TCustomqvPrev& PV) {
    // The box of each page: X1, X2, Y1, Y2, and whether the picture fills it.
    const struct {
        // Pages 1 and 2 share one box, 1000 by 1400, so only IsFit differs between them; page 3
        // uses a wide box, 1500 by 900.
        int32_t X1, X2, Y1, Y2;
        bool IsFit;
    } pages[kPicturePageCount] = {
        {500, 1500, 900, 2300, true},
        {500, 1500, 900, 2300, false},
        {300, 1800, 1100, 2000, false},
    };
    const int32_t page = PV.PageNumber();
    // Guards the index below: page 0 would read entry -1, and page 4 would read past the last
    // entry.
    if (page < 1 || page > kPicturePageCount) return;
    const auto& p = pages[page - 1];
    PV.DrawPict(500, 200, kChestCTFile);
    PV.StretchDrawPict(p.X1, p.X2, p.Y1, p.Y2, p.IsFit, kChestCTFile);
    // Drawn after the picture so that the outline stays on top and marks the box even where the
    // picture leaves part of it empty.
    PV.RectLine(p.X1, p.X2, p.Y1, p.Y2);
}

}  // namespace demo
