/*
 * Turns the calls of a metafile reader into a recorded picture. A frame is checked by
 * ImportFrame::Set first, then sizes the recorder and the context that draws into it. The reader
 * then drives the context and the object table, and Finish hands over the recording. The table
 * owns its objects until they are deleted, replaced or the import ends.
 */
#include "platform/graphics/MetafileImport.h"

#include "platform/graphics/PaintTarget.h"

#include <cmath>

namespace qv {
namespace {

constexpr int64_t kMaxHundredthsMm = 10'000'000;  // 100 m
constexpr int64_t kMaxPixels = 1'000'000;
constexpr uint32_t kMaxObjects = 65535;

}  // namespace

bool ImportFrame::Set(int64_t mmW, int64_t mmH, int32_t dpiX, int32_t dpiY, int32_t devW,
                      int32_t devH) {
    if (mmW <= 0 || mmH <= 0 || mmW > kMaxHundredthsMm || mmH > kMaxHundredthsMm) return false;
    if (dpiX <= 0 || dpiY <= 0 || dpiX > 10000 || dpiY > 10000) return false;
    // Sizes are in hundredths of a millimetre, 2540 to the inch: 5080 at 96 dpi gives 192 pixels.
    // Tiny sizes may round to zero, hence the second check; fields are written only after it.
    const int64_t pxW = std::llround(static_cast<double>(mmW) * dpiX / 2540.0);
    const int64_t pxH = std::llround(static_cast<double>(mmH) * dpiY / 2540.0);
    if (pxW <= 0 || pxH <= 0 || pxW > kMaxPixels || pxH > kMaxPixels) return false;
    mmWidth = static_cast<int32_t>(mmW);
    mmHeight = static_cast<int32_t>(mmH);
    pixelWidth = static_cast<int32_t>(pxW);
    pixelHeight = static_cast<int32_t>(pxH);
    caps.LogPixelsX = dpiX;
    caps.LogPixelsY = dpiY;
    // An unusable device size falls back to the picture's own.
    caps.HorzRes = caps.PhysicalWidth = devW > 0 && devW <= kMaxPixels ? devW : pixelWidth;
    caps.VertRes = caps.PhysicalHeight = devH > 0 && devH <= kMaxPixels ? devH : pixelHeight;
    return true;
}

ImportContext::ImportContext(const ImportFrame& frame)
    : recorder_(frame.mmWidth, frame.mmHeight, frame.pixelWidth, frame.pixelHeight, frame.caps),
      dc_(frame.caps, nullptr, &recorder_) {}

ImportContext::~ImportContext() {
    // Reset first, as the context may still have one of the table's objects selected.
    dc_.ResetState();
    for (const auto& [index, object] : objects_) DeleteObject(object);
}

void ImportContext::Origin(int32_t x, int32_t y) {
    origin_ = {x, y};
    if (x != 0 || y != 0) dc_.SetViewportOrg(-x, -y);
}

void ImportContext::ViewportOrg(int32_t x, int32_t y) {
    // Stays relative to the corner set by Origin: after Origin(10, 20), (15, 20) becomes (5, 0).
    dc_.SetViewportOrg(x - origin_.x, y - origin_.y);
}

void ImportContext::Save() {
    dc_.SaveDC();
    ++depth_;
}

void ImportContext::Restore(int32_t relative) {
    // Only relative restores within the file's own saves pass: at depth 2, -2 works and -3 is
    // ignored.
    if (relative < 0 && depth_ + relative >= 0) {
        dc_.RestoreDC(relative);
        depth_ += relative;
    }
}

void ImportContext::Create(uint32_t index, HGDIOBJ object) {
    if (!object) return;
    // Takes ownership even when refusing; index 0 is not usable here, though CreateNext starts
    // from it.
    if (index == 0 || index > kMaxObjects) {
        DeleteObject(object);
        return;
    }
    auto [it, inserted] = objects_.emplace(index, object);
    if (!inserted) {
        DeleteObject(it->second);
        it->second = object;
    }
}

void ImportContext::CreateNext(HGDIOBJ object) {
    uint32_t index = 0;
    // Keys come in ascending order, so the first mismatch is the lowest gap: 0, 1, 3 gives 2.
    for (const auto& entry : objects_) {
        if (entry.first != index) break;
        ++index;
    }
    if (index > kMaxObjects) {
        if (object) DeleteObject(object);
        return;
    }
    objects_.emplace(index, object);
}

void ImportContext::Select(uint32_t index) {
    if (index & 0x80000000u) {
        dc_.SelectObject(GetStockObject(static_cast<int>(index & 0x7FFFFFFFu)));
        return;
    }
    if (auto it = objects_.find(index); it != objects_.end() && it->second)
        dc_.SelectObject(it->second);
}

void ImportContext::Delete(uint32_t index) {
    auto it = objects_.find(index);
    if (it == objects_.end()) return;
    if (it->second) DeleteObject(it->second);
    objects_.erase(it);
}

std::shared_ptr<const MetafileData> ImportContext::Finish() { return recorder_.Finish(); }

}  // namespace qv
