#include "demo/SamplePages.h"

#include "platform/core/Colors.h"
#include "platform/printing/Printer.h"

#include <utility>

namespace demo {

using qv::TCustomqvPrev;

namespace {

void UseSampleFont(TCustomqvPrev& PV) {
    PV.FontSize(20);
    PV.FontName(QStringLiteral("Courier New"));
    PV.PenWidth(1);
    PV.PenColor(qv::clBlue);
}

}  // namespace

void RecordAnchoredText(TCustomqvPrev& PV) {
    PV.qvSetPrinter()->SetOrientation(qv::poPortrait);
    PV.BeginDoc();
    UseSampleFont(PV);

    PV.Line(150, 700, 425, 425);
    PV.Line(300, 300, 300, 550);
    PV.TextOutLT(300, 425, QStringLiteral("TextOutLT"));
    PV.Line(150, 700, 725, 725);
    PV.Line(300, 300, 600, 850);
    PV.TextOutLC(300, 725, QStringLiteral("TextOutLC"));
    PV.Line(150, 700, 1025, 1025);
    PV.Line(300, 300, 900, 1150);
    PV.TextOutLB(300, 1025, QStringLiteral("TextOutLB"));

    PV.Line(750, 1300, 425, 425);
    PV.Line(1025, 1025, 300, 550);
    PV.TextOutCT(1025, 425, QStringLiteral("TextOutCT"));
    PV.Line(750, 1300, 725, 725);
    PV.Line(1025, 1025, 600, 850);
    PV.TextOutCC(1025, 725, QStringLiteral("TextOutCC"));
    PV.Line(750, 1300, 1025, 1025);
    PV.Line(1025, 1025, 900, 1150);
    PV.TextOutCB(1025, 1025, QStringLiteral("TextOutCB"));

    PV.Line(1350, 1900, 425, 425);
    PV.Line(1750, 1750, 300, 550);
    PV.TextOutRT(1750, 425, QStringLiteral("TextOutRT"));
    PV.Line(1350, 1900, 725, 725);
    PV.Line(1750, 1750, 600, 850);
    PV.TextOutRC(1750, 725, QStringLiteral("TextOutRC"));
    PV.Line(1350, 1900, 1025, 1025);
    PV.Line(1750, 1750, 900, 1150);
    PV.TextOutRB(1750, 1025, QStringLiteral("TextOutRB"));

    PV.EndDoc();
}

void RecordTextInRectangles(TCustomqvPrev& PV) {
    PV.qvSetPrinter()->SetOrientation(qv::poLandscape);
    PV.BeginDoc();
    UseSampleFont(PV);

    PV.Rectangle(150, 700, 300, 450);
    PV.TextRectLT(150, 700, 300, 450, QStringLiteral("TextRectLT"));
    PV.Rectangle(150, 700, 600, 750);
    PV.TextRectLC(150, 700, 600, 750, QStringLiteral("TextRectLC"));
    PV.Rectangle(150, 700, 900, 1050);
    PV.TextRectLB(150, 700, 900, 1050, QStringLiteral("TextRectLB"));

    PV.Rectangle(750, 1300, 300, 450);
    PV.TextRectCT(750, 1300, 300, 450, QStringLiteral("TextRectCT"));
    PV.Rectangle(750, 1300, 600, 750);
    PV.TextRectCC(750, 1300, 600, 750, QStringLiteral("TextRectCC"));
    PV.Rectangle(750, 1300, 900, 1050);
    PV.TextRectCB(750, 1300, 900, 1050, QStringLiteral("TextRectCB"));

    PV.Rectangle(1350, 1900, 300, 450);
    PV.TextRectRT(1350, 1900, 300, 450, QStringLiteral("TextRectRT"));
    PV.Rectangle(1350, 1900, 600, 750);
    PV.TextRectRC(1350, 1900, 600, 750, QStringLiteral("TextRectRC"));
    PV.Rectangle(1350, 1900, 900, 1050);
    PV.TextRectRB(1350, 1900, 900, 1050, QStringLiteral("TextRectRB"));

    PV.EndDoc();
}

void SetUpPicturePages(TCustomqvPrev& PV, qv::TPrevProc DrawPage) {
    PV.qvSetPrinter()->SetOrientation(qv::poPortrait);
    PV.SetPageCount(kPicturePageCount);
    PV.SetProcName(std::move(DrawPage));
}

void DrawPicturePage(TCustomqvPrev& PV) {
    switch (PV.PageNumber()) {
        case 1:
            PV.DrawPict(500, 200, kChestCTFile);
            PV.StretchDrawPict(500, 1500, 900, 2300, true, kChestCTFile);
            PV.RectLine(500, 1500, 900, 2300);
            break;
        case 2:
            PV.DrawPict(500, 200, kChestCTFile);
            PV.StretchDrawPict(500, 1500, 900, 2300, false, kChestCTFile);
            PV.RectLine(500, 1500, 900, 2300);
            break;
        case 3:
            PV.DrawPict(500, 200, kChestCTFile);
            PV.StretchDrawPict(300, 1800, 1100, 2000, false, kChestCTFile);
            PV.RectLine(300, 1800, 1100, 2000);
            break;
        default:
            break;
    }
}

}  // namespace demo
