// Round trip of a settings-like component (ten properties plus about 1 KB of binary data):
// write, convert to text, convert back, read into a component. Peer: the same values through
// QDataStream, written and read back.

#include "platform/core/Filer.h"

#include <QDataStream>
#include <QIODevice>

#include <benchmark/benchmark.h>

namespace {

using namespace qv;

enum TPaperKind { pkA4, pkB5, pkLetter };
const TEnumType PaperKindInfo{"TPaperKind", {"pkA4", "pkB5", "pkLetter"}};

struct Values {
    QString PrinterName = QStringLiteral("EPSON VP-880");
    QString PaperName = QStringLiteral("A4 210 x 297 mm");
    int32_t PaperWidth = 2099;
    int32_t PaperHeight = 2969;
    int32_t XResolution = 720;
    int32_t Copies = 3;
    bool Collate = true;
    bool Duplex = true;
    TPaperKind Kind = pkB5;
    TColor Color = clRed;
    QByteArray Data;
};

class TBenchSettings : public TComponent {
    QV_COMPONENT(TBenchSettings, TComponent)
  public:
    explicit TBenchSettings(TComponent* AOwner) : TComponent(AOwner) {}
    Values V;

    static TPropList DeclareProperties() {
        using P = TProps<TBenchSettings>;
        using S = TBenchSettings;
        return {
            P::String(
                "PrinterName", [](const S& s) { return s.V.PrinterName; },
                [](S& s, const QString& v) { s.V.PrinterName = v; }),
            P::String(
                "PaperName", [](const S& s) { return s.V.PaperName; },
                [](S& s, const QString& v) { s.V.PaperName = v; }),
            P::Int(
                "PaperWidth", [](const S& s) { return s.V.PaperWidth; },
                [](S& s, int32_t v) { s.V.PaperWidth = v; }),
            P::Int(
                "PaperHeight", [](const S& s) { return s.V.PaperHeight; },
                [](S& s, int32_t v) { s.V.PaperHeight = v; }),
            P::Int(
                "XResolution", [](const S& s) { return s.V.XResolution; },
                [](S& s, int32_t v) { s.V.XResolution = v; }),
            P::Int(
                "Copies", [](const S& s) { return s.V.Copies; },
                [](S& s, int32_t v) { s.V.Copies = v; }, 1),
            P::Bool(
                "Collate", [](const S& s) { return s.V.Collate; },
                [](S& s, bool v) { s.V.Collate = v; }, false),
            P::Bool(
                "Duplex", [](const S& s) { return s.V.Duplex; },
                [](S& s, bool v) { s.V.Duplex = v; }, false),
            P::Enum(
                "Kind", PaperKindInfo, [](const S& s) { return s.V.Kind; },
                [](S& s, TPaperKind v) { s.V.Kind = v; }, pkA4),
            P::Colour(
                "Color", [](const S& s) { return s.V.Color; },
                [](S& s, TColor v) { s.V.Color = v; }, clBtnFace),
        };
    }
    void DefineProperties(TFiler& Filer) override {
        Filer.DefineBinaryProperty(
            "Data", [this](TStream& s) { V.Data = s.ReadAll(); },
            [this](TStream& s) { s.WriteBuffer(V.Data.constData(), V.Data.size()); }, true);
    }
};

Values Sample() {
    Values v;
    v.Data.resize(1024);
    for (int i = 0; i < v.Data.size(); ++i) v.Data[i] = static_cast<char>(i * 31);
    return v;
}

void BM_ComponentStreamRoundTrip(benchmark::State& state) {
    TBenchSettings source(nullptr);
    source.SetName("Default");
    source.V = Sample();
    TBenchSettings target(nullptr);
    for (auto _ : state) {
        TMemoryStream binary;
        WriteComponent(binary, source);
        binary.SetPosition(0);
        TMemoryStream text;
        ObjectBinaryToText(binary, text);
        text.SetPosition(0);
        TMemoryStream back;
        ObjectTextToBinary(text, back);
        back.SetPosition(0);
        ReadComponent(back, target);
        benchmark::DoNotOptimize(target.V.Data.size());
    }
    if (target.V.Data != source.V.Data || target.V.Copies != 3) state.SkipWithError("lost data");
}
BENCHMARK(BM_ComponentStreamRoundTrip);

void BM_QDataStreamRoundTrip(benchmark::State& state) {
    const Values source = Sample();
    Values target;
    for (auto _ : state) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << source.PrinterName << source.PaperName << source.PaperWidth << source.PaperHeight
                << source.XResolution << source.Copies << source.Collate << source.Duplex
                << static_cast<qint32>(source.Kind) << source.Color << source.Data;
        }
        QDataStream in(bytes);
        qint32 kind = 0;
        in >> target.PrinterName >> target.PaperName >> target.PaperWidth >> target.PaperHeight >>
            target.XResolution >> target.Copies >> target.Collate >> target.Duplex >> kind >>
            target.Color >> target.Data;
        target.Kind = static_cast<TPaperKind>(kind);
        benchmark::DoNotOptimize(target.Data.size());
    }
    if (target.Data != source.Data) state.SkipWithError("lost data");
}
BENCHMARK(BM_QDataStreamRoundTrip);

}  // namespace

BENCHMARK_MAIN();
