// Turns a metafile context's calls into records and keeps the objects they select.

#include "platform/graphics/metafiles/MetafileRecorder_p.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace qv {

// Each call becomes one record in data_, and whatever a record cannot hold goes to a side store of
// the same MetafileData, with the record's ref as its index or place there. Objects and clip paths
// are looked up first, through two maps kept beside data_, so equal ones are stored once. Finish
// hands the picture out and starts an empty one with the same dimensions, so indices are good only
// within one picture.
MetafileRecorder::MetafileRecorder(int32_t mmWidth, int32_t mmHeight, int32_t pixelWidth,
                                   int32_t pixelHeight, const DeviceCaps& reference)
    : data_(std::make_shared<MetafileData>()) {
    data_->mmWidth = mmWidth;
    data_->mmHeight = mmHeight;
    data_->pixelWidth = pixelWidth;
    data_->pixelHeight = pixelHeight;
    data_->reference = reference;
    // Counted in bytes of encoded records, not in records; Seal in Finish gives back what stays
    // unused.
    data_->records.Reserve(1024);
}

void MetafileRecorder::Add(RecordOp op, int32_t a, int32_t b, int32_t c, int32_t d, uint32_t ref) {
    data_->records.Add(Record{op, a, b, c, d, ref});
}

uint32_t MetafileRecorder::AddText(QStringView text, std::span<const int32_t> advances,
                                   uint32_t options, const RECT* rect) {
    // Taken before the insert, so it is where this text starts.
    const auto offset = static_cast<uint32_t>(data_->text.size());
    data_->text.insert(data_->text.end(), text.utf16(), text.utf16() + text.size());
    // One advance per unit: missing ones are 0, extra ones are dropped.
    const auto length = static_cast<size_t>(text.size());
    if (advances.size() == length) return data_->runs.Add(offset, advances, options, rect);
    // With no advances given the whole run is zeros, which the run store keeps as a one-value
    // palette without indices. Four units with advances 7, 8 give 7, 8, 0, 0.
    std::vector<int32_t> fitted(length, 0);
    std::copy_n(advances.begin(), std::min(length, advances.size()), fitted.begin());
    return data_->runs.Add(offset, fitted, options, rect);
}

// Objects are the same when their kind and the raw bytes of their description are. The hash runs
// over the whole array, so bytes left after a shorter structure must be equal in every key. A kind
// without a case here would get a key of its kind byte alone, and all its objects would share one
// index.
MetafileRecorder::ObjectKey MetafileRecorder::KeyOf(const GdiObject& object) {
    ObjectKey key;
    key.bytes[0] = static_cast<unsigned char>(object.ObjectKind());
    // Byte 0 is the kind, so the array needs room for the largest structure plus one.
    const auto put = [&](const auto& value) { std::memcpy(&key.bytes[1], &value, sizeof value); };
    switch (object.ObjectKind()) {
        case GdiObject::Kind::Font:
            put(static_cast<const FontObject&>(object).LogFont());
            break;
        case GdiObject::Kind::Pen:
            put(static_cast<const PenObject&>(object).LogPen());
            break;
        case GdiObject::Kind::Brush:
            put(static_cast<const BrushObject&>(object).LogBrush());
            break;
    }
    return key;
}

size_t MetafileRecorder::ObjectKeyHash::operator()(const ObjectKey& key) const {
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(key.bytes.data()), key.bytes.size()));
}

// The object must not be null. The size offered to emplace is the index a new object will get:
// with three stored, a new one gets 3 and is pushed there, while an equal one later finds 3 and
// adds nothing.
uint32_t MetafileRecorder::ObjectIndex(const std::shared_ptr<GdiObject>& object) {
    auto [it, inserted] =
        objectIndex_.emplace(KeyOf(*object), static_cast<uint32_t>(data_->objects.size()));
    if (inserted) data_->objects.push_back(object);
    return it->second;
}

void MetafileRecorder::SelectObject(const std::shared_ptr<GdiObject>& object) {
    Add(RecordOp::SelectObject, 0, 0, 0, 0, ObjectIndex(object));
}

void MetafileRecorder::Text(int32_t x, int32_t y, uint32_t options, const RECT* rect,
                            QStringView text, std::span<const int32_t> advances) {
    Add(RecordOp::Text, x, y, 0, 0, AddText(text, advances, options, rect));
}

void MetafileRecorder::Polyline(std::span<const POINT> points) {
    // The record goes first because ref is the point count before the insert: with 10 points
    // stored, a line of 3 gets a = 3 and ref = 10.
    Add(RecordOp::Polyline, static_cast<int32_t>(points.size()), 0, 0, 0,
        static_cast<uint32_t>(data_->points.size()));
    data_->points.insert(data_->points.end(), points.begin(), points.end());
}

void MetafileRecorder::FillOrFrame(RecordOp op, const RECT& rect,
                                   const std::shared_ptr<GdiObject>& brush) {
    Add(op, rect.left, rect.top, rect.right, rect.bottom, ObjectIndex(brush));
}

void MetafileRecorder::Bitmap(int32_t x, int32_t y, int32_t width, int32_t height,
                              const QImage& image, const QRect& source) {
    Add(RecordOp::Bitmap, x, y, width, height, static_cast<uint32_t>(data_->bitmaps.size()));
    data_->bitmaps.push_back(BitmapRecord{image, source});
}

void MetafileRecorder::Play(std::shared_ptr<const MetafileData> picture, const RECT& rect) {
    Add(RecordOp::Play, rect.left, rect.top, rect.right, rect.bottom,
        static_cast<uint32_t>(data_->nested.size()));
    data_->nested.push_back(std::move(picture));
}

void MetafileRecorder::Shape(ShapeRecord shape) {
    Add(RecordOp::Shape, 0, 0, 0, 0, static_cast<uint32_t>(data_->shapes.size()));
    data_->shapes.push_back(std::move(shape));
}

namespace {

// The product is taken before the xor, so the order of elements counts. The fill rule is included
// because paths differing only in it are different clips.
size_t HashOf(const QPainterPath& path) {
    size_t hash = std::hash<int>()(path.fillRule());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        for (size_t part : {std::hash<double>()(e.x), std::hash<double>()(e.y),
                            std::hash<int>()(static_cast<int>(e.type))})
            hash = hash * 1000003u ^ part;
    }
    return hash;
}

}  // namespace

// The hash only narrows the search; paths that share one are told apart by comparison, so a
// collision cannot return the wrong path.
uint32_t MetafileRecorder::StoreClipPath(const QPainterPath& path) {
    const size_t hash = HashOf(path);
    const auto [from, to] = clipPathIndex_.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (data_->clipPaths[it->second] == path) return it->second;
    const auto place = static_cast<uint32_t>(data_->clipPaths.size());
    data_->clipPaths.push_back(path);
    clipPathIndex_.emplace(hash, place);
    return place;
}

// Without a clip, ref is still the current size, which the next real clip will also get, so a
// reader must check a before using ref. The clip's path must be an index StoreClipPath returned
// for this same picture.
void MetafileRecorder::Clip(const std::optional<ClipRecord>& clip) {
    Add(RecordOp::ClipPath, clip ? 1 : 0, 0, 0, 0, static_cast<uint32_t>(data_->clips.size()));
    if (clip) data_->clips.push_back(*clip);
}

void MetafileRecorder::PlaceText(PlacedText text, QStringView units,
                                 std::span<const int32_t> advances) {
    // Must come before AddText, which appends the units and moves the end of the text.
    text.textOffset = static_cast<uint32_t>(data_->text.size());
    text.length = static_cast<uint32_t>(units.size());
    // AddText fills missing advances with zeros, so this flag alone tells none given from real
    // zeros.
    text.hasAdvances = !advances.empty();
    text.run = AddText(units, advances, 0, nullptr);
    Add(RecordOp::PlacedText, 0, 0, 0, 0, static_cast<uint32_t>(data_->placedTexts.size()));
    data_->placedTexts.push_back(std::move(text));
}

void MetafileRecorder::PlaceImage(PlacedImage image) {
    Add(RecordOp::PlacedImage, 0, 0, 0, 0, static_cast<uint32_t>(data_->placedImages.size()));
    data_->placedImages.push_back(std::move(image));
}

std::shared_ptr<const MetafileData> MetafileRecorder::Finish() {
    auto done = std::move(data_);
    // The move left data_ null, and the next call needs a picture to write to.
    data_ = std::make_shared<MetafileData>();
    data_->mmWidth = done->mmWidth;
    data_->mmHeight = done->mmHeight;
    data_->pixelWidth = done->pixelWidth;
    data_->pixelHeight = done->pixelHeight;
    data_->reference = done->reference;
    // Both maps hold indices into the finished picture; kept, they would give the next one
    // references to entries it does not have.
    objectIndex_.clear();
    clipPathIndex_.clear();
    done->records.Seal();
    done->text.shrink_to_fit();
    done->runs.Seal();
    done->points.shrink_to_fit();
    done->objects.shrink_to_fit();
    return done;
}

// An estimate: records and runs count their capacity, the other stores their elements. A nested
// picture counts in full for each Play, so one played twice counts twice.
size_t MetafileData::ByteSize() const {
    size_t bytes = sizeof(MetafileData) + records.ByteSize() + text.size() * sizeof(char16_t) +
                   runs.ByteSize() + points.size() * sizeof(POINT) +
                   objects.size() * (sizeof(LOGFONTW) + 16);
    for (const BitmapRecord& b : bitmaps)
        bytes += sizeof b + static_cast<size_t>(b.image.sizeInBytes());
    for (const auto& n : nested) bytes += sizeof n + (n ? n->ByteSize() : 0);
    for (const ShapeRecord& s : shapes)
        bytes += sizeof s + static_cast<size_t>(s.path.elementCount()) * 24;
    for (const QPainterPath& c : clipPaths)
        bytes += sizeof c + static_cast<size_t>(c.elementCount()) * 24;
    bytes += clips.size() * sizeof(ClipRecord);
    bytes += placedTexts.size() * sizeof(PlacedText);
    for (const PlacedImage& i : placedImages)
        bytes += sizeof i + static_cast<size_t>(i.image.sizeInBytes());
    return bytes;
}

std::optional<QPainterPath> MetafileData::Clip(uint32_t index) const {
    // The first test also catches the ref of a record without a clip when no clip followed it.
    if (index >= clips.size() || clips[index].path >= clipPaths.size()) return std::nullopt;
    const ClipRecord& clip = clips[index];
    // The offset is applied to a copy, so one stored path can serve clips at several positions.
    return clipPaths[clip.path].translated(clip.offset);
}

}  // namespace qv
