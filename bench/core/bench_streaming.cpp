// Round trip of a settings-like component (ten properties plus about 1 KB of binary data), in
// binary form (write, read) against the same named values through QCborStreamWriter and
// QCborStreamReader, and in text form (write, to text, back, read) against QJsonDocument.

#include "bench/common/Paired.h"
#include "platform/core/Filer.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

using namespace qv;
using qv::bench::Paired;
using qv::bench::RunPaired;

// Two benchmarks, one for the binary form and one for the text form, each hand a pair of round
// trip functions to RoundTrips. It fills one source from Sample, lets RunPaired time both
// functions on it, and afterwards checks with Same what arrived in the two targets. Our functions
// work on the component and the peers on its plain Values, so both start from the same data.
// PaperKindInfo is shared as well: the component's property list and both peers take the enum's
// names from it.
enum TPaperKind { pkA4, pkB5, pkLetter };
// The names stand in the order of TPaperKind, because the peers index them with the enumerator:
// pkB5 is 1 and Names[1] is "pkB5". An enumerator added without its name here would make that
// index run past the end.
const TEnumType PaperKindInfo{"TPaperKind", {"pkA4", "pkB5", "pkLetter"}};

// The payload on its own, apart from the component, so that the peers can fill one directly and
// Same can compare the results of both sides in the same way.
struct Values {
    QString PrinterName = QStringLiteral("EPSON VP-880");
    QString PaperName = QStringLiteral("A4 210 x 297 mm");
    int32_t PaperWidth = 2099;
    int32_t PaperHeight = 2969;
    int32_t XResolution = 720;
    // From here to Color the values differ from the last argument of the matching declaration in
    // DeclareProperties, for example 3 against 1 for Copies and pkB5 against pkA4 for Kind.
    int32_t Copies = 3;
    bool Collate = true;
    bool Duplex = true;
    TPaperKind Kind = pkB5;
    TColor Color = clRed;
    // Empty until Sample fills it, so a new target has no data and a round trip that brings
    // nothing back fails the comparison.
    QByteArray Data;
};

// V is public so that the benchmark can set and compare the values directly, without going through
// the properties.
class TBenchSettings : public TComponent {
    QV_COMPONENT(TBenchSettings, TComponent)
  public:
    explicit TBenchSettings(TComponent* AOwner) : TComponent(AOwner) {}
    Values V;

    // Ties each name to a getter and a setter on V. The peers use the same names as keys, so a
    // property added here needs its counterpart in Values, PeerCbor, PeerJson and Same to keep the
    // two sides' work alike.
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
    // The bytes go through a stream of their own instead of the property list. The writer puts out
    // no length, and the reader takes everything the stream holds as the new V.Data.
    void DefineProperties(TFiler& Filer) override {
        Filer.DefineBinaryProperty(
            "Data", [this](TStream& s) { V.Data = s.ReadAll(); },
            [this](TStream& s) { s.WriteBuffer(V.Data.constData(), V.Data.size()); }, true);
    }
};

Values Sample() {
    Values v;
    v.Data.resize(1024);
    // The cast keeps the low eight bits: i = 9 gives 279, stored as 23. As 31 is odd, 256
    // successive bytes take every value once, zero included, so the data is truly binary and not
    // text.
    for (int i = 0; i < v.Data.size(); ++i) v.Data[i] = static_cast<char>(i * 31);
    return v;
}

// Ours in binary form: write the component, read it back.
void OursBinary(const TBenchSettings& source, TBenchSettings& target) {
    TMemoryStream binary;
    WriteComponent(binary, source);
    // The same stream is read back, so it has to stand at its start again.
    binary.SetPosition(0);
    ReadComponent(binary, target);
}

// Ours in text form: written, converted to text and back, read.
void OursText(const TBenchSettings& source, TBenchSettings& target) {
    // Three streams in a chain, each put back to its start before the next step consumes it. The
    // component is read from back, not from binary, so the values really have passed through the
    // text.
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
}

// The peers carry what our stream carries: class, name and every value under its name.
const QString ClassKey = QStringLiteral("class");
const QString NameKey = QStringLiteral("name");

// The position in the list is the enumerator, so "pkLetter" at 2 gives pkLetter. An unknown or
// empty name gives pkA4 without an error.
TPaperKind KindNamed(const QString& name) {
    const auto& names = PaperKindInfo.Names;
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? pkA4 : static_cast<TPaperKind>(found - names.begin());
}

// Writes one map and reads it back without relying on the order of the keys: the type of the value
// picks the branch, then the key picks the field. The class and name entries are read like the
// others, match no field and are dropped.
void PeerCbor(const Values& source, Values& target) {
    QByteArray bytes;
    {
        // The block ends the writer's life before bytes is read.
        QCborStreamWriter out(&bytes);
        // The map is written with a fixed length in pairs: class, name, ten properties and Data
        // make 13. Another put below needs a higher number here.
        out.startMap(13);
        // The argument's type selects the overload of append and with it the CBOR type, which the
        // reader's branches rely on: QString becomes a text string, QByteArray a byte string.
        const auto put = [&](const QString& key, const auto& value) {
            out.append(key);
            out.append(value);
        };
        put(ClassKey, QStringLiteral("TBenchSettings"));
        put(NameKey, QStringLiteral("Default"));
        put(QStringLiteral("PrinterName"), source.PrinterName);
        put(QStringLiteral("PaperName"), source.PaperName);
        put(QStringLiteral("PaperWidth"), source.PaperWidth);
        put(QStringLiteral("PaperHeight"), source.PaperHeight);
        put(QStringLiteral("XResolution"), source.XResolution);
        put(QStringLiteral("Copies"), source.Copies);
        put(QStringLiteral("Collate"), source.Collate);
        put(QStringLiteral("Duplex"), source.Duplex);
        put(QStringLiteral("Kind"), PaperKindInfo.Names[source.Kind]);
        put(QStringLiteral("Color"), static_cast<qint64>(source.Color));
        put(QStringLiteral("Data"), source.Data);
        out.endMap();
    }
    QCborStreamReader in(bytes);
    if (!in.isMap()) return;
    in.enterContainer();
    // A string may arrive in chunks, so they are joined until the status is no longer Ok. Reading
    // to the end of the string also moves the reader to the next item, which is why no next()
    // follows a call of this.
    const auto text = [&] {
        QString value;
        for (auto r = in.readString(); r.status == QCborStreamReader::Ok; r = in.readString())
            value += r.data;
        return value;
    };
    while (in.hasNext()) {
        const QString key = text();
        if (in.isString()) {
            const QString value = text();
            if (key == QLatin1String("PrinterName"))
                target.PrinterName = value;
            else if (key == QLatin1String("PaperName"))
                target.PaperName = value;
            else if (key == QLatin1String("Kind"))
                target.Kind = KindNamed(value);
        } else if (in.isInteger()) {
            // The value is taken before next(), which moves the reader off it.
            const auto value = static_cast<int32_t>(in.toInteger());
            in.next();
            if (key == QLatin1String("PaperWidth"))
                target.PaperWidth = value;
            else if (key == QLatin1String("PaperHeight"))
                target.PaperHeight = value;
            else if (key == QLatin1String("XResolution"))
                target.XResolution = value;
            else if (key == QLatin1String("Copies"))
                target.Copies = value;
            else if (key == QLatin1String("Color"))
                target.Color = static_cast<TColor>(value);
        } else if (in.isBool()) {
            const bool value = in.toBool();
            in.next();
            if (key == QLatin1String("Collate"))
                target.Collate = value;
            else if (key == QLatin1String("Duplex"))
                target.Duplex = value;
        } else if (in.isByteArray()) {
            // Read in chunks like the text strings, and again the last read moves the reader on.
            QByteArray value;
            for (auto r = in.readByteArray(); r.status == QCborStreamReader::Ok;
                 r = in.readByteArray())
                value += r.data;
            if (key == QLatin1String("Data")) target.Data = value;
        } else {
            // Steps over a value of another type; without it the loop would stay on the same item.
            in.next();
        }
    }
    in.leaveContainer();
}

// Values are fetched by key after parsing. A missing key gives an empty string, 0 or false, and
// pkA4 for Kind, and a failed parse gives an empty object, so Data comes back empty and Same
// reports it.
void PeerJson(const Values& source, Values& target) {
    QJsonObject object;
    object.insert(ClassKey, QStringLiteral("TBenchSettings"));
    object.insert(NameKey, QStringLiteral("Default"));
    object.insert(QStringLiteral("PrinterName"), source.PrinterName);
    object.insert(QStringLiteral("PaperName"), source.PaperName);
    object.insert(QStringLiteral("PaperWidth"), source.PaperWidth);
    object.insert(QStringLiteral("PaperHeight"), source.PaperHeight);
    object.insert(QStringLiteral("XResolution"), source.XResolution);
    object.insert(QStringLiteral("Copies"), source.Copies);
    object.insert(QStringLiteral("Collate"), source.Collate);
    object.insert(QStringLiteral("Duplex"), source.Duplex);
    object.insert(QStringLiteral("Kind"), PaperKindInfo.Names[source.Kind]);
    object.insert(QStringLiteral("Color"), static_cast<qint64>(source.Color));
    // JSON has no binary type, so the bytes travel as base64 text: 1024 bytes make 342 groups of
    // four, 1368 characters. The encoding and decoding count as part of the peer's time.
    object.insert(QStringLiteral("Data"), QString::fromLatin1(source.Data.toBase64()));
    const QByteArray json = QJsonDocument(object).toJson();

    const QJsonObject in = QJsonDocument::fromJson(json).object();
    target.PrinterName = in.value(QStringLiteral("PrinterName")).toString();
    target.PaperName = in.value(QStringLiteral("PaperName")).toString();
    target.PaperWidth = in.value(QStringLiteral("PaperWidth")).toInt();
    target.PaperHeight = in.value(QStringLiteral("PaperHeight")).toInt();
    target.XResolution = in.value(QStringLiteral("XResolution")).toInt();
    target.Copies = in.value(QStringLiteral("Copies")).toInt();
    target.Collate = in.value(QStringLiteral("Collate")).toBool();
    target.Duplex = in.value(QStringLiteral("Duplex")).toBool();
    target.Kind = KindNamed(in.value(QStringLiteral("Kind")).toString());
    target.Color = static_cast<TColor>(in.value(QStringLiteral("Color")).toInteger());
    target.Data = QByteArray::fromBase64(in.value(QStringLiteral("Data")).toString().toLatin1());
}

// A field added to Values must be added here too, or its loss goes unnoticed.
bool Same(const Values& a, const Values& b) {
    return a.PrinterName == b.PrinterName && a.PaperName == b.PaperName &&
           a.PaperWidth == b.PaperWidth && a.PaperHeight == b.PaperHeight &&
           a.XResolution == b.XResolution && a.Copies == b.Copies && a.Collate == b.Collate &&
           a.Duplex == b.Duplex && a.Kind == b.Kind && a.Color == b.Color && a.Data == b.Data;
}

// Both sides round trip the same values many times per iteration, so that the clock's own
// cost stays out of the figure.
constexpr int RoundsPerIteration = 100;

// The functions take different types: ours works on two components, peer on two Values. Both
// targets are reused from round to round and hold the last round's result when the timing ends.
template <typename Ours, typename Peer>
void RoundTrips(benchmark::State& state, Ours ours, Peer peer) {
    TBenchSettings source(nullptr);
    source.SetName("Default");
    source.V = Sample();
    TBenchSettings target(nullptr);
    Values peerTarget;
    RunPaired(
        state,
        [&] {
            // One timed call covers 100 round trips, so ours_ms and peer_ms are per hundred: 0.5
            // ms means 5 microseconds each. The ratio is not affected.
            for (int i = 0; i < RoundsPerIteration; ++i) ours(source, target);
        },
        [&] {
            for (int i = 0; i < RoundsPerIteration; ++i) peer(source.V, peerTarget);
        });
    // Compared after the loop, so the check adds nothing to the times.
    if (!Same(target.V, source.V) || !Same(peerTarget, source.V)) state.SkipWithError("lost data");
    state.counters["round_trips"] = RoundsPerIteration;
}

void BM_BinaryRoundTrip_vs_Cbor(benchmark::State& state) {
    RoundTrips(state, OursBinary, PeerCbor);
}
// Paired selects manual time, which RunPaired supplies through SetIterationTime. The unit applies
// to the benchmark's own time; the ours_ms and peer_ms counters stay in milliseconds.
BENCHMARK(BM_BinaryRoundTrip_vs_Cbor)->Apply(Paired)->Unit(benchmark::kMicrosecond);

void BM_TextRoundTrip_vs_Json(benchmark::State& state) { RoundTrips(state, OursText, PeerJson); }
BENCHMARK(BM_TextRoundTrip_vs_Json)->Apply(Paired)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
