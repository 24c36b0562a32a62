// An engine's pages as a page view's source.
#include "window/EnginePages_p.h"

#include "engine/qvPrev.h"
#include "engine/qvPrevQt.h"
#include "engine/qvPrev_p.h"

namespace qv::prevform {

PageSource EnginePages(std::function<TCustomqvPrev*()> Engine) {
    PageSource source;
    // An open canvas means a page is being drawn: the engine may be running pending events in
    // the middle of it, and must not be asked for another page then.
    source.Busy = [Engine] {
        const TCustomqvPrev* e = Engine();
        return e != nullptr && StateOf(*e).FCanvas != nullptr;
    };
    source.Count = [Engine] {
        const TCustomqvPrev* e = Engine();
        return e != nullptr ? e->PageCount() : 0;
    };
    source.PaperMm = [Engine] {
        const TCustomqvPrev* e = Engine();
        if (e == nullptr || e->ViewWidth() <= 0 || e->ViewHeight() <= 0) return QSizeF(210, 297);
        return QSizeF(e->ViewWidth() / 10.0, e->ViewHeight() / 10.0);
    };
    source.Render = [Engine](int32_t Page, QSize Size) {
        TCustomqvPrev* e = Engine();
        if (e == nullptr) return QImage();
        const int32_t shown = e->PageNumber();
        QImage image = RenderPage(*e, Page, Size);
        e->SetPageNumber(shown);
        return image;
    };
    return source;
}

}  // namespace qv::prevform
