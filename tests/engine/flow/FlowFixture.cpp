// The flowing-text fixture: setting up the engine and reading back the drawn rows.

#include "tests/engine/flow/FlowFixture.h"
#include "engine/qvPrev_p.h"

#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"
#include "platform/printing/PrinterDescription.h"
#include "platform/printing/PrintingSystem.h"
#include "tests/support/DescribedPrinters.h"

#include <ostream>

namespace qv::test {

// Runs the engine on one described A4 printer and turns a recorded page back into rows that tests
// can compare. SetUp opens a document, a test draws through prev, and Rows closes the document and
// walks the page's records, making one row for each text record. PrintTo shows a row in a failed
// comparison.
void PrintTo(const DrawnRow& row, std::ostream* os) {
    *os << "(" << row.x << ", " << row.y << ") \"" << row.text.toStdString() << "\" dx {";
    for (int32_t d : row.dx) *os << d << ",";
    *os << "}" << (row.transparent ? " transparent" : " opaque");
}

void FlowTest::SetUp() {
    PrinterDescription a4;
    a4.Name = "Flow A4";
    a4.Papers = {StandardPaper(DMPAPER_A4)};
    a4.XResolution = 720;
    a4.YResolution = 720;
    test::UseDescribedPrinters({a4});
    prev = std::make_unique<ProbePrev>(nullptr);
    prev->BeginDoc();
    prev->FontName("IPAGothic");
    prev->FontHeight(-GlyphHeight);
}

void FlowTest::TearDown() {
    // The engine goes first, so that it is not alive when the printing system is reset.
    prev.reset();
    PrintingSystem::Reset();
}

std::vector<DrawnRow> FlowTest::Rows(int page) {
    // Canvas() is tested so that a second call, for another page, does not end the document twice.
    if (prev->Canvas()) prev->EndDoc();
    std::vector<DrawnRow> rows;
    const auto data = StateOf(*prev).MetaImageList.at(static_cast<size_t>(page - 1))->Data();
    if (!data) return rows;
    bool transparent = false;
    for (const Record& record : data->records) {
        // The mode holds for the texts after it until the next change; a page that sets none
        // counts as opaque.
        if (record.op == RecordOp::SetBkMode) transparent = record.a == TRANSPARENT;
        if (record.op != RecordOp::Text) continue;
        const TextRun& run = data->runs.at(record.ref);
        DrawnRow row;
        row.x = record.a;
        row.y = record.b;
        row.text = QString::fromUtf16(data->text.data() + run.textOffset, run.length);
        const auto dx = data->runs.Advances(record.ref);
        row.dx.assign(dx.begin(), dx.end());
        row.transparent = transparent;
        rows.push_back(row);
    }
    return rows;
}

TStringList Lines(std::initializer_list<QString> lines) {
    TStringList list;
    for (const QString& line : lines) list.Add(line);
    return list;
}

}  // namespace qv::test
