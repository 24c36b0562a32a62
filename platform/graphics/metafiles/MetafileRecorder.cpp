// Turns a metafile context's calls into records and keeps the objects they select.

#include "platform/graphics/metafiles/MetafileRecorder.h"

namespace qv {

MetafileRecorder::MetafileRecorder(int32_t mmWidth, int32_t mmHeight, int32_t pixelWidth,
                                   int32_t pixelHeight, const DeviceCaps& reference)
    : data_(std::make_shared<MetafileData>()) {
    data_->mmWidth = mmWidth;
    data_->mmHeight = mmHeight;
    data_->pixelWidth = pixelWidth;
    data_->pixelHeight = pixelHeight;
    data_->reference = reference;
    data_->records.reserve(256);
}

void MetafileRecorder::Add(RecordOp op, int32_t a, int32_t b, int32_t c, int32_t d, uint32_t ref) {
    data_->records.push_back(Record{op, a, b, c, d, ref});
}

uint32_t MetafileRecorder::ObjectIndex(const std::shared_ptr<GdiObject>& object) {
    auto [it, inserted] =
        objectIndex_.emplace(object.get(), static_cast<uint32_t>(data_->objects.size()));
    if (inserted) data_->objects.push_back(object);
    return it->second;
}

void MetafileRecorder::SelectObject(const std::shared_ptr<GdiObject>& object) {
    Add(RecordOp::SelectObject, 0, 0, 0, 0, ObjectIndex(object));
}

void MetafileRecorder::Text(int32_t x, int32_t y, uint32_t options, const RECT* rect,
                            QStringView text, std::span<const int32_t> advances) {
    TextRun run;
    run.textOffset = static_cast<uint32_t>(data_->text.size());
    run.length = static_cast<uint32_t>(text.size());
    run.options = options;
    run.hasRect = rect != nullptr;
    if (rect) run.rect = *rect;
    data_->text.insert(data_->text.end(), text.utf16(), text.utf16() + text.size());
    data_->advances.insert(data_->advances.end(), advances.begin(), advances.end());
    data_->advances.resize(data_->text.size(), 0);
    Add(RecordOp::Text, x, y, 0, 0, static_cast<uint32_t>(data_->runs.size()));
    data_->runs.push_back(run);
}

void MetafileRecorder::Polyline(std::span<const POINT> points) {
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

void MetafileRecorder::Clip(const std::optional<QPainterPath>& clip) {
    Add(RecordOp::ClipPath, clip ? 1 : 0, 0, 0, 0, static_cast<uint32_t>(data_->clips.size()));
    if (clip) data_->clips.push_back(*clip);
}

void MetafileRecorder::PlaceText(PlacedText text, QStringView units,
                                 std::span<const int32_t> advances) {
    text.textOffset = static_cast<uint32_t>(data_->text.size());
    text.length = static_cast<uint32_t>(units.size());
    text.hasAdvances = !advances.empty();
    data_->text.insert(data_->text.end(), units.utf16(), units.utf16() + units.size());
    data_->advances.insert(data_->advances.end(), advances.begin(), advances.end());
    data_->advances.resize(data_->text.size(), 0);
    Add(RecordOp::PlacedText, 0, 0, 0, 0, static_cast<uint32_t>(data_->placedTexts.size()));
    data_->placedTexts.push_back(std::move(text));
}

void MetafileRecorder::PlaceImage(PlacedImage image) {
    Add(RecordOp::PlacedImage, 0, 0, 0, 0, static_cast<uint32_t>(data_->placedImages.size()));
    data_->placedImages.push_back(std::move(image));
}

std::shared_ptr<const MetafileData> MetafileRecorder::Finish() {
    auto done = std::move(data_);
    data_ = std::make_shared<MetafileData>();
    data_->mmWidth = done->mmWidth;
    data_->mmHeight = done->mmHeight;
    data_->pixelWidth = done->pixelWidth;
    data_->pixelHeight = done->pixelHeight;
    data_->reference = done->reference;
    objectIndex_.clear();
    done->records.shrink_to_fit();
    return done;
}

size_t MetafileData::ByteSize() const {
    size_t bytes = sizeof(MetafileData) + records.size() * sizeof(Record) +
                   text.size() * sizeof(char16_t) + advances.size() * sizeof(int32_t) +
                   runs.size() * sizeof(TextRun) + points.size() * sizeof(POINT) +
                   objects.size() * (sizeof(LOGFONTW) + 16);
    for (const BitmapRecord& b : bitmaps)
        bytes += sizeof b + static_cast<size_t>(b.image.sizeInBytes());
    for (const auto& n : nested) bytes += sizeof n + (n ? n->ByteSize() : 0);
    for (const ShapeRecord& s : shapes)
        bytes += sizeof s + static_cast<size_t>(s.path.elementCount()) * 24;
    for (const QPainterPath& c : clips)
        bytes += sizeof c + static_cast<size_t>(c.elementCount()) * 24;
    bytes += placedTexts.size() * sizeof(PlacedText);
    for (const PlacedImage& i : placedImages)
        bytes += sizeof i + static_cast<size_t>(i.image.sizeInBytes());
    return bytes;
}

}  // namespace qv
