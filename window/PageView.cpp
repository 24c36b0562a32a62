// The page view: layout of the pages in rows, fits and zoom, lazy rendering with a bounded
// cache, and the wheel, keys and drag.
#include "window/PageView_p.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv::prevform {

namespace {

// Pixels between pages and around the outside; it does not scale with the zoom.
constexpr int32_t kGap = 15;
// Enough for the pages of a screen in any layout at small zooms, few enough to bound memory.
constexpr size_t kCachedPages = 12;
constexpr double kMmPerInch = 25.4;

}  // namespace

PageView::PageView(PageSource Source, QWidget* Parent)
    : QAbstractScrollArea(Parent), FSource(std::move(Source)) {
    setObjectName(QStringLiteral("PageView"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

int32_t PageView::Count() const { return std::max<int32_t>(0, FSource.Count()); }

int32_t PageView::Rows() const {
    if (FLayout == PageLayout::Single) return Count() > 0 ? 1 : 0;
    // Rounds up, so five facing pages take (5 + 2 - 1) / 2 = 3 rows.
    return (Count() + Columns() - 1) / Columns();
}

QSize PageView::PageSizeAt(double Zoom) const {
    const QSizeF mm = FSource.PaperMm();
    const double pixelsPerMm = logicalDpiX() / kMmPerInch * Zoom;
    // Whole pixels below the exact size, so that a fitted page never brings up a scroll bar.
    const auto pixels = [](double Exact) {
        // The small addend keeps a product that rounding left just under a whole number from
        // losing a pixel; the minimum of 1 keeps page sizes usable as divisors. At 96 dpi and zoom
        // 1, 210 mm is 793.7, so 793 pixels.
        return std::max(1, static_cast<int>(std::floor(Exact + 1e-6)));
    };
    return {pixels(mm.width() * pixelsPerMm), pixels(mm.height() * pixelsPerMm)};
}

QSize PageView::PageSize() const { return PageSizeAt(FZoom); }

QSize PageView::ContentSize() const {
    const QSize page = PageSize();
    const int32_t columns = FLayout == PageLayout::Single ? 1 : Columns();
    return {columns * page.width() + (columns + 1) * kGap, Rows() * (page.height() + kGap) + kGap};
}

// Content smaller than the viewport is centred; larger content starts at 0 and is moved back by
// the scroll offset. Hit positions, page rectangles and the visible range all build on this point.
QPoint PageView::Origin() const {
    const QSize content = ContentSize();
    const QSize box = viewport()->size();
    return {std::max(0, (box.width() - content.width()) / 2) - horizontalScrollBar()->value(),
            std::max(0, (box.height() - content.height()) / 2) - verticalScrollBar()->value()};
}

int32_t PageView::RowOf(int32_t Page) const {
    return FLayout == PageLayout::Single ? 0 : (Page - 1) / Columns();
}

QRect PageView::PageRect(int32_t Page) const {
    if (Page < 1 || Page > Count()) return {};
    // The single layout places just the current page; an empty rectangle stands for the others.
    if (FLayout == PageLayout::Single && Page != FPage) return {};
    const QSize page = PageSize();
    const int32_t column = FLayout == PageLayout::Single ? 0 : (Page - 1) % Columns();
    const QPoint origin = Origin();
    return {origin.x() + kGap + column * (page.width() + kGap),
            origin.y() + kGap + RowOf(Page) * (page.height() + kGap), page.width(), page.height()};
}

void PageView::SetLayout(PageLayout Value) {
    if (FLayout == Value) return;
    // Kept aside because Refit can move the scroll bars, and FollowScroll then sets FPage from the
    // new layout.
    const int32_t page = FPage;
    FLayout = Value;
    // With the bar always there, the viewport's width does not depend on the content's height, so
    // fitting to the width cannot make the bar come and go.
    setVerticalScrollBarPolicy(Value == PageLayout::Single ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOn);
    Refit();
    SetCurrentPage(page);
}

void PageView::UpdateScrollBars() {
    const QSize content = ContentSize();
    const QSize box = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - box.width()));
    horizontalScrollBar()->setPageStep(box.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - box.height()));
    verticalScrollBar()->setPageStep(box.height());
    verticalScrollBar()->setSingleStep(20);
}

void PageView::SetZoomValue(double Value) {
    const double zoom = std::clamp(Value, kMinZoom, kMaxZoom);
    // An unchanged zoom tells no listener and leaves the scroll ranges as they are, so a caller
    // whose viewport or paper changed must update them itself.
    if (zoom == FZoom) return;
    FZoom = zoom;
    UpdateScrollBars();
    viewport()->update();
    if (OnZoomChanged) OnZoomChanged(FZoom);
}

// Derives the zoom from the viewport for the fitted modes. For a single page of 793 x 1122 at zoom
// 1 in a viewport of 878 x 441, across is 848 / 793 = 1.07 and down is 411 / 1122 = 0.37: Width
// takes the first, Whole the smaller. A viewport smaller than the gaps gives a negative value,
// which SetZoomValue clamps to kMinZoom.
void PageView::Refit() {
    if (FFit == PageFit::Free) {
        UpdateScrollBars();
        return;
    }
    const QSize unit = PageSizeAt(1);
    const int32_t columns = FLayout == PageLayout::Single ? 1 : Columns();
    const QSize box = viewport()->size();
    const double across =
        static_cast<double>(box.width() - (columns + 1) * kGap) / (columns * unit.width());
    const double down = static_cast<double>(box.height() - 2 * kGap) / unit.height();
    SetZoomValue(FFit == PageFit::Width ? across : std::min(across, down));
    // Needed even after SetZoomValue, which returns early when the zoom stayed the same although
    // the viewport or page count changed.
    UpdateScrollBars();
}

void PageView::FitWhole() {
    FFit = PageFit::Whole;
    Refit();
    // Row heights changed with the zoom, so the scroll offset is set again from the page's row.
    SetCurrentPage(FPage);
}

void PageView::FitWidth() {
    FFit = PageFit::Width;
    Refit();
    SetCurrentPage(FPage);
}

void PageView::SetZoom(double Value, QPoint Anchor) {
    // From here on a resize keeps this zoom instead of fitting again.
    FFit = PageFit::Free;
    // Both the point and the old page size must be read before the zoom changes. With the anchor
    // at x 100 and the origin at -200 the point is 300; a page growing from 400 to 500 pixels
    // moves it to 375, and the scroll offset becomes 375 - 100 = 275.
    const QPoint content = Anchor - Origin();
    const QSize oldPage = PageSize();
    SetZoomValue(Value);
    // Taken from the page widths rather than from Value, so clamping and whole-pixel rounding are
    // included.
    const double scale = static_cast<double>(PageSize().width()) / oldPage.width();
    const QPoint wanted(static_cast<int>(std::lround(content.x() * scale)),
                        static_cast<int>(std::lround(content.y() * scale)));
    // Origin() is the centring offset less the scroll offsets.
    QScrollBar& across = *horizontalScrollBar();
    QScrollBar& down = *verticalScrollBar();
    const QPoint centring = Origin() + QPoint(across.value(), down.value());
    across.setValue(centring.x() + wanted.x() - Anchor.x());
    down.setValue(centring.y() + wanted.y() - Anchor.y());
    viewport()->update();
}

void PageView::SetCurrentPage(int32_t Page) {
    // An empty document counts as page 1, so FPage never drops below 1.
    const int32_t page = std::clamp(Page, 1, std::max(1, Count()));
    const bool changed = page != FPage;
    FPage = page;
    if (FLayout == PageLayout::Single) {
        // A newly shown page starts at its top; showing the same page again keeps the scroll
        // position.
        if (changed) verticalScrollBar()->setValue(0);
    } else {
        verticalScrollBar()->setValue(RowOf(page) * (PageSize().height() + kGap));
    }
    viewport()->update();
    if (changed && OnPageChanged) OnPageChanged(FPage);
}

void PageView::DocumentChanged() {
    // Cached images are found by page number and size alone, so images of the old document would
    // match the new one.
    FCache.clear();
    FPage = std::clamp(FPage, 1, std::max(1, Count()));
    Refit();
    viewport()->update();
}

// The page in view is the one whose row crosses the upper third of the view.
void PageView::FollowScroll() {
    if (FLayout == PageLayout::Single || Count() == 0) return;
    // With pages 1000 high and a viewport of 600, an offset of 900 gives 900 + 200 - 7 = 1093, and
    // 1093 / 1015 is row 1: page 2 in one column, page 3 when facing, where a row is known by its
    // left page.
    const int32_t line = verticalScrollBar()->value() + viewport()->height() / 3 - kGap / 2;
    const int32_t row = std::clamp(line / (PageSize().height() + kGap), 0, Rows() - 1);
    const int32_t page = std::min(Count(), row * Columns() + 1);
    if (page == FPage) return;
    FPage = page;
    // Told once the scroll is over: the listener may run pending events.
    QMetaObject::invokeMethod(
        this,
        [this, page] {
            // A long scroll may queue several calls; those whose page has been passed since are
            // dropped.
            if (OnPageChanged && page == FPage) OnPageChanged(page);
        },
        Qt::QueuedConnection);
}

// The pages are painted from the scroll bars' values, so a scroll repaints the viewport instead of
// shifting its pixels.
void PageView::scrollContentsBy(int /*DX*/, int /*DY*/) {
    FollowScroll();
    viewport()->update();
}

QImage PageView::PageImage(int32_t Page, QSize Size) {
    const auto hit = std::find_if(FCache.begin(), FCache.end(), [&](const Cached& c) {
        // The size is part of the match, so a new zoom renders the page again, and images of the
        // old size leave from the cache's end.
        return c.Page == Page && c.Image.size() == Size;
    });
    if (hit != FCache.end()) {
        // Moves the entry to the front without copying it, which keeps the least recently used one
        // last.
        FCache.splice(FCache.begin(), FCache, hit);
        return FCache.front().Image;
    }
    if (FSource.Busy()) {
        // The null image returned now is painted as a blank page until this repaint asks again.
        QTimer::singleShot(kBusyRetryMs, viewport(), qOverload<>(&QWidget::update));
        return {};
    }
    ++FRenders;
    FCache.push_front({Page, FSource.Render(Page, Size)});
    if (FCache.size() > kCachedPages) FCache.pop_back();
    return FCache.front().Image;
}

void PageView::paintEvent(QPaintEvent* /*Event*/) {
    // Rendering may run pending events, and a paint within a paint would find its painter
    // gone: the pages are rendered first, and a nested paint waits for the next round.
    if (FPainting) {
        QMetaObject::invokeMethod(viewport(), qOverload<>(&QWidget::update), Qt::QueuedConnection);
        return;
    }
    std::vector<std::pair<QRect, QImage>> shown;
    {
        FPainting = true;
        // Clears the flag on an exception too; left set, it would turn each later paint into
        // another queued update.
        const auto done = qScopeGuard([this] { FPainting = false; });
        const QRect box = viewport()->rect();
        for (int32_t p = FirstVisible(); p <= LastVisible(); ++p) {
            const QRect at = PageRect(p);
            if (at.intersects(box)) shown.emplace_back(at, PageImage(p, at.size()));
        }
    }
    // Opened only after the rendering loop, so no painter is active while events may run.
    QPainter painter(viewport());
    painter.setPen(Qt::black);
    for (const auto& [at, image] : shown) {
        // The outline lies one pixel outside the page on each side, so the image does not cover
        // it.
        painter.drawRect(at.adjusted(-1, -1, 0, 0));
        if (image.isNull())
            painter.fillRect(at, Qt::white);
        else
            painter.drawImage(at.topLeft(), image);
    }
}

int32_t PageView::FirstVisible() const {
    if (FLayout == PageLayout::Single || Count() == 0) return FPage;
    const int32_t top = std::max(0, -Origin().y() - kGap);
    // With rows of 1015, a scroll offset of 1500 and a viewport of 600, the top 1485 is in row 1
    // and the bottom 2085 in row 2, so facing pages 3 to 6 are painted.
    return std::clamp(top / (PageSize().height() + kGap), 0, Rows() - 1) * Columns() + 1;
}

int32_t PageView::LastVisible() const {
    // For an empty document 0 lies below FirstVisible, so the paint loop does not run.
    if (FLayout == PageLayout::Single || Count() == 0) return Count() == 0 ? 0 : FPage;
    const int32_t bottom = std::max(0, -Origin().y() - kGap) + viewport()->height();
    const int32_t row = std::clamp(bottom / (PageSize().height() + kGap), 0, Rows() - 1);
    return std::min(Count(), (row + 1) * Columns());
}

void PageView::resizeEvent(QResizeEvent* /*Event*/) {
    Refit();
    if (FLayout != PageLayout::Single && FFit != PageFit::Free) SetCurrentPage(FPage);
}

// Returns whether the step was used up by a page change; otherwise the caller scrolls as usual. A
// page that fits whole has equal minimum and maximum, so each step turns it.
bool PageView::Flip(int32_t Direction) {
    if (FLayout != PageLayout::Single || !FFlipAtEdges) return false;
    QScrollBar& bar = *verticalScrollBar();
    if (Direction > 0 && bar.value() >= bar.maximum() && FPage < Count()) {
        SetCurrentPage(FPage + 1);
        bar.setValue(bar.minimum());
        return true;
    }
    if (Direction < 0 && bar.value() <= bar.minimum() && FPage > 1) {
        SetCurrentPage(FPage - 1);
        // Going back enters the previous page at its bottom. This must follow SetCurrentPage,
        // which scrolls a new page to its top.
        bar.setValue(bar.maximum());
        return true;
    }
    return false;
}

void PageView::wheelEvent(QWheelEvent* Event) {
    const int delta = Event->angleDelta().y();
    if (Event->modifiers().testFlag(Qt::ControlModifier)) {
        if (delta != 0)
            SetZoom(FZoom * (delta > 0 ? kZoomStep : 1 / kZoomStep), Event->position().toPoint());
        // Accepted even without a vertical delta, so a Ctrl+wheel event never scrolls.
        Event->accept();
        return;
    }
    if (delta != 0 && Flip(delta < 0 ? 1 : -1)) {
        Event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(Event);
}

void PageView::keyPressEvent(QKeyEvent* Event) {
    const int key = Event->key();
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && Flip(key == Qt::Key_Down ? 1 : -1)) return;
    QAbstractScrollArea::keyPressEvent(Event);
}

void PageView::mousePressEvent(QMouseEvent* Event) {
    FDragFrom = Event->position().toPoint();
    QAbstractScrollArea::mousePressEvent(Event);
}

// Dragging with the left button moves the pages under the pointer.
void PageView::mouseMoveEvent(QMouseEvent* Event) {
    if (!Event->buttons().testFlag(Qt::LeftButton)) return;
    const QPoint at = Event->position().toPoint();
    const QPoint by = at - FDragFrom;
    // The start moves along with the pointer, so each event scrolls by the step since the last
    // one; the offsets fall as the pointer moves right or down.
    FDragFrom = at;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - by.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - by.y());
}

}  // namespace qv::prevform
