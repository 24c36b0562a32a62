#pragma once

// Private to the toolkit: not installed and not part of its API.
// The record list of a metafile: compact records, with texts, text runs, points, objects,
// bitmaps and nested pictures in side pools. Immutable once recorded and shared by every copy.

#include "platform/graphics/dc/DC.h"
#include "platform/graphics/dc/GdiObjects.h"
#include "platform/graphics/dc/PaintTarget_p.h"
#include "platform/graphics/metafiles/MetafilePools_p.h"

#include <QImage>

#include <memory>
#include <vector>

namespace qv {

struct BitmapRecord {
    QImage image;  // already decoded, ARGB32 or RGB32
    QRect source;
};

// A filled and outlined path, in device pixels. An upright rectangle or ellipse also keeps its
// box, to be drawn as the context draws its own.
struct ShapeRecord {
    QPainterPath path;
    std::optional<ShapeKind> kind;
    QPolygonF box;
    DevicePen pen;
    DeviceBrush brush;
    DeviceBackground background;
};

// A clip of a picture file: one of its distinct clip paths, moved by offset (device pixels).
// Clips that differ only by where they lie share the path.
struct ClipRecord {
    uint32_t path = 0;  // into MetafileData::clipPaths
    QPointF offset;
};

// Text of a picture file: its logical font and the transform of its logical units to device
// pixels; the font is realised when the text is played, at the size it is played.
struct PlacedText {
    uint32_t textOffset = 0;  // into MetafileData::text
    uint32_t length = 0;
    uint32_t run = 0;  // its advances: a place in MetafileData::runs
    bool hasAdvances = false;
    LOGFONTW font;
    QTransform toDevice;
    QPointF reference;  // logical
    uint32_t align = 0;
    int32_t charExtra = 0;             // logical units after every character
    std::optional<QPolygonF> clipBox;  // device pixels
    std::optional<QPolygonF> opaqueBox;
    bool fillsCell = false;  // an opaque background behind the characters
    QColor color;
    QColor boxColor;
};

// The source part of an image drawn into a parallelogram (top-left, top-right, bottom-left),
// in device pixels.
struct PlacedImage {
    QImage image;
    QRect source;
    QPolygonF corners;
};

class MetafileData : public std::enable_shared_from_this<MetafileData> {
  public:
    int32_t mmWidth = 0;  // frame, 0.01 mm
    int32_t mmHeight = 0;
    int32_t pixelWidth = 0;  // frame in reference-device pixels
    int32_t pixelHeight = 0;
    DeviceCaps reference;

    RecordList records;
    std::vector<char16_t> text;
    TextRuns runs;
    std::vector<POINT> points;
    std::vector<std::shared_ptr<GdiObject>> objects;
    std::vector<BitmapRecord> bitmaps;
    std::vector<std::shared_ptr<const MetafileData>> nested;
    std::vector<ShapeRecord> shapes;
    std::vector<QPainterPath> clipPaths;
    std::vector<ClipRecord> clips;
    std::vector<PlacedText> placedTexts;
    std::vector<PlacedImage> placedImages;

    size_t ByteSize() const;
    // The clip clips[index] in device pixels; none for an index it does not hold.
    std::optional<QPainterPath> Clip(uint32_t index) const;
};

// Where the edges of a picture file's shapes, clips and images land: on a fine grid of the
// target's units, or exactly where the frame maps them, for a target that rounds them itself.
enum class PlayedEdges { OnGrid, Exact };

// Plays data into rect (logical units of dc).
void PlayMetafileData(DC& dc, const MetafileData& data, const RECT& rect,
                      PlayedEdges edges = PlayedEdges::OnGrid);

}  // namespace qv
