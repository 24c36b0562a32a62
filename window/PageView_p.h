#pragma once

// Private to the toolkit: not installed and not part of its API.
// A scrolling view of a document's pages: one page at a time, the pages one under another, or
// two side by side; fitted to the view or zoomed. A page is rendered only when it comes into
// view and kept in a small cache, so a document's length costs nothing until its pages are seen.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <list>

namespace qv::prevform {

enum class PageLayout { Single, Continuous, Facing };
enum class PageFit { Whole, Width, Free };

// Where the view's pages come from: their count, the paper, and one page at a pixel size (a
// null image when the page cannot be rendered). While Busy, pages are asked for again later.
struct PageSource {
    std::function<bool()> Busy;
    std::function<int32_t()> Count;
    std::function<QSizeF()> PaperMm;
    std::function<QImage(int32_t Page, QSize Size)> Render;
};

// Zoom 1 shows the paper at the screen's logical resolution.
inline constexpr double kMinZoom = 0.05;
inline constexpr double kMaxZoom = 8.0;
inline constexpr double kZoomStep = 1.25;
// How soon a page asked for while its source was busy is asked for again.
inline constexpr int kBusyRetryMs = 20;

class PageView : public QAbstractScrollArea {
  public:
    explicit PageView(PageSource Source, QWidget* Parent = nullptr);

    PageLayout Layout() const { return FLayout; }
    void SetLayout(PageLayout Value);
    // In the single-page layout the wheel and arrow keys go on to the next page past a page's
    // end (and back at its top).
    void SetFlipAtEdges(bool Value) { FFlipAtEdges = Value; }

    int32_t CurrentPage() const { return FPage; }
    // Shows Page (clamped to the document): the single page, or scrolled to its top.
    void SetCurrentPage(int32_t Page);

    double Zoom() const { return FZoom; }
    PageFit Fit() const { return FFit; }
    void FitWhole();
    void FitWidth();
    // Keeps the document point under Anchor (viewport pixels) where it is.
    void SetZoom(double Value, QPoint Anchor);
    void SetZoom(double Value) { SetZoom(Value, viewport()->rect().center()); }
    void ZoomBy(double Factor) { SetZoom(FZoom * Factor); }

    // The pages or the paper changed: forget the rendered pages and lay out anew.
    void DocumentChanged();

    // Where Page lies in viewport pixels (empty when it is not laid out in this layout).
    QRect PageRect(int32_t Page) const;
    // Pages rendered so far, and how many images the cache holds.
    int RenderCount() const { return FRenders; }
    int CachedCount() const { return static_cast<int>(FCache.size()); }

    std::function<void(int32_t Page)> OnPageChanged;
    std::function<void(double Zoom)> OnZoomChanged;

  protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void scrollContentsBy(int DX, int DY) override;

  private:
    struct Cached {
        int32_t Page;
        QImage Image;
    };
    int32_t Count() const;
    int32_t Columns() const { return FLayout == PageLayout::Facing ? 2 : 1; }
    int32_t Rows() const;
    QSize PageSize() const;
    QSize PageSizeAt(double Zoom) const;
    QSize ContentSize() const;
    QPoint Origin() const;  // the content's top left in viewport pixels
    int32_t RowOf(int32_t Page) const;
    void UpdateScrollBars();
    void Refit();
    void FollowScroll();
    bool Flip(int32_t Direction);
    void SetZoomValue(double Value);
    QImage PageImage(int32_t Page, QSize Size);
    int32_t FirstVisible() const;
    int32_t LastVisible() const;

    PageSource FSource;
    PageLayout FLayout = PageLayout::Single;
    PageFit FFit = PageFit::Whole;
    bool FFlipAtEdges = false;
    int32_t FPage = 1;
    double FZoom = 1;
    QPoint FDragFrom;
    std::list<Cached> FCache;  // most recently used first
    int FRenders = 0;
    bool FPainting = false;
};

}  // namespace qv::prevform
