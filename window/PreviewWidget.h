#pragma once

// qv::PreviewWidget: an engine's pages in any Qt layout, with the preview window's view logic.

#include <QWidget>

#include <memory>

namespace qv {

class TCustomqvPrev;
class EngineGuard;
namespace prevform {
class PageView;
}

/// Shows an engine's pages inside the application's own window: one page at a time (the wheel
/// and arrow keys go on to the next page past a page's end), the pages one under another, or
/// two side by side; fitted whole or to the width, or zoomed (Ctrl+wheel zooms about the
/// pointer); dragged with the left button. Pages are rendered when they come into view.
///
/// The widget does not own its engine. It may be destroyed before or after the engine and
/// before or after its parent: once the engine is gone the widget shows no pages.
class PreviewWidget : public QWidget {
    Q_OBJECT
  public:
    enum class Layout { SinglePage, Continuous, Facing };

    /// A widget showing Engine's pages (none: nothing yet; see setEngine()).
    explicit PreviewWidget(TCustomqvPrev* Engine = nullptr, QWidget* Parent = nullptr);
    ~PreviewWidget() override;

    /// The engine shown; null when none was set or once it was destroyed.
    TCustomqvPrev* engine() const;
    /// Shows Engine's pages from its first page (null: none).
    void setEngine(TCustomqvPrev* Engine);

    int pageCount() const;
    /// The page shown (single page) or in view (the other layouts), from 1.
    int currentPage() const;
    /// 1 shows the paper at the screen's logical resolution.
    double zoom() const;
    Layout layout() const;
    void setLayout(Layout Value);

  public slots:
    void setCurrentPage(int Page);
    void nextPage();
    void previousPage();
    void setZoom(double Zoom);
    void zoomIn();
    void zoomOut();
    void fitPage();
    void fitWidth();
    /// The engine's document changed (recorded anew, paper changed): shows it again.
    void refresh();
    /// Prints the document through the engine's printer settings; printed() or error() tells
    /// how it went.
    /// @return whether it was printed.
    bool print();

  signals:
    void pageChanged(int Page);
    void zoomChanged(double Zoom);
    void printed();
    void error(const QString& Message);

  private:
    std::unique_ptr<EngineGuard> FEngine;
    prevform::PageView* FView;  // owned as a child widget
};

}  // namespace qv
