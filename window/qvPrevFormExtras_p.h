#pragma once

// Private to the toolkit: not installed and not part of its API.
// What the engine's ViewOptions add to a preview window: a second tool row (page field and
// count, zoom box, export buttons), the continuous and facing page views, the thumbnail panel
// and their keys. A window without view options has none of it.

#include "engine/qvPrev.h"
#include "platform/ui/Panel.h"
#include "window/PageView_p.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace qv {

class TqvPrevForm;

namespace prevform {

class PageThumbnails;

// Zoom-box entries that are not a percentage.
inline constexpr int kZoomFitPage = -1;
inline constexpr int kZoomFitWidth = -2;
inline constexpr int kZoomActualSize = -3;

class ViewExtras {
  public:
    ViewExtras(TqvPrevForm& Form, TqvPrevViewOptions Options);
    ~ViewExtras();
    ViewExtras(const ViewExtras&) = delete;
    ViewExtras& operator=(const ViewExtras&) = delete;

    // Whether the pages show in the page view (continuous or facing) instead of the page image.
    bool ShowsPages() const { return FView != nullptr; }
    PageView* View() const { return FView; }
    PageThumbnails* Thumbnails() const { return FThumbnails; }

    // The engine's pages changed, or the engine went: the views lay out anew.
    void DocumentChanged();
    // The window shows the engine's current page, or laid its image out anew.
    void PageShown();
    void ZoomShown();

    // Fits, zoom steps and the wheel in the page view's way; false when the window's own view
    // handles them.
    bool Fit(TqvPrevZoomType Type);
    bool ZoomStep(int32_t Direction);
    bool Wheel(TShiftState Shift, int32_t Delta, TPoint ScreenPos);

    // Zoom of the page image: 1 shows the paper at the screen's logical resolution.
    double ImageZoom() const;
    // Lays the page image out at Zoom, keeping the document point under ClientPos (scroll-box
    // client pixels) where it is.
    void SetImageZoom(double Zoom, std::optional<QPoint> ClientPos = std::nullopt);

    void ExportPdf();
    void ExportPagePng();
    void ExportPageEmf();

  private:
    void BuildToolRow();
    void BuildPageView(PageLayout Layout);
    void BuildThumbnails();
    void BindKeys();
    void ShowPage(int32_t Page);
    void ApplyZoomEntry(int Index);
    void ApplyZoomText();
    void ApplyPageText();
    void SetZoom(double Zoom);
    QSize UnitPageSize() const;
    QString AskFileName(const QString& Title, const QString& Filter, const QString& Suffix);
    // Asks for a file and has Write put the engine's document or page PageShown into it,
    // reporting a failure.
    void Export(
        const QString& Title, const QString& Filter, const QString& Suffix,
        const std::function<void(TCustomqvPrev&, int32_t PageShown, const QString& Name)>& Write);

    TqvPrevForm& FForm;
    TqvPrevViewOptions FOptions;
    // Controls without an owner: the window frees them before its own controls.
    std::unique_ptr<TPanel> FToolRow;
    std::unique_ptr<TPanel> FThumbPanel;
    std::unique_ptr<TPanel> FViewPanel;
    QPointer<QLineEdit> FPageBox;
    QPointer<QLabel> FPageCount;
    QPointer<QComboBox> FZoomBox;
    PageView* FView = nullptr;              // owned by FViewPanel's widget
    PageThumbnails* FThumbnails = nullptr;  // owned by FThumbPanel's widget
};

}  // namespace prevform
}  // namespace qv
