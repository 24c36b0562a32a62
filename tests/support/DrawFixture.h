#pragma once

// A recording engine on a described printer, and a reader that walks the recorded page with
// the font, pen, brush and background mode in force at every drawing record.

#include "engine/qvPrev.h"
#include "engine/qvPrev_p.h"
#include "platform/graphics/dc/GdiObjects.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "platform/printing/PrintingSystem.h"
#include "tests/support/DescribedPrinters.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace qv::drawtest {

// An A4 printer at 254 dpi: one page unit is one device pixel, so measured widths come out
// exactly as the font's design gives them.
inline PrinterDescription DrawTestPrinter() {
    PrinterDescription d;
    d.Name = QStringLiteral("Draw Test A4");
    d.IsDefault = true;
    d.Papers = {StandardPaper(DMPAPER_A4)};
    d.Bins = {DescribedBin{DMBIN_AUTO, QStringLiteral("Auto"), {}}};
    d.XResolution = 254;
    d.YResolution = 254;
    d.Margins = PrinterMargins{60, 60, 60, 60};
    return d;
}

// The engine, with the printing flag reachable so that drawing for the printer can be told.
class DrawPrev : public TqvPrev {
  public:
    DrawPrev() : TqvPrev(nullptr) {}
    void SetPrintingFlag(bool Value) { StateOf(*this).FPrinting = Value; }
    const TMetafile& StoredPage(size_t Index) const {
        return *StateOf(*this).MetaImageList.at(Index);
    }
};

// One drawing record with the state it was drawn in.
struct Drawn {
    Record rec;
    LOGFONTW font{};
    LOGPEN pen{};
    LOGBRUSH brush{};
    int bkMode = OPAQUE;
    // Text records only.
    QString text;
    std::vector<int32_t> advances;
    TextRun run{};
    // Polyline records only.
    std::vector<POINT> points;

    int32_t TextWidth() const { return std::accumulate(advances.begin(), advances.end(), 0); }
    QString FaceName() const { return QString::fromUtf16(font.lfFaceName); }
};

class Page {
  public:
    explicit Page(std::shared_ptr<const MetafileData> data) : data_(std::move(data)) { Walk(); }

    const std::vector<Drawn>& All() const { return drawn_; }
    std::vector<Drawn> Of(RecordOp op) const {
        std::vector<Drawn> out;
        for (const Drawn& d : drawn_)
            if (d.rec.op == op) out.push_back(d);
        return out;
    }
    std::vector<Drawn> Texts() const { return Of(RecordOp::Text); }
    const MetafileData& Data() const { return *data_; }

  private:
    void Walk() {
        LOGFONTW font{};
        LOGPEN pen{};
        LOGBRUSH brush{};
        int bkMode = OPAQUE;
        for (const Record& r : data_->records) {
            switch (r.op) {
                case RecordOp::SelectObject: {
                    const GdiObject* object = data_->objects.at(r.ref).get();
                    if (auto* f = dynamic_cast<const FontObject*>(object)) font = f->LogFont();
                    if (auto* p = dynamic_cast<const PenObject*>(object)) pen = p->LogPen();
                    if (auto* b = dynamic_cast<const BrushObject*>(object)) brush = b->LogBrush();
                    continue;
                }
                case RecordOp::SetBkMode:
                    bkMode = r.a;
                    continue;
                case RecordOp::SetMapMode:
                case RecordOp::SetWindowExt:
                case RecordOp::SetViewportExt:
                case RecordOp::SetWindowOrg:
                case RecordOp::SetViewportOrg:
                case RecordOp::SaveDC:
                case RecordOp::RestoreDC:
                case RecordOp::IntersectClip:
                case RecordOp::SetBkColor:
                case RecordOp::SetTextColor:
                case RecordOp::SetTextAlign:
                    continue;
                default:
                    break;
            }
            Drawn d{r, font, pen, brush, bkMode, {}, {}, {}, {}};
            if (r.op == RecordOp::FillRect || r.op == RecordOp::FrameRect) {
                if (auto* b = dynamic_cast<const BrushObject*>(data_->objects.at(r.ref).get()))
                    d.brush = b->LogBrush();
            }
            if (r.op == RecordOp::Text) {
                d.run = data_->runs.at(r.ref);
                const auto* units = data_->text.data() + d.run.textOffset;
                d.text = QString::fromUtf16(units, d.run.length);
                const auto advances = data_->runs.Advances(r.ref);
                d.advances.assign(advances.begin(), advances.end());
            }
            if (r.op == RecordOp::Polyline)
                d.points.assign(data_->points.begin() + r.ref, data_->points.begin() + r.ref + r.a);
            drawn_.push_back(std::move(d));
        }
    }

    std::shared_ptr<const MetafileData> data_;
    std::vector<Drawn> drawn_;
};

// A document with one open page; Finish() ends it and reads the page back.
class DrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::UseDescribedPrinters({DrawTestPrinter()});
        prev_ = std::make_unique<DrawPrev>();
        BeforeBeginDoc();
        prev_->BeginDoc();
        ASSERT_NE(prev_->Canvas(), nullptr);
    }
    void TearDown() override {
        prev_.reset();
        PrintingSystem::Reset();
    }
    // Hook for settings that must be made before the document starts.
    virtual void BeforeBeginDoc() {}

    Page Finish() {
        prev_->EndDoc();
        return Page(prev_->StoredPage(0).Data());
    }

    DrawPrev& prev() { return *prev_; }
    TCanvas& canvas() { return *prev_->Canvas(); }

    // A face with full-width glyphs exactly one em wide, so widths come out round.
    void UseGothic(int32_t height) {
        prev().FontName(QStringLiteral("IPAGothic"));
        prev().FontHeight(height);
    }

  private:
    std::unique_ptr<DrawPrev> prev_;
};

}  // namespace qv::drawtest
