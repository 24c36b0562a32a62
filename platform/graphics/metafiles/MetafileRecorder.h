#pragma once

// Collects the records of the calls made on a metafile canvas's context.

#include "platform/graphics/metafiles/MetafileData.h"

#include <QStringView>

#include <map>
#include <memory>
#include <span>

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
    void Clip(const std::optional<QPainterPath>& clip);
    void PlaceText(PlacedText text, QStringView units, std::span<const int32_t> advances);
    void PlaceImage(PlacedImage image);

    // The finished picture; the recorder is empty afterwards.
    std::shared_ptr<const MetafileData> Finish();

  private:
    uint32_t ObjectIndex(const std::shared_ptr<GdiObject>& object);
    std::shared_ptr<MetafileData> data_;
    std::map<const GdiObject*, uint32_t> objectIndex_;
};

}  // namespace qv
