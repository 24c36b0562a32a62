// The window tests' application and printers.
#include "tests/window/WindowFixture.h"
#include "platform/ui/OwnTexts.h"
#include "tests/support/DescribedPrinters.h"

namespace qv::test {

void WindowTest::SetUp() {
    RegisterqvPrevForm();
    test::UseDescribedPrinters({SamplePrinters::LaserA4(), SamplePrinters::DotMatrix()});
    PrintingSystem::SetDefaultPrinter(SamplePrinters::LaserA4().Name);
    auto app = std::make_unique<TGuiApplication>();
    // scoped_ takes ownership below; this plain pointer is good until TearDown resets scoped_.
    app_ = app.get();
    // The tests run under the C locale and read our texts as they are written.
    UseOwnTexts(QLocale(QLocale::Japanese));
    app_->SetMessageBoxAnswerer(
        [this](const QString& text, const QString& caption, uint32_t flags) {
            // Each message box is recorded and answered without being shown; an answer_ of 0 means
            // the default for its flags.
            boxes_.push_back({text, caption, flags});
            return answer_ != 0 ? answer_ : DefaultMessageBoxAnswer(flags);
        });
    scoped_ = std::make_unique<TScopedApplication>(std::move(app));
}

void WindowTest::TearDown() {
    // Pending events are run while the application still exists.
    Pump();
    scoped_.reset();
    PrintingSystem::Reset();
}

void WindowTest::Pump() {
    // Several rounds, because handling one event may post others.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QSize WindowTest::FrameSize() {
    // Measured once, by showing a form, so the first call needs a running application.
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
    // Adding the frame gives a client area of 878 by 521 whatever the platform's borders, which
    // the tests' fixed numbers rely on.
    prev.SetFormWidth(878 + FrameSize().width());
    prev.SetFormHeight(521 + FrameSize().height());
    prev.Show();
    Pump();
    auto* form = dynamic_cast<TqvPrevForm*>(prev.Form());
    if (form == nullptr) throw std::runtime_error("no preview window");
    return *form;
}

}  // namespace qv::test
