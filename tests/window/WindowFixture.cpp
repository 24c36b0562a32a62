// The window tests' application, printers and sample document.
#include "tests/window/WindowFixture.h"
#include "tests/support/DescribedPrinters.h"

namespace qv::test {

// Draws and records a paged sample document through an engine's canvas, and runs real preview
// windows for tests without real printers or a user. SetUp installs the described printers first
// and the application on top of them; TearDown lets queued events run, then removes the two in the
// opposite order. ShowWindow sizes the window through the engine's settings, adding the measured
// frame so that the client area is the same under any window system. Message boxes raised
// meanwhile are answered at once and kept in boxes_.
void DrawSamplePage(TCustomqvPrev& prev, int32_t page) {
    TCanvas& canvas = *prev.Canvas();
    const int32_t left = prev.LeftOffset() + 100;
    const int32_t right = prev.RightOffset() - 100;
    canvas.Pen().SetWidth(5);
    canvas.Pen().SetColor(clNavy);
    canvas.Rectangle(left, 200, right, 2700);
    canvas.Font().SetName(QStringLiteral("ＭＳ 明朝"));
    canvas.Font().SetHeight(-71);
    canvas.TextOut(left + 50, 250, QStringLiteral("印刷プレビュー 第%1頁").arg(page));
    canvas.Font().SetHeight(-37);
    for (int32_t row = 0; row < 20; ++row) {
        const int32_t y = 450 + row * 100;
        canvas.MoveTo(left, y);
        canvas.LineTo(right, y);
        canvas.TextOut(left + 50, y + 20,
                       QStringLiteral("%1行目：日本語の文書を頁単位で表示する").arg(row + 1));
    }
    canvas.Brush().SetStyle(bsDiagCross);
    canvas.Brush().SetColor(clRed);
    // The ellipse grows with the page number: 400 wide on page 1, 500 on page 2, so pages differ
    // in more than their heading.
    canvas.Ellipse(right - 400 - page * 100, 2300, right - 100, 2600);
}

void RecordSample(TCustomqvPrev& prev, int pages) {
    prev.BeginDoc();
    for (int32_t page = 1; page <= pages; ++page) {
        if (page > 1) prev.NewPage();
        DrawSamplePage(prev, page);
    }
    prev.EndDoc();
}

void WindowTest::SetUp() {
    RegisterqvPrevForm();
    test::UseDescribedPrinters({SamplePrinters::LaserA4(), SamplePrinters::DotMatrix()});
    PrintingSystem::SetDefaultPrinter(SamplePrinters::LaserA4().Name);
    auto app = std::make_unique<TGuiApplication>();
    app_ = app.get();
    app_->SetMessageBoxAnswerer(
        [this](const QString& text, const QString& caption, uint32_t flags) {
            boxes_.push_back({text, caption, flags});
            // Read when the box appears, so a test may change answer_ between two boxes; a
            // non-zero value stays in force for later ones.
            return answer_ != 0 ? answer_ : DefaultMessageBoxAnswer(flags);
        });
    scoped_ = std::make_unique<TScopedApplication>(std::move(app));
}

void WindowTest::TearDown() {
    Pump();
    scoped_.reset();
    PrintingSystem::Reset();
}

void WindowTest::Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QSize WindowTest::FrameSize() {
    // Measured once per process with a throwaway form, so the first call needs a running
    // application.
    static const QSize frame = [] {
        TForm probe(nullptr);
        probe.Show();
        Pump();
        return QSize(probe.Width() - probe.ClientWidth(), probe.Height() - probe.ClientHeight());
    }();
    return frame;
}

TqvPrevForm& WindowTest::ShowWindow(WindowPrev& prev) {
    prev.SetFormLeft(10);
    prev.SetFormTop(10);
    prev.SetFormWidth(878 + FrameSize().width());
    prev.SetFormHeight(521 + FrameSize().height());
    prev.Show();
    Pump();
    auto* form = dynamic_cast<TqvPrevForm*>(prev.Form());
    if (form == nullptr) throw std::runtime_error("no preview window");
    return *form;
}

}  // namespace qv::test
