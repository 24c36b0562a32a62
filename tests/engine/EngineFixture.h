/*
 * Gives each engine test a fixed environment and ways to look inside the engine. EngineTest
 * installs two described printers and an application that records its calls before the test body
 * runs, so an engine built in the body finds both. ProbePrev makes internal members public, and
 * RecordsOf filters a metafile by operation, so drawing is checked through records instead of
 * pixels. Engines should be local to the test body, because TearDown removes the application and
 * then the printers.
 */
#pragma once

#include "engine/qvPrev.h"
#include "platform/core/Application.h"
#include "platform/graphics/MetafileData.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters.h"
#include "tests/engine/QStringPrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qv::test {

// Opens the engine's internal state to the tests.
class ProbePrev : public TqvPrev {
  public:
    using TCustomqvPrev::ClearPages;
    using TCustomqvPrev::CopyMetafile;
    using TCustomqvPrev::DrawPaper;
    using TCustomqvPrev::FBinName;
    using TCustomqvPrev::FCanvas;
    using TCustomqvPrev::FDrawType;
    using TCustomqvPrev::FixFontWidth;
    using TCustomqvPrev::FMetaImage;
    using TCustomqvPrev::FNoPrinter;
    using TCustomqvPrev::FOrientation;
    using TCustomqvPrev::FPaperName;
    using TCustomqvPrev::FPaperNumber;
    using TCustomqvPrev::FPrinting;
    using TCustomqvPrev::FqvPaperWidth;
    using TCustomqvPrev::FSavePrinterNameStr;
    using TCustomqvPrev::FTempSetPrinter;
    using TCustomqvPrev::FXResolution;
    using TCustomqvPrev::MetaH;
    using TCustomqvPrev::MetaImageList;
    using TCustomqvPrev::MetaW;
    using TCustomqvPrev::PaperBO;
    using TCustomqvPrev::PaperLO;
    using TCustomqvPrev::PaperRO;
    using TCustomqvPrev::PaperTO;
    using TCustomqvPrev::SaveCursor;
    using TCustomqvPrev::ScaleMode;
    using TCustomqvPrev::SetCanvasMapping;
    using TqvPrev::TqvPrev;
};

// The records of a metafile with the given operation.
inline std::vector<Record> RecordsOf(const TMetafile& metafile, RecordOp op) {
    // The result holds copies in drawing order. A metafile without data gives an empty vector, so
    // check the size before indexing.
    std::vector<Record> out;
    if (const auto data = metafile.Data()) {
        for (const Record& r : data->records)
            if (r.op == op) out.push_back(r);
    }
    return out;
}

// The 720 dpi A4 laser (default) and the tractor dot-matrix printer; a recording application.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrintingSystem::UseDescribedPrinters(
            {SamplePrinters::LaserA4(), SamplePrinters::DotMatrix()});
        // Follows the installation of the printers, as the name refers to one of them.
        PrintingSystem::SetDefaultPrinter(SamplePrinters::LaserA4().Name);
        auto app = std::make_unique<TRecordingApplication>();
        app_ = app.get();
        // Set before an engine exists, so that tests can recognise this cursor when the engine
        // restores it.
        app_->SetScreenCursor(crIBeam);
        scoped_ = std::make_unique<TScopedApplication>(std::move(app));
    }
    void TearDown() override {
        scoped_.reset();
        PrintingSystem::Reset();
    }

    // A plain pointer to the application handed over to scoped_; it must not be used once scoped_
    // is reset.
    TRecordingApplication* app_ = nullptr;
    std::unique_ptr<TScopedApplication> scoped_;
};

}  // namespace qv::test
