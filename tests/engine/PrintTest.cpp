// Printing from the engine: on-demand pages and where printed pages land.

#include "engine/qvPrev_p.h"
#include "platform/core/Keyboard.h"
#include "platform/printing/Spooler_p.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PdfInspect.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>

namespace qv::test {
namespace {

using PrintTest = EngineTest;

// Prints recorded and on-demand documents on described printers and looks at what each job leaves
// behind. On-demand pages come from the procedure given to SetProcName, which Print calls for each
// page of the chosen range, here 2 and 3 of 3. The placement test goes furthest: it records a
// square, prints it, renders the job's PDF at 72 dpi and measures the dark area with DarkBox.
TEST_F(PrintTest, OnDemandPagesAreDrawnPerPrintedPage) {
    ProbePrev prev(nullptr);
    std::vector<int32_t> drawn;
    prev.SetPageCount(3);
    prev.SetProcName([&] {
        drawn.push_back(prev.PageNumber());
        EXPECT_TRUE(prev.Printing());
    });
    prev.SetPrintFromPage(2);
    prev.SetPrintToPage(3);
    prev.Print();
    EXPECT_EQ(drawn, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(prev.PageNumber(), 3);
    // Printed pages carry no paper background.
    EXPECT_TRUE(RecordsOf(*StateOf(prev).FMetaImage, RecordOp::FillRect).empty());
}

TEST_F(PrintTest, AcrobatPrinterHoldsCtrlDuringTheJob) {
    PrinterDescription acrobat = SamplePrinters::LaserA4();
    acrobat.Name = QStringLiteral("Adobe ACROBAT PDF");
    test::UseDescribedPrinters({acrobat});
    std::array<uint8_t, 256> keys{};
    // Only the toggle bit is set beforehand. During the job the down bit 0x80 joins it, giving
    // 0x81, and afterwards the state must be back at 0x01 with the toggle kept.
    keys[VK_CONTROL] = 0x01;
    SetKeyboardState(keys.data());
    ProbePrev prev(nullptr);
    ASSERT_TRUE(prev.AcrobatOut());
    RecordPages(prev, 3);
    uint8_t during = 0;
    prev.SetOnPrint([&](TComponent*, int32_t) {
        std::array<uint8_t, 256> now{};
        GetKeyboardState(now.data());
        during = now[VK_CONTROL];
    });
    prev.Print();
    EXPECT_EQ(during, 0x81);
    std::array<uint8_t, 256> after{};
    GetKeyboardState(after.data());
    EXPECT_EQ(after[VK_CONTROL], 0x01);
}

// -1 on all sides means that no dark pixel was found; DarkBox also returns this when the file
// cannot be written.
struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;
};

// Bounding box of the dark pixels of the printed page, rendered at 72 dpi.
Box DarkBox(const QByteArray& pdf) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("job.pdf"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size()) return {};
    out.close();
    const QImage page = qv::testing::PdfFirstPage(file, 72);
    Box box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) > 64) continue;
            if (box.left < 0 || x < box.left) box.left = x;
            if (box.top < 0 || y < box.top) box.top = y;
            // Starting from -1, max needs no first-pixel case, unlike the left and top edges.
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// offsetX is in tenths of a millimetre: 50 moves the square 5 mm to the right, or 5 mm to the left
// on a turned page.
struct PlacementCase {
    bool inverse;
    int32_t offsetX;
    double left, top;  // expected sheet position of the square's corner nearest the origin, mm
};

TEST_F(PrintTest, PrintedPagePlacement) {
    // A solid square from (10, 30) mm to (40, 60) mm on the page, inside the printable area
    // either way up; turned, it lands near the bottom-right corner of the 209.9 x 296.9 mm sheet.
    const PlacementCase cases[] = {
        {false, 0, 10.0, 30.0},
        {false, 50, 15.0, 30.0},
        {true, 0, 209.9 - 40.0, 296.9 - 60.0},
        {true, 50, 209.9 - 40.0 - 5.0, 296.9 - 60.0},
    };
    for (const PlacementCase& c : cases) {
        ProbePrev prev(nullptr);
        prev.SetInversePrint(c.inverse);
        prev.SetPrintOffsetX(c.offsetX);
        prev.BeginDoc();
        prev.Canvas()->Brush().SetStyle(bsSolid);
        prev.Canvas()->Brush().SetColor(clBlack);
        prev.Canvas()->FillRect(Rect(100, 300, 400, 600));
        prev.EndDoc();
        prev.Print();
        ASSERT_TRUE(PrintingSystem::LastDescribedJob());
        const Box box = DarkBox(PrintingSystem::LastDescribedJob()->Pdf);
        // One millimetre is 2.83 pixels at 72 dpi: 10 mm gives 28.3, and the turned left edge at
        // 169.9 mm gives 481.6.
        const double pxPerMm = 72.0 / 25.4;
        EXPECT_NEAR(box.left, c.left * pxPerMm, 1.5) << c.inverse << " " << c.offsetX;
        EXPECT_NEAR(box.top, c.top * pxPerMm, 1.5) << c.inverse << " " << c.offsetX;
        // The edges are the first and last dark pixel, so their difference is one less than the
        // pixel count: 85 pixels for 30 mm come out near 84, within the tolerance of 2.
        EXPECT_NEAR(box.right - box.left, 30.0 * pxPerMm, 2.0);
        EXPECT_NEAR(box.bottom - box.top, 30.0 * pxPerMm, 2.0);
    }
}

}  // namespace
}  // namespace qv::test
