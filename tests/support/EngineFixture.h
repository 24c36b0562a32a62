#pragma once

// The engine test fixture: described printers, a recording application and probes.

#include "engine/qvPrev.h"
#include "engine/qvPrev_p.h"
#include "platform/core/Application.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters_p.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qv::test {

// Opens the engine's protected operations to the tests; StateOf reaches its fields.
class ProbePrev : public TqvPrev {
  public:
    using TCustomqvPrev::ClearPages;
    using TCustomqvPrev::CopyMetafile;
    using TCustomqvPrev::DrawPaper;
    using TCustomqvPrev::FixFontWidth;
    using TCustomqvPrev::SetCanvasMapping;
    using TqvPrev::TqvPrev;
};

// Writes "第n頁" on every page of a recorded document of `pages` pages.
inline void RecordPages(TCustomqvPrev& prev, int pages) {
    prev.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) prev.NewPage();
        prev.TextOut(300, 300, QStringLiteral("第%1頁").arg(page));
    }
    prev.EndDoc();
}

// The records of a metafile with the given operation.
inline std::vector<Record> RecordsOf(const TMetafile& metafile, RecordOp op) {
    std::vector<Record> out;
    if (const auto data = metafile.Data()) {
        for (const Record& r : data->records)
            if (r.op == op) out.push_back(r);
    }
    return out;
}

// The 720 dpi A4 laser (default) and the tractor dot-matrix printer; an application that
// records its message boxes and cursor changes, the screen cursor starting as an I-beam.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UsePrinters({SamplePrinters::LaserA4(), SamplePrinters::DotMatrix()});
        PrintingSystem::SetDefaultPrinter(SamplePrinters::LaserA4().Name);
    }
    void TearDown() override {
        scoped_.reset();
        PrintingSystem::Reset();
    }

    // Installs the printers as given and a new recording application.
    void UsePrinters(const std::vector<PrinterDescription>& printers) {
        scoped_.reset();
        test::UseDescribedPrinters(printers);
        auto app = std::make_unique<TRecordingApplication>();
        app_ = app.get();
        app_->SetScreenCursor(crIBeam);
        scoped_ = std::make_unique<TScopedApplication>(std::move(app));
    }

    TRecordingApplication* app_ = nullptr;
    std::unique_ptr<TScopedApplication> scoped_;
};

}  // namespace qv::test
