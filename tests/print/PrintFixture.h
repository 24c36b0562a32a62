#pragma once

#include "engine/qvPrev.h"
#include "platform/core/Application.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qv::test {

// Writes "第n頁" on every page of a recorded document of `pages` pages.
inline void RecordPages(TCustomqvPrev& prev, int pages) {
    prev.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) prev.NewPage();
        prev.TextOut(300, 300, QStringLiteral("第%1頁").arg(page));
    }
    prev.EndDoc();
}

// Printers as given (the 720 dpi A4 laser by default) and an application that records its
// message boxes and cursor changes; the screen cursor starts as an I-beam.
class PrintJob : public ::testing::Test {
  protected:
    void SetUp() override { UsePrinters({SamplePrinters::LaserA4()}); }
    void TearDown() override {
        scoped_.reset();
        PrintingSystem::Reset();
    }

    void UsePrinters(const std::vector<PrinterDescription>& printers) {
        scoped_.reset();
        PrintingSystem::UseDescribedPrinters(printers);
        auto app = std::make_unique<TRecordingApplication>();
        app_ = app.get();
        app_->SetScreenCursor(crIBeam);
        scoped_ = std::make_unique<TScopedApplication>(std::move(app));
    }

    TRecordingApplication* app_ = nullptr;
    std::unique_ptr<TScopedApplication> scoped_;
};

}  // namespace qv::test
