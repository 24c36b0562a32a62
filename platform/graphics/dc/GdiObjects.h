#pragma once

// Logical drawing objects (fonts, pens, brushes) behind the handles of the free functions.
// A handle stays valid until DeleteObject; a device context that still has an object selected
// keeps it alive, so deleting a selected object never leaves the context with a dangling one.

#include "platform/graphics/GdiTypes.h"

#include <memory>

namespace qv {

class GdiObject {
  public:
    enum class Kind { Font, Pen, Brush };
    virtual ~GdiObject() = default;
    virtual Kind ObjectKind() const = 0;

  protected:
    GdiObject() = default;
};

class FontObject final : public GdiObject {
  public:
    explicit FontObject(const LOGFONTW& lf) : logFont_(lf) {}
    Kind ObjectKind() const override { return Kind::Font; }
    const LOGFONTW& LogFont() const { return logFont_; }

  private:
    LOGFONTW logFont_;
};

class PenObject final : public GdiObject {
  public:
    explicit PenObject(const LOGPEN& lp) : logPen_(lp) {}
    Kind ObjectKind() const override { return Kind::Pen; }
    const LOGPEN& LogPen() const { return logPen_; }

  private:
    LOGPEN logPen_;
};

class BrushObject final : public GdiObject {
  public:
    explicit BrushObject(const LOGBRUSH& lb) : logBrush_(lb) {}
    Kind ObjectKind() const override { return Kind::Brush; }
    const LOGBRUSH& LogBrush() const { return logBrush_; }

  private:
    LOGBRUSH logBrush_;
};

// The shared owner of a live handle (nullptr for an unknown or deleted handle).
std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle);

}  // namespace qv
