#pragma once

// Private to the toolkit: not installed and not part of its API.
// Collects the records of the calls made on a metafile canvas's context.

#include "platform/graphics/metafiles/MetafileData_p.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <unordered_map>

namespace qv {

class MetafileRecorder {
  public:
    MetafileRecorder(int32_t mmWidth, int32_t mmHeight, int32_t pixelWidth, int32_t pixelHeight,
                     const DeviceCaps& reference);

    void Add(RecordOp op, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0,
             uint32_t ref = 0);
    void SelectObject(const std::shared_ptr<GdiObject>& object);
    void Text(int32_t x, int32_t y, uint32_t options, const RECT* rect, QStringView text,
              std::span<const int32_t> advances);
    void Polyline(std::span<const POINT> points);
    void FillOrFrame(RecordOp op, const RECT& rect, const std::shared_ptr<GdiObject>& brush);
    void Bitmap(int32_t x, int32_t y, int32_t width, int32_t height, const QImage& image,
                const QRect& source);
    void Play(std::shared_ptr<const MetafileData> picture, const RECT& rect);
    // Records of pictures read from files (device pixels).
    void Shape(ShapeRecord shape);
    // A clip path in device pixels, kept once however often it is stored; returns its place.
    uint32_t StoreClipPath(const QPainterPath& path);
    void Clip(const std::optional<ClipRecord>& clip);
    void PlaceText(PlacedText text, QStringView units, std::span<const int32_t> advances);
    void PlaceImage(PlacedImage image);

    // The finished picture; the recorder is empty afterwards.
    std::shared_ptr<const MetafileData> Finish();

  private:
    // Appends text and its run; returns the run's place.
    uint32_t AddText(QStringView text, std::span<const int32_t> advances, uint32_t options,
                     const RECT* rect);
    uint32_t ObjectIndex(const std::shared_ptr<GdiObject>& object);

    // An object's kind and logical value: objects that draw alike are kept once.
    struct ObjectKey {
        std::array<unsigned char,
                   1 + std::max({sizeof(LOGFONTW), sizeof(LOGPEN), sizeof(LOGBRUSH)})>
            bytes{};
        bool operator==(const ObjectKey&) const = default;
    };
    struct ObjectKeyHash {
        size_t operator()(const ObjectKey& key) const;
    };
    static ObjectKey KeyOf(const GdiObject& object);

    std::shared_ptr<MetafileData> data_;
    std::unordered_map<ObjectKey, uint32_t, ObjectKeyHash> objectIndex_;
    // Stored clip paths by a hash of their elements.
    std::unordered_multimap<size_t, uint32_t> clipPathIndex_;
};

}  // namespace qv
