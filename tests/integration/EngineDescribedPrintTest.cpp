// Print on described printers: what reaches the printer object and what the engine puts back.

#include "platform/core/Exception.h"
#include "platform/core/Keyboard.h"
#include "platform/graphics/dc/DC.h"
#include "platform/printing/Spooler_p.h"
#include "tests/integration/PrintFixture.h"

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace qv::test {
namespace {

// A window layer whose one preview window is shown or hidden as the test says.
class FakeWindows : public IqvPrevFormDriver {
  public:
    // Tells a window that is open from one that merely exists: IsWindow and IsPreviewForm say yes
    // to every component, so this flag alone separates the two cases that have a form.
    bool shown = false;

    bool IsWindow(const TComponent*) const override { return true; }
    bool IsPreviewForm(const TComponent*) const override { return true; }
    TComponent* CreatePreviewForm(TCustomqvPrev&) override { return nullptr; }
    void BindPreviewForm(TComponent*, TCustomqvPrev*) override {}
    bool Visible(const TComponent*) const override { return shown; }
    void Show(TComponent*) override {}
    void ShowModal(TComponent*) override {}
    void DrawMetaImage(TComponent*) override {}
    void CloseBtnClick(TComponent*) override {}
    void CloseWindow(TComponent*) override {}
    void Hide(TComponent*) override {}
    void PrintBtnClick(TComponent*, TComponent*) override {}
    void SetImageVisible(TComponent*, bool, bool) override {}
};

// Reports every document preparation.
class PreparingPrev : public TqvPrev {
  public:
    using TqvPrev::TqvPrev;
    // Returning true lets Print go on to its own checks. onPrepare must be set before Print, since
    // calling an empty std::function throws.
    bool PrepareDocument() override {
        onPrepare();
        return true;
    }
    std::function<void()> onPrepare;
};

// Preparation is expected once with no form or a hidden one, and not at all with a shown one. Each
// call notes how many message boxes were up by then; zero proves that preparation comes before the
// warning about the missing drawing code, so it still has the chance to set the document up.
TEST_F(PrintJob, PrepareDocumentRunsUnlessTheWindowIsShown) {
    struct Case {
        bool window, shown;
        size_t prepared;
    };
    for (const Case c : {Case{false, false, 1}, Case{true, false, 1}, Case{true, true, 0}}) {
        FakeWindows windows;
        windows.shown = c.shown;
        // The driver is held by pointer beyond this scope, so the previous one must be put back
        // before windows is destroyed. The inner block ends the preview first, while its form and
        // driver still exist.
        IqvPrevFormDriver* previous = SetPrevFormDriver(&windows);
        TComponent form(nullptr);
        {
            PreparingPrev prev(nullptr);
            if (c.window) prev.SetForm(&form);
            std::vector<size_t> boxesWhenPrepared;
            prev.onPrepare = [&] { boxesWhenPrepared.push_back(app_->Boxes.size()); };
            app_->Boxes.clear();
            prev.Print();  // nothing set up yet
            EXPECT_EQ(boxesWhenPrepared.size(), c.prepared) << c.window << c.shown;
            for (size_t boxes : boxesWhenPrepared) EXPECT_EQ(boxes, 0u);
            ASSERT_EQ(app_->Boxes.size(), 1u);
            EXPECT_EQ(app_->Boxes[0].Flags, MB_ICONWARNING | MB_OK);
            EXPECT_EQ(Printer().LastJobPageCount(), 0);
        }
        SetPrevFormDriver(previous);
    }
}

// What the printer's device context says while a page is rendered.
struct Mapping {
    int mode = 0;
    // The two extents together give the scale: 2099 units on 5950 pixels is about 2.83 pixels per
    // unit.
    SIZE windowExt{}, viewportExt{};
    POINT pageCorner{};  // sheet pixel where the page's top-left corner lands
    // SIZE and POINT have no comparison of their own, so the fields are compared one by one; the
    // vector comparison in the mapping test depends on this operator.
    friend bool operator==(const Mapping& a, const Mapping& b) {
        return a.mode == b.mode && a.windowExt.cx == b.windowExt.cx &&
               a.windowExt.cy == b.windowExt.cy && a.viewportExt.cx == b.viewportExt.cx &&
               a.viewportExt.cy == b.viewportExt.cy && a.pageCorner.x == b.pageCorner.x &&
               a.pageCorner.y == b.pageCorner.y;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Mapping;
// without it a failed comparison would show raw bytes.
void PrintTo(const Mapping& m, std::ostream* os) {
    *os << "mode " << m.mode << " window " << m.windowExt.cx << "x" << m.windowExt.cy
        << " viewport " << m.viewportExt.cx << "x" << m.viewportExt.cy << " corner "
        << m.pageCorner.x << "," << m.pageCorner.y;
}

// Call this only from a drawing procedure during Print, when the printer's handle carries the
// mapping of the current page.
Mapping PrinterMapping(const TCustomqvPrev& prev) {
    HDC dc = Printer().Handle();
    Mapping m;
    m.mode = GetMapMode(dc);
    GetWindowExtEx(dc, &m.windowExt);
    GetViewportExtEx(dc, &m.viewportExt);
    // Turned pages are drawn from the far corner; the laser's printable area starts at 85, 85.
    POINT corner = prev.InversePrint() ? POINT{prev.ViewWidth(), prev.ViewHeight()} : POINT{0, 0};
    // LPtoDP applies the mapping in force and gives pixels counted from the printable area. Adding
    // 85 turns them into sheet pixels: an offset of 50 units comes back as 57 and becomes 142.
    LPtoDP(dc, &corner, 1);
    m.pageCorner = {corner.x + 85, corner.y + 85};
    return m;
}

TEST_F(PrintJob, PrinterCanvasIsMappedBeforeEveryPage) {
    // A4 on the 720 dpi laser: 2099 x 2969 units onto 5950 x 8417 pixels; 50 units = 142 px.
    struct Case {
        bool inverse;
        int32_t offsetX;
        POINT corner;
    };
    // The offset moves a turned page the opposite way on the sheet: 50 * 5950 / 2099 is about 142
    // pixels, added to 0 for an upright page but taken from 5950 for a turned one, which leaves
    // 5808.
    const Case cases[] = {
        {false, 0, {0, 0}},
        {false, 50, {142, 0}},
        {true, 0, {5950, 8417}},
        {true, 50, {5808, 8417}},  // to the right as the turned page is seen
    };
    for (const Case& c : cases) {
        TqvPrev prev(nullptr);
        prev.SetInversePrint(c.inverse);
        prev.SetPrintOffsetX(c.offsetX);
        prev.SetPageCount(3);
        std::vector<int32_t> drawn;
        std::vector<Mapping> seen;
        prev.SetProcName([&] {
            drawn.push_back(prev.PageNumber());
            seen.push_back(PrinterMapping(prev));
        });
        std::vector<int32_t> printed;
        prev.SetOnPrint([&](TComponent* sender, int32_t page) {
            EXPECT_EQ(sender, &prev);
            EXPECT_EQ(GetMapMode(Printer().Handle()), MM_ANISOTROPIC);
            printed.push_back(page);
        });
        prev.Print();

        const Mapping expected{MM_ANISOTROPIC, {2099, 2969}, {5950, 8417}, c.corner};
        // All three pages must show the same mapping. An offset that added up from page to page
        // would put the corners at 142, 284 and 426.
        EXPECT_EQ(seen, std::vector<Mapping>(3, expected)) << c.inverse << " " << c.offsetX;
        EXPECT_EQ(drawn, (std::vector<int32_t>{1, 2, 3}));
        EXPECT_EQ(printed, (std::vector<int32_t>{1, 2, 3}));
        EXPECT_EQ(Printer().LastJobPageCount(), 3);
        // The job's start opens the first page, so three pages need only two page breaks.
        EXPECT_EQ(Printer().LastJobNewPageCount(), 2);
    }
}

TEST_F(PrintJob, AFailingPageAbortsTheJobAndPutsEverythingBack) {
    // Only a PDF printer ("acrobat" in its name, in any case) has Ctrl held down for its jobs.
    for (const bool acrobat : {false, true}) {
        PrinterDescription printer = SamplePrinters::LaserA4();
        if (acrobat) printer.Name = QStringLiteral("Adobe acrobat Writer");
        UsePrinters({printer});
        std::array<uint8_t, 256> keys{};
        // In a key state byte the low bit is the toggle and the high bit, 0x80, means held down.
        // Starting from 0x01 shows that the engine keeps the toggle: Ctrl held reads 0x81 during
        // the job, and 0x01 must be back afterwards.
        keys[VK_CONTROL] = 0x01;
        SetKeyboardState(keys.data());

        TqvPrev prev(nullptr);
        ASSERT_EQ(prev.AcrobatOut(), acrobat);
        prev.SetPageCount(3);
        // The drawing procedure captures this by reference, so clearing it later lets the same
        // preview and procedure print all three pages without being set up again.
        bool fail = true;
        uint8_t ctrlDuringJob = 0;
        prev.SetProcName([&] {
            GetKeyboardState(keys.data());
            ctrlDuringJob = keys[VK_CONTROL];
            if (fail && prev.PageNumber() == 2) throw EInvalidGraphic(QStringLiteral("no picture"));
        });
        EXPECT_THROW(prev.Print(), EInvalidGraphic);

        EXPECT_EQ(ctrlDuringJob, acrobat ? 0x81 : 0x01);
        EXPECT_FALSE(prev.Printing());
        EXPECT_FALSE(Printer().Printing());
        EXPECT_TRUE(Printer().Aborted());
        EXPECT_EQ(Printer().LastJobPageCount(), 2);        // ended with the page that failed
        EXPECT_FALSE(PrintingSystem::LastDescribedJob());  // nothing of it was printed
        EXPECT_EQ(GetMapMode(Printer().Handle()), MM_TEXT);
        EXPECT_EQ(app_->ScreenCursor(), crIBeam);
        GetKeyboardState(keys.data());
        EXPECT_EQ(keys[VK_CONTROL], 0x01);  // no Ctrl left held down by the failed job

        // Nothing is left half-open for the next job.
        fail = false;
        prev.Print();
        EXPECT_EQ(Printer().LastJobPageCount(), 3);
        GetKeyboardState(keys.data());
        EXPECT_EQ(keys[VK_CONTROL], 0x01);
    }
}

TEST_F(PrintJob, PageRangeInEitherOrderCutToTheDocument) {
    struct Case {
        int32_t from, to;
        std::vector<int32_t> pages;
    };
    // A range of 0 to 0 means the whole document. Otherwise the ends are put in order and then cut
    // to pages 1 to 3: 5 and 2 become 2 to 5, then 2 to 3; 7 and 9 both end up at 3, so the last
    // page still prints; -2 and 2 give 1 to 2.
    const Case cases[] = {{0, 0, {1, 2, 3}}, {5, 2, {2, 3}}, {7, 9, {3}}, {-2, 2, {1, 2}}};
    for (const bool onDemand : {false, true}) {
        for (const Case& c : cases) {
            TqvPrev prev(nullptr);
            std::vector<int32_t> drawn;
            // On demand, drawing happens inside Print, so the drawn list can show that pages
            // outside the range are not even rendered. Recorded pages are drawn before Print,
            // which leaves only the OnPrint calls to compare.
            if (onDemand) {
                prev.SetPageCount(3);
                prev.SetProcName([&] { drawn.push_back(prev.PageNumber()); });
            } else {
                RecordPages(prev, 3);
            }
            std::vector<int32_t> printed;
            prev.SetOnPrint([&](TComponent* sender, int32_t page) {
                EXPECT_EQ(sender, &prev);
                EXPECT_TRUE(prev.Printing());
                printed.push_back(page);
            });
            prev.SetPrintFromPage(c.from);
            prev.SetPrintToPage(c.to);
            prev.Print();
            EXPECT_EQ(printed, c.pages) << c.from << ".." << c.to << " on demand " << onDemand;
            if (onDemand) {
                EXPECT_EQ(drawn, c.pages);
            }
            const auto pages = static_cast<int32_t>(c.pages.size());
            EXPECT_EQ(Printer().LastJobPageCount(), pages);
            EXPECT_EQ(Printer().LastJobNewPageCount(), pages - 1);
            EXPECT_FALSE(prev.Printing());
            EXPECT_EQ(app_->ScreenCursor(), crIBeam);
        }
    }
}

TEST_F(PrintJob, JobTitleIsTheTitleOrTheApplicationsTitleWithPrint) {
    app_->SetTitle(QStringLiteral("Sales"));
    struct Case {
        std::optional<QString> title;  // none: the engine's own default
        QString job;
    };
    // No title and an empty title are different cases: the first never calls SetTitle and keeps
    // the engine's default, while the second sets an empty string and so falls back to the
    // application's title with 印刷 added.
    for (const Case& c : {Case{std::nullopt, QStringLiteral("印刷プレビュー[Halvorn]")},
                          Case{QStringLiteral("月報"), QStringLiteral("月報")},
                          Case{QString(), QStringLiteral("Sales印刷")}}) {
        TqvPrev prev(nullptr);
        RecordPages(prev, 1);
        if (c.title) prev.SetTitle(*c.title);
        prev.Print();
        ASSERT_TRUE(PrintingSystem::LastDescribedJob());
        EXPECT_EQ(PrintingSystem::LastDescribedJob()->Title, c.job);
    }
}

TEST_F(PrintJob, RefusalsShowTheirMessageAndPrintNothing) {
    struct Case {
        bool printerInstalled;
        QString text, caption;
        uint32_t flags;
    };
    // The texts are compared exactly, including the wide spaces at their ends and the space that
    // opens the second caption.
    const Case cases[] = {
        {true, QStringLiteral("Canvasへの描画コードが見つかりません．　　"),
         QStringLiteral("印刷プレビュー制御コンポーネント"), MB_ICONWARNING | MB_OK},
        {false, QStringLiteral("プリンタがインストールされていないので印刷できません．　　"),
         QStringLiteral(" 印刷"), MB_ICONINFORMATION | MB_OK},
    };
    for (const Case& c : cases) {
        UsePrinters(c.printerInstalled ? std::vector{SamplePrinters::LaserA4()}
                                       : std::vector<PrinterDescription>{});
        TqvPrev prev(nullptr);
        // With a page recorded, missing drawing code cannot be the reason for the refusal, so the
        // message must come from the empty printer list.
        if (!c.printerInstalled) RecordPages(prev, 1);  // set up, but nowhere to print
        prev.Print();
        ASSERT_EQ(app_->Boxes.size(), 1u);
        EXPECT_EQ(app_->Boxes[0].Text, c.text);
        EXPECT_EQ(app_->Boxes[0].Caption, c.caption);
        EXPECT_EQ(app_->Boxes[0].Flags, c.flags);
        EXPECT_FALSE(PrintingSystem::LastDescribedJob());
        EXPECT_FALSE(prev.Printing());
    }
}

}  // namespace
}  // namespace qv::test
