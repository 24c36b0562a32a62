// The embeddable preview: a page view over a guarded engine, with Qt signals.
#include "window/PreviewWidget.h"

#include "engine/qvPrev_p.h"
#include "window/EngineGuard.h"
#include "window/EnginePages_p.h"
#include "window/PageView_p.h"

#include <QVBoxLayout>

namespace qv {

namespace {

// A value outside the enumeration falls through to the single page.
prevform::PageLayout ViewLayout(PreviewWidget::Layout Value) {
    switch (Value) {
        case PreviewWidget::Layout::Continuous:
            return prevform::PageLayout::Continuous;
        case PreviewWidget::Layout::Facing:
            return prevform::PageLayout::Facing;
        case PreviewWidget::Layout::SinglePage:
            break;
    }
    return prevform::PageLayout::Single;
}

QString ErrorText(const std::exception& Error) {
    // The library's own exceptions carry their message as text; what() of others is read as UTF-8.
    if (const auto* e = dynamic_cast<const Exception*>(&Error)) return e->Message();
    return QString::fromUtf8(Error.what());
}

}  // namespace

PreviewWidget::PreviewWidget(TCustomqvPrev* Engine, QWidget* Parent)
    : QWidget(Parent), FEngine(std::make_unique<EngineGuard>(Engine)) {
    // The source asks the guard for the engine on each call, so setEngine needs no new view and a
    // destroyed engine reads as no pages.
    FView =
        new prevform::PageView(prevform::EnginePages([this] { return FEngine->Engine(); }), this);
    FView->SetFlipAtEdges(true);
    FView->OnPageChanged = [this](int32_t page) {
        // The engine follows the view before the signal goes out, so a slot finds both on the same
        // page.
        if (TCustomqvPrev* e = FEngine->Engine()) e->SetPageNumber(page);
        emit pageChanged(page);
    };
    FView->OnZoomChanged = [this](double value) { emit zoomChanged(value); };
    // The guard already returns null here, so the view counts no pages and drops the images it had
    // rendered.
    FEngine->OnGone = [this] { FView->DocumentChanged(); };
    auto* box = new QVBoxLayout(this);  // owned by this widget
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(FView);
    // Focus given to this widget goes to the view, which handles the arrow keys.
    setFocusProxy(FView);
}

// Defined here, where EngineGuard is a complete type; the header only declares it.
PreviewWidget::~PreviewWidget() = default;

TCustomqvPrev* PreviewWidget::engine() const { return FEngine->Engine(); }

void PreviewWidget::setEngine(TCustomqvPrev* Engine) {
    FEngine->Reset(Engine);
    // Images of the former engine must go before a page is shown. If the view is then already on
    // page 1, the next call emits no pageChanged.
    refresh();
    setCurrentPage(1);
}

int PreviewWidget::pageCount() const {
    const TCustomqvPrev* e = FEngine->Engine();
    return e != nullptr ? e->PageCount() : 0;
}

int PreviewWidget::currentPage() const { return FView->CurrentPage(); }

double PreviewWidget::zoom() const { return FView->Zoom(); }

PreviewWidget::Layout PreviewWidget::layout() const {
    switch (FView->Layout()) {
        case prevform::PageLayout::Continuous:
            return Layout::Continuous;
        case prevform::PageLayout::Facing:
            return Layout::Facing;
        case prevform::PageLayout::Single:
            break;
    }
    return Layout::SinglePage;
}

void PreviewWidget::setLayout(Layout Value) { FView->SetLayout(ViewLayout(Value)); }

void PreviewWidget::setCurrentPage(int Page) { FView->SetCurrentPage(Page); }

// The view clamps the number, so stepping past either end of the document stays on its last or
// first page.
void PreviewWidget::nextPage() { setCurrentPage(currentPage() + 1); }

void PreviewWidget::previousPage() { setCurrentPage(currentPage() - 1); }

// Zooms about the centre of the view and ends any fit.
void PreviewWidget::setZoom(double Zoom) { FView->SetZoom(Zoom); }

void PreviewWidget::zoomIn() { FView->ZoomBy(prevform::kZoomStep); }

// A factor of 1 / 1.25 = 0.8 undoes one zoomIn, unless a zoom limit was reached.
void PreviewWidget::zoomOut() { FView->ZoomBy(1 / prevform::kZoomStep); }

void PreviewWidget::fitPage() { FView->FitWhole(); }

void PreviewWidget::fitWidth() { FView->FitWidth(); }

void PreviewWidget::refresh() { FView->DocumentChanged(); }

bool PreviewWidget::print() {
    TCustomqvPrev* e = FEngine->Engine();
    if (e == nullptr || e->PageCount() < 1) {
        emit error(tr("There is no document to print."));
        return false;
    }
    // An open canvas in this draw type means pages are still being added, so printing is refused.
    if (StateOf(*e).FDrawType == dtCont && StateOf(*e).FCanvas != nullptr) {
        emit error(tr("The document is still being recorded."));
        return false;
    }
    try {
        e->Print();
    } catch (const std::exception& failure) {
        // A failure reaches the caller as the signal and the result, not as an exception.
        emit error(ErrorText(failure));
        return false;
    }
    // Emitted outside the try block, so an exception from a connected slot is not reported as a
    // printing error.
    emit printed();
    return true;
}

}  // namespace qv
