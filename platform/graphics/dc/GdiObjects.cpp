// Pens, brushes and fonts as selectable objects with handles, and the stock objects.

#include "platform/graphics/dc/GdiObjects.h"
#include "platform/graphics/dc/DC.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace qv {
namespace {

// Live handles. A deleted object that some context still has selected lives on in that
// context's shared reference, so its address is not reused while it is in use.
struct Registry {
    // Guards both containers; each function below that touches them locks it first. It is not
    // recursive, so LookupGdiObject must not be called while it is held.
    std::mutex mutex;
    // The key is the object's address, which is also the handle given out; the value is the
    // registry's own reference.
    std::unordered_map<const GdiObject*, std::shared_ptr<GdiObject>> live;
    // The position is the stock index. An index without an object holds nullptr, so the later ones
    // keep their places.
    std::vector<std::shared_ptr<GdiObject>> stock;
};

// Built on first use, so handles can be created even while other files' globals are being
// initialised; the language makes that first call thread-safe.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

template <typename T, typename Desc>
T* Register(const Desc& desc) {
    auto object = std::make_shared<T>(desc);
    // Taken before the move below, which leaves object empty.
    T* handle = object.get();
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.live.emplace(handle, std::move(object));
    return handle;
}

// Makes a new object on each call, so the caller must keep the result for the handle to stay the
// same.
std::shared_ptr<GdiObject> MakeStock(int index) {
    switch (index) {
        case WHITE_BRUSH:
            return std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0});
        case LTGRAY_BRUSH:
            return std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, RGB(192, 192, 192), 0});
        case GRAY_BRUSH:
            return std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, RGB(128, 128, 128), 0});
        case DKGRAY_BRUSH:
            return std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, RGB(64, 64, 64), 0});
        case BLACK_BRUSH:
            return std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, RGB(0, 0, 0), 0});
        case NULL_BRUSH:
            return std::make_shared<BrushObject>(LOGBRUSH{BS_NULL, 0, 0});
        case WHITE_PEN:
            return std::make_shared<PenObject>(LOGPEN{PS_SOLID, {0, 0}, RGB(255, 255, 255)});
        case BLACK_PEN:
            return std::make_shared<PenObject>(LOGPEN{PS_SOLID, {0, 0}, RGB(0, 0, 0)});
        case NULL_PEN:
            return std::make_shared<PenObject>(LOGPEN{PS_NULL, {0, 0}, 0});
        case SYSTEM_FONT:
        case DEFAULT_GUI_FONT: {
            LOGFONTW lf;
            // By the LOGFONT convention a positive height is that of the character cell and a
            // negative one that of the characters themselves, so 16 and -12 measure different
            // things.
            lf.lfHeight = index == SYSTEM_FONT ? 16 : -12;
            lf.lfWeight = index == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
            lf.lfCharSet = SHIFTJIS_CHARSET;
            const char16_t face[] = u"System";
            // The array includes its terminating zero, so seven units are copied: six letters and
            // the end mark.
            std::copy(std::begin(face), std::end(face), lf.lfFaceName);
            return std::make_shared<FontObject>(lf);
        }
        default:
            return nullptr;
    }
}

}  // namespace

// The handle is only compared as an address, so a deleted one can be looked up without reading
// freed memory. The returned reference keeps the object alive even if DeleteObject runs right
// after the lock is released.
std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle) {
    if (!handle) return nullptr;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.live.find(handle); it != r.live.end()) return it->second;
    // Empty slots cannot match, since handle is not null here.
    for (const auto& s : r.stock)
        if (s.get() == handle) return s;
    return nullptr;
}

HFONT CreateFontIndirectW(const LOGFONTW* lf) {
    if (!lf) return nullptr;
    LOGFONTW copy = *lf;
    copy.lfFaceName[LF_FACESIZE - 1] = u'\0';  // a name holds at most 31 characters
    return Register<FontObject>(copy);
}

HPEN CreatePen(uint32_t style, int32_t width, COLORREF color) {
    return Register<PenObject>(LOGPEN{style, {width, 0}, color});
}

HPEN CreatePenIndirect(const LOGPEN* lp) { return lp ? Register<PenObject>(*lp) : nullptr; }

HBRUSH CreateSolidBrush(COLORREF color) {
    return Register<BrushObject>(LOGBRUSH{BS_SOLID, color, 0});
}

HBRUSH CreateHatchBrush(uint32_t hatch, COLORREF color) {
    return Register<BrushObject>(LOGBRUSH{BS_HATCHED, color, hatch});
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) { return lb ? Register<BrushObject>(*lb) : nullptr; }

HGDIOBJ GetStockObject(int index) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // The whole table is built on the first call, even when that call's index is out of range.
    if (r.stock.empty())
        for (int i = 0; i <= DEFAULT_GUI_FONT; ++i) r.stock.push_back(MakeStock(i));
    if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
    return r.stock[static_cast<size_t>(index)].get();
}

bool DeleteObject(HGDIOBJ object) {
    if (!object) return false;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.live.find(object);
    if (it == r.live.end()) return false;  // stock, unknown or already deleted
    // Drops the registry's reference only. If it was the last one, the object is destroyed here
    // with the lock held, so destructors must not call back into the registry.
    r.live.erase(it);
    return true;
}

int GetObjectW(HGDIOBJ object, int size, void* buffer) {
    // The shared reference is held to the end, so the descriptor can be copied without the lock.
    const auto shared = LookupGdiObject(object);
    if (!shared || size < 0) return 0;
    // A null buffer asks for the size needed. Otherwise at most size bytes are copied, so a short
    // buffer gets a truncated structure and the count returned says how much of it is valid.
    auto copy = [&](const auto& desc) {
        const int needed = static_cast<int>(sizeof desc);
        if (!buffer) return needed;
        const int n = std::min(size, needed);
        std::memcpy(buffer, &desc, static_cast<size_t>(n));
        return n;
    };
    // Each class reports its own kind, which is what makes the static_casts below match the
    // object.
    switch (shared->ObjectKind()) {
        case GdiObject::Kind::Font:
            return copy(static_cast<const FontObject&>(*shared).LogFont());
        case GdiObject::Kind::Pen:
            return copy(static_cast<const PenObject&>(*shared).LogPen());
        case GdiObject::Kind::Brush:
            return copy(static_cast<const BrushObject&>(*shared).LogBrush());
    }
    return 0;
}

}  // namespace qv
