// Absurd coordinates, sizes and page numbers: every call finishes soundly (the sanitizer build
// stops at any overflow), and a huge page number costs no more than a small one.

#include "tests/support/DrawFixture.h"

#include "engine/qvPrev.h"
#include "platform/printing/Printer.h"

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace qv::drawtest {
namespace {

// kMin has no positive counterpart in int32_t, so negating it overflows, and kMax - kMin is
// 4294967295, which does not fit in 32 bits either. Any width, height or midpoint taken from this
// pair therefore has to be computed in a wider type.
constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

// One labelled operation. The lambda takes the object to draw on as an argument, so the tables can
// be built first and run later against the fixture's prev().
struct Call {
    const char* name;
    std::function<void(DrawPrev&)> run;
};

class AbsurdValues : public DrawTest {};

// All entries run on the same open document, so state left behind by one call is still there for
// the next. Finish() closes the document and returns the recorded page.
TEST_F(AbsurdValues, DrawingWithExtremeValuesFinishesAndTheDocumentStaysUsable) {
    // The lambdas capture this string by reference, so it has to outlive the loop that runs them.
    // It mixes Latin letters with kanji.
    const QString text = QStringLiteral("Hg漢字");
    const Call calls[] = {
        {"TextOut(max)", [&](DrawPrev& p) { p.TextOut(kMax, kMax, text); }},
        {"TextOut(min)", [&](DrawPrev& p) { p.TextOut(kMin, kMin, text); }},
        {"TextOutCC(min)", [&](DrawPrev& p) { p.TextOutCC(kMin, kMin, text); }},
        {"TextOutRB(max)", [&](DrawPrev& p) { p.TextOutRB(kMax, kMax, text); }},
        {"TextOutRB(min)", [&](DrawPrev& p) { p.TextOutRB(kMin, kMin, text); }},
        {"TextRectLT(min,max)", [&](DrawPrev& p) { p.TextRectLT(kMin, kMax, kMin, kMax, text); }},
        {"TextRectCC(min,max)", [&](DrawPrev& p) { p.TextRectCC(kMin, kMax, kMin, kMax, text); }},
        {"TextRectCC(max,min)", [&](DrawPrev& p) { p.TextRectCC(kMax, kMin, kMax, kMin, text); }},
        {"TextRectRB(min,max)", [&](DrawPrev& p) { p.TextRectRB(kMin, kMax, kMin, kMax, text); }},
        {"TextRectRC(max,max)", [&](DrawPrev& p) { p.TextRectRC(kMax, kMax, kMax, kMax, text); }},
        {"TextRectCB(min,min)", [&](DrawPrev& p) { p.TextRectCB(kMin, kMin, kMin, kMin, text); }},
        {"TextRectJust(min,max)",
         [&](DrawPrev& p) { p.TextRectJust(kMin, kMax, kMin, kMax, text); }},
        {"TextRectJustTate(min,max)",
         [&](DrawPrev& p) { p.TextRectJustTate(kMin, kMax, kMin, kMax, text); }},
        {"TextRectCCEx(min,max)",
         [&](DrawPrev& p) { p.TextRectCCEx(kMin, kMax, kMin, kMax, text); }},
        {"TextRectLCEx(max,min)",
         [&](DrawPrev& p) { p.TextRectLCEx(kMax, kMin, kMax, kMin, text); }},
        {"TextSpecial(max)", [&](DrawPrev& p) { p.TextSpecial(kMax, kMax, kMax, kMax, text); }},
        {"TextSpecial(min)", [&](DrawPrev& p) { p.TextSpecial(kMin, kMin, kMin, kMin, text); }},
        {"TextRectFit(min,max)",
         [&](DrawPrev& p) { p.TextRectFit(kMin, kMax, kMin, kMax, kMax, text); }},
        {"TextRectFit(max,min,cnt min)",
         [&](DrawPrev& p) { p.TextRectFit(kMax, kMin, kMax, kMin, kMin, text); }},
        {"TextRectLB(min,max)", [&](DrawPrev& p) { p.TextRectLB(kMin, kMax, kMin, kMax, text); }},
        {"TextRectCT(max,min)", [&](DrawPrev& p) { p.TextRectCT(kMax, kMin, kMax, kMin, text); }},
        {"ZipOut(max)",
         [&](DrawPrev& p) { p.ZipOut(QStringLiteral("1234567"), kMax, kMax, true, kMax); }},
        {"ZipOutEx(min)",
         [&](DrawPrev& p) { p.ZipOutEx(QStringLiteral("1234567"), kMin, kMin, false, kMin); }},
        {"MoveTo/LineTo",
         [&](DrawPrev& p) {
             // The two calls share one entry because LineTo starts from the position MoveTo
             // leaves. The resulting segment spans 4294967295 units on both axes.
             p.MoveTo(kMin, kMin);
             p.LineTo(kMax, kMax);
         }},
        {"Line(min,max)", [&](DrawPrev& p) { p.Line(kMin, kMax, kMin, kMax); }},
        {"RectLine(max,min)", [&](DrawPrev& p) { p.RectLine(kMax, kMin, kMax, kMin); }},
        {"FrameRect(min,max)", [&](DrawPrev& p) { p.FrameRect(kMin, kMax, kMin, kMax); }},
        {"Rectangle(min,max)", [&](DrawPrev& p) { p.Rectangle(kMin, kMax, kMin, kMax); }},
        {"FillRect(min,max)", [&](DrawPrev& p) { p.FillRect(kMin, kMax, kMin, kMax); }},
        {"Circle(max)", [&](DrawPrev& p) { p.Circle(kMax, kMax, kMax); }},
        {"Ellipse(min)", [&](DrawPrev& p) { p.Ellipse(kMin, kMin, kMin, kMin); }},
        {"FontSize(-inf)", [&](DrawPrev& p) { p.FontSize(-INFINITY); }},
        {"FontSize(+inf)", [&](DrawPrev& p) { p.FontSize(INFINITY); }},
        {"FontSize(nan)", [&](DrawPrev& p) { p.FontSize(std::nan("")); }},
        {"FontSize(-7e8)", [&](DrawPrev& p) { p.FontSize(-7e8); }},
        {"FontSize(1e300)", [&](DrawPrev& p) { p.FontSize(1e300); }},
        {"FontHeight(min)", [&](DrawPrev& p) { p.FontHeight(kMin); }},
        {"PenWidth(max)", [&](DrawPrev& p) { p.PenWidth(kMax); }},
    };
    // The entries that set a font size, font height or pen width draw nothing themselves. The
    // ordinary TextOut at the end of each round is what puts the state they leave to use.
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        call.run(prev());
        // Drawing afterwards still works: the font and the canvas are sound.
        prev().FontHeight(-40);
        // Together with the font height above, this replaces the extreme pen or font an entry may
        // have left, so the next entry starts from ordinary values.
        prev().PenWidth(1);
        prev().TextOut(100, 100, text);
    }
    const Page page = Finish();
    // The TextOut in each round already supplies text, so this holds whatever the extreme calls
    // record. The real result of the test is that the loop was completed.
    EXPECT_FALSE(page.Texts().empty());
}

// The settings are not undone between entries, so the later pages are begun with all the earlier
// extreme values already requested.
TEST_F(AbsurdValues, ExtremeViewSizesAndOffsetsAreRefusedOrHeld) {
    const Call calls[] = {
        {"SetViewWidth(max)", [](DrawPrev& p) { p.SetViewWidth(kMax); }},
        {"SetViewHeight(max)", [](DrawPrev& p) { p.SetViewHeight(kMax); }},
        {"SetPrintOffsetX(min)", [](DrawPrev& p) { p.SetPrintOffsetX(kMin); }},
        {"SetPrintOffsetY(max)", [](DrawPrev& p) { p.SetPrintOffsetY(kMax); }},
        {"SetLeftMargin(max)", [](DrawPrev& p) { p.SetLeftMargin(kMax); }},
        {"SetBottomMargin(min)", [](DrawPrev& p) { p.SetBottomMargin(kMin); }},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        call.run(prev());
        // The page is begun after the setting, so the new value, refused or held, is the one in
        // force for a whole page and its text.
        prev().NewPage();
        prev().TextOut(100, 100, QStringLiteral("x"));
    }
    prev().EndDoc();
    // A view larger than 100 m is not taken: the page keeps the size of the sheet.
    EXPECT_EQ(prev().ViewWidth(), prev().PaperWidth());
    EXPECT_EQ(prev().ViewHeight(), prev().PaperHeight());
    // Both print orders must send every page: the one open at the start plus one NewPage for each
    // of the six entries makes 7.
    for (const bool inverse : {false, true}) {
        prev().SetInversePrint(inverse);
        prev().Print();
        EXPECT_EQ(Printer().LastJobPageCount(), 7);
    }
}

// SetPageNumber renumbers the page being recorded, and NewPage goes on from there. With 100000 the
// first page is stored under 100000 and the last under 100001.
TEST_F(AbsurdValues, HugePageNumbersCostNothingAndPrintOnlyRecordedPages) {
    // The limit case runs first, so BeginDoc in the second pass also has to drop a page stored at
    // the highest number. Otherwise the second job would count more than 2 pages.
    for (const int32_t number : {kMax, 100000}) {
        SCOPED_TRACE(number);
        prev().BeginDoc();
        prev().TextOut(100, 100, QStringLiteral("first"));
        prev().SetPageNumber(number);
        prev().NewPage();
        prev().TextOut(100, 100, QStringLiteral("last"));
        prev().EndDoc();
        // The highest number must hold a recorded page, not one of the skipped ones. On failure
        // the assertion leaves the test before anything is printed.
        ASSERT_NE(prev().GetMetaImage(prev().PageCount()), nullptr);
        prev().Print();
        // Only recorded pages are printed, none of the numbers skipped. Page numbers end at the
        // limit: the last page recorded beyond it replaces the one stored there.
        if (number == kMax) {
            EXPECT_EQ(prev().PageCount(), kqvMaxPages);
            EXPECT_EQ(Printer().LastJobPageCount(), 1);
        } else {
            // The sum is formed only for 100000, giving 100001. For kMax it would overflow, which
            // is one more reason for the separate branch.
            EXPECT_EQ(prev().PageCount(), number + 1);
            EXPECT_EQ(Printer().LastJobPageCount(), 2);
        }
    }
}

}  // namespace
}  // namespace qv::drawtest
