#pragma once

// The record list of a metafile: small fixed-size records, with texts, advances, points,
// objects, bitmaps and nested pictures in side pools. Immutable once recorded and shared by
// every copy.

#include "platform/graphics/dc/DC.h"
#include "platform/graphics/dc/GdiObjects.h"
#include "platform/graphics/dc/PaintTarget.h"

#include <QImage>

#include <memory>
#include <vector>

namespace qv {

enum class RecordOp : uint8_t {
    SetMapMode,      // a
    SetWindowExt,    // a, b
    SetViewportExt,  // a, b
    SetWindowOrg,    // a, b
    SetViewportOrg,  // a, b
    SaveDC,
    RestoreDC,      // a: relative level (negative)
    IntersectClip,  // a, b, c, d
    SetBkMode,      // a
    SetBkColor,     // a
    SetTextColor,   // a
    SetTextAlign,   // a
    SelectObject,   // ref: object
    MoveTo,         // a, b
    LineTo,         // a, b
    Polyline,       // ref: first point, a: count
    Rectangle,      // a, b, c, d
    Ellipse,        // a, b, c, d
    FillRect,       // a, b, c, d; ref: brush object
    FrameRect,      // a, b, c, d; ref: brush object
    Text,           // a, b: reference point; ref: text run
    Bitmap,         // a, b, c, d: destination x, y, width, height; ref: bitmap
    Play,           // a, b, c, d: rect; ref: nested picture
    // Records of pictures read from files, already in the picture's device pixels.
    Shape,        // ref: shape
    ClipPath,     // a: 1 with a clip, 0 without; ref: clip path
    Rop2,         // a: mix mode
    PlacedText,   // ref: placed text
    PlacedImage,  // ref: placed image
};

struct Record {
    RecordOp op;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = 0;
    uint32_t ref = 0;
};

struct TextRun {
    uint32_t textOffset = 0;  // into MetafileData::text, also into advances
    uint32_t length = 0;
    uint32_t options = 0;
    bool hasRect = false;
    RECT rect;
};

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

// Text of a picture file: its logical font and the transform of its logical units to device
// pixels; the font is realised when the text is played, at the size it is played.
struct PlacedText {
    uint32_t textOffset = 0;  // into MetafileData::text, also into advances
    uint32_t length = 0;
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

    std::vector<Record> records;
    std::vector<char16_t> text;
    std::vector<int32_t> advances;
    std::vector<TextRun> runs;
    std::vector<POINT> points;
    std::vector<std::shared_ptr<GdiObject>> objects;
    std::vector<BitmapRecord> bitmaps;
    std::vector<std::shared_ptr<const MetafileData>> nested;
    std::vector<ShapeRecord> shapes;
    std::vector<QPainterPath> clips;
    std::vector<PlacedText> placedTexts;
    std::vector<PlacedImage> placedImages;

    size_t ByteSize() const;
};

// Plays data into rect (logical units of dc).
void PlayMetafileData(DC& dc, const MetafileData& data, const RECT& rect);

}  // namespace qv
