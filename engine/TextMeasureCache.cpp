// The font measuring service: the measuring data of each font, read from a screen context.

#include "engine/TextMeasure_p.h"

#include "engine/SelectedFont_p.h"
#include "platform/graphics/dc/DC.h"

#include <algorithm>
#include <cstring>
#include <list>

namespace qv {

namespace {

// A screen information context for the length of one query.
class ScreenContext {
  public:
    ScreenContext() : dc_(GetDC(0)) {}
    ~ScreenContext() { ReleaseDC(0, dc_); }
    ScreenContext(const ScreenContext&) = delete;
    ScreenContext& operator=(const ScreenContext&) = delete;

    HDC Handle() const { return dc_; }

  private:
    HDC dc_;
};

// The measuring font selected into a screen context for the length of one query.
class ScreenMeasuringContext {
  public:
    explicit ScreenMeasuringContext(const LOGFONTW& lf) : font_(screen_.Handle(), lf) {}

    HDC Handle() const { return screen_.Handle(); }

  private:
    ScreenContext screen_;  // released after the font is deselected
    SelectedFont font_;
};

class ScreenFontSource final : public TMeasureSource {
  public:
    explicit ScreenFontSource(const LOGFONTW& lf) : logFont_(lf) {}

    int32_t Overhang() override {
        ScreenMeasuringContext context(logFont_);
        TEXTMETRICW tm;
        return GetTextMetricsW(context.Handle(), &tm) ? tm.tmOverhang : 0;
    }

    std::vector<KERNINGPAIR> KerningPairs() override {
        ScreenMeasuringContext context(logFont_);
        std::vector<KERNINGPAIR> pairs(GetKerningPairs(context.Handle(), 0, nullptr));
        if (pairs.empty()) return pairs;
        pairs.resize(
            GetKerningPairs(context.Handle(), static_cast<uint32_t>(pairs.size()), pairs.data()));
        return pairs;
    }

    void CharWidths(char32_t First, char32_t Last, int32_t* Widths) override {
        ScreenMeasuringContext context(logFont_);
        if (!GetCharWidthW(context.Handle(), First, Last, Widths))
            std::fill(Widths, Widths + (Last - First + 1), 0);
    }

  private:
    LOGFONTW logFont_;
};

LOGFONTW MeasuringLogFont(HFONT Font) {
    LOGFONTW lf;
    if (GetObjectW(Font, static_cast<int>(sizeof lf), &lf) == 0) lf = LOGFONTW{};
    lf.lfHeight = -TMeasuredFont::ReferenceHeight;
    lf.lfWidth = 0;
    // Whatever follows the face name's terminator must not tell two equal fonts apart.
    auto* end = std::find(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    std::fill(end, std::end(lf.lfFaceName), u'\0');
    return lf;
}

bool SameLogFont(const LOGFONTW& a, const LOGFONTW& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Most recently used first; a handful of fonts covers any real document.
class MeasureCache {
  public:
    std::shared_ptr<TMeasuredFont> Lookup(const LOGFONTW& lf) {
        std::lock_guard lock(mutex_);
        auto hit = std::find_if(entries_.begin(), entries_.end(),
                                [&](const Entry& entry) { return SameLogFont(entry.key, lf); });
        if (hit != entries_.end()) {
            entries_.splice(entries_.begin(), entries_, hit);
            return entries_.front().font;
        }
        entries_.push_front(
            {lf, std::make_shared<TMeasuredFont>(std::make_unique<ScreenFontSource>(lf))});
        if (entries_.size() > Capacity) entries_.pop_back();
        return entries_.front().font;
    }

  private:
    static constexpr size_t Capacity = 16;
    struct Entry {
        LOGFONTW key;
        std::shared_ptr<TMeasuredFont> font;
    };
    std::list<Entry> entries_;
    std::mutex mutex_;
};

}  // namespace

std::shared_ptr<TMeasuredFont> MeasuredFont(HFONT Font) {
    static MeasureCache cache;
    // Rows of one paragraph ask for the same font again and again: each thread keeps the
    // last answer and skips the shared cache's lock for it.
    thread_local LOGFONTW lastKey{};
    thread_local std::shared_ptr<TMeasuredFont> last;
    const LOGFONTW lf = MeasuringLogFont(Font);
    if (!last || !SameLogFont(lastKey, lf)) {
        last = cache.Lookup(lf);
        lastKey = lf;
    }
    return last;
}

}  // namespace qv
