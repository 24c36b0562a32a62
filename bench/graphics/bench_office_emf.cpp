// Playing an office suite's EMF (LibreOffice's invoice form, tests/data/metafiles/form.emf:
// a ruled table, labels, boxes and a stamp in some 960 records) into a 1240 x 1754 image,
// against the same drawing made with direct QPainter calls: its paths, pens, brushes and text
// prepared once, as a program drawing that form itself would keep them.

#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/fonts/FontFace_p.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/graphics/metafiles/MetafileData_p.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <variant>
#include <vector>

namespace {

using namespace qv;

// Two benchmarks draw the same form into a white RGB32 image, one through PlayEnhMetaFile on an
// image DC, the other by replaying a list of QPainter calls. PeerCalls builds that list from the
// loaded metafile's own records, in record order, so clips take effect at the same points. Target
// sets the scale for both sides. Loading and conversion happen before the timed loops, which cover
// the fill, setting up the DC or painter, and the drawing.
constexpr int kPixelWidth = 1240, kPixelHeight = 1754;

void LoadForm(TMetafile& metafile) {
    QFile file(QStringLiteral(QV_SOURCE_DIR "/tests/data/metafiles/form.emf"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("form.emf not found");
    metafile.LoadFromBytes(file.readAll());
}

// The picture across the page's width, its proportions kept.
RECT Target(const TMetafile& form) {
    // Multiplying before the integer division keeps the proportions: 21000 x 29700 gives 1240 *
    // 29700 / 21000 = 1753, the fraction dropped.
    return RECT{0, 0, kPixelWidth, kPixelWidth * form.MMHeight() / form.MMWidth()};
}

// The peer's drawing: what the form holds, as QPainter calls.
struct Stroke {
    QPainterPath path;
    QPen pen;
    QBrush brush;
};
struct Words {
    QFont font;
    QPointF at;
    QString text;
    QColor color;
};
struct Clip {
    // Empty means that clipping is switched off from here on.
    std::optional<QPainterPath> path;
};
using Call = std::variant<Stroke, Words, Clip>;

// Converts shapes, clips and placed text with all coordinates already mapped to the target;
// records of other kinds add nothing.
std::vector<Call> PeerCalls(const TMetafile& form) {
    const MetafileData& data = *form.Data();
    const RECT r = Target(form);
    const QTransform frame = QTransform::fromScale(double(r.right) / data.pixelWidth,
                                                   double(r.bottom) / data.pixelHeight);
    const double scale = frame.m11();
    std::vector<Call> calls;
    for (const Record& record : data.records) {
        if (record.op == RecordOp::Shape) {
            const ShapeRecord& s = data.shapes[record.ref];
            // A null pen must become NoPen, since a default QPen would still draw an outline.
            QPen pen = s.pen.IsNull() ? QPen(Qt::NoPen) : QPen(s.pen.color, s.pen.width * scale);
            QBrush brush = s.brush.IsNull() ? QBrush() : QBrush(s.brush.color);
            calls.push_back(Stroke{frame.map(s.path), pen, brush});
        } else if (record.op == RecordOp::ClipPath) {
            const auto clip = record.a ? data.Clip(record.ref) : std::nullopt;
            calls.push_back(Clip{clip ? std::optional(frame.map(*clip)) : std::nullopt});
        } else if (record.op == RecordOp::PlacedText) {
            const PlacedText& t = data.placedTexts[record.ref];
            // Qt applies the left factor first: text space to metafile pixels, then to the target.
            const QTransform m = t.toDevice * frame;
            QFont font(FontFace::SubstituteFamily(FaceNameOf(t.font)));
            // The sign of lfHeight is dropped, and the floor of 1 is there because setPixelSize
            // rejects sizes of zero or less: -20 at scale 0.5 gives 10, -1 gives 1.
            font.setPixelSize(std::max(1, static_cast<int>(std::abs(t.font.lfHeight) * m.m22())));
            const QString text = QString::fromUtf16(data.text.data() + t.textOffset, t.length);
            calls.push_back(Words{font, m.map(t.reference), text, t.color});
        }
    }
    return calls;
}

void BM_PlayOfficeEmf_Ours(benchmark::State& state) {
    TMetafile form;
    LoadForm(form);
    const RECT target = Target(form);
    QImage image(kPixelWidth, kPixelHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        // Made anew for each pass, as the peer makes its QPainter, so that both sides pay for
        // setup.
        auto dc = CreateImageDC(image);
        PlayEnhMetaFile(dc.get(), form.Handle(), &target);
    }
    state.counters["drawn_records"] = static_cast<double>(form.Data()->records.size());
}
BENCHMARK(BM_PlayOfficeEmf_Ours)->Unit(benchmark::kMillisecond);

void BM_PlayOfficeEmf_QPainter(benchmark::State& state) {
    TMetafile form;
    LoadForm(form);
    const std::vector<Call> calls = PeerCalls(form);
    QImage image(kPixelWidth, kPixelHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        // A new painter starts unclipped, so the last clip of one pass can't reach the next.
        QPainter p(&image);
        for (const Call& call : calls) {
            if (const auto* s = std::get_if<Stroke>(&call)) {
                p.setPen(s->pen);
                p.setBrush(s->brush);
                p.drawPath(s->path);
            } else if (const auto* w = std::get_if<Words>(&call)) {
                p.setFont(w->font);
                p.setPen(w->color);
                p.drawText(w->at, w->text);
            } else if (const auto* c = std::get_if<Clip>(&call)) {
                if (c->path) {
                    // Replaces the previous clip rather than intersecting with it, and turns
                    // clipping back on.
                    p.setClipPath(*c->path);
                } else {
                    p.setClipping(false);
                }
            }
        }
    }
}
BENCHMARK(BM_PlayOfficeEmf_QPainter)->Unit(benchmark::kMillisecond);

}  // namespace
