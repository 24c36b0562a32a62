// The preview window's page view: fetching and framing the page, fits, zoom steps, paging,
// the wheel, the page menu and dragging the page.
#include "engine/qvPrev_p.h"
#include "window/qvPrevForm.h"

#include "platform/graphics/metafiles/Metafile.h"
#include "printer/qvSetPrinter.h"
#include "window/qvPrevFormExtras_p.h"
#include "window/qvPrevFormGeometry_p.h"
#include "window/qvPrevFormPainting_p.h"

namespace qv {

// Shows the current page for the first time: sets up the scroll box, fits the page, then draws it.
// The steps run pending messages several times, so the hold keeps half-built states off the screen
// until the method returns. Without a picture for the current page, only the caption and basic
// image settings are applied.
void TqvPrevForm::StartView() {
    // Repaints the window at once as it ends.
    const prevform::PaintingHeld held(*Widget());
    ScrollBox1->SetDoubleBuffered(true);
    // From here on FormResize refits the page, so a resize handled while messages run below is
    // already honoured.
    fgView = true;
    Image1->SetAnchors(TAnchors{akLeft, akTop});
    Image1->SetStretch(true);
    SetCaption(FPrev->Title());
    if (FPrev->GetMetaImage(FPrev->PageNumber()) != nullptr) {
        ScrollBox1->SetAutoScroll(true);
        ScrollBox1->HorzScrollBar().SetMargin(prevform::kScrollMargin);
        ScrollBox1->VertScrollBar().SetMargin(prevform::kScrollMargin);
        // Must come before the fit and the drawing: AdjustShapes and DrawMetaImage both return at
        // once while the image is hidden.
        Image1->SetVisible(FPrev->ImageVisible());
        // Any zoom type other than page width, ztOther included, opens as a whole page.
        if (FPrev->ZoomType() == ztPageWidth)
            PageWidthBtnClick(nullptr);
        else
            PageWholeBtnClick(nullptr);
        DrawMetaImage();
        Application().ProcessMessages();
    }
}

// Puts the current page on screen and brings the buttons and status bar into line with it. It runs
// pending messages twice, so other handlers can run before it returns. When the extras show the
// pages themselves, the picture and its frame are left alone, but the rest is still updated.
void TqvPrevForm::DrawMetaImage() {
    if (!Image1->Visible()) return;
    IApplicationServices& app = Application();
    app.ProcessMessages();
    if (FExtras == nullptr || !FExtras->ShowsPages()) {
        Image1->SetGraphic(FPrev->GetMetaImage(FPrev->PageNumber()));
        Shape1->Show();
        Shape2->SetVisible(FPrev->ImageShade());
        AdjustShapes();
    }
    const int32_t page = FPrev->PageNumber();
    if (FPrev->OnAfterView()) FPrev->OnAfterView()(this, page);
    app.ProcessMessages();
    const int32_t count = FPrev->PageCount();
    for (TSpeedButton* b :
         {PrintBtn, PrinterSetBtn, PageWholeBtn, PageWidthBtn, ZoomDownBtn, ZoomUpBtn})
        SetBtnEnabled(b, page > 0);
    // On page 1 of 3 the first two go off and the next two on; on page 1 of 1 all four are off.
    SetBtnEnabled(FirstPageBtn, page > 1);
    SetBtnEnabled(PriorPageBtn, page > 1);
    SetBtnEnabled(NextPageBtn, page < count);
    SetBtnEnabled(LastPageBtn, page < count);
    // With FNoPrinter set, the stored paper name is used and the printer object is not asked.
    const QString paper = StateOf(*FPrev).FNoPrinter ? StateOf(*FPrev).FPaperName
                                                     : FPrev->qvSetPrinter()->PaperName();
    StatusBar->Panels()[0].SetText(prevform::PageStatus(page, count, paper));
    // The flag forces one write of StatusBarText even when it is empty, which clears the panel.
    // Otherwise an empty text leaves the panel as it is.
    if (JobNoteShown) {
        StatusBar->Panels()[1].SetText(FPrev->StatusBarText());
        JobNoteShown = false;
    }
    if (!FPrev->StatusBarText().isEmpty()) StatusBar->Panels()[1].SetText(FPrev->StatusBarText());
    if (FExtras != nullptr) FExtras->PageShown();
}

// Lays both shapes around the image's present bounds. For an image at (10, 10) sized 100 x 200,
// Shape1 gets (9, 9) and 101 x 201, one pixel out at the left and top; Shape2 gets (12, 12) and
// 102 x 202, reaching 4 pixels past the right and bottom edges. OnResize fires on each call, so
// also when a page is drawn at an unchanged size.
void TqvPrevForm::AdjustShapes() {
    if (!Image1->Visible()) return;
    const int32_t l = Image1->Left();
    const int32_t t = Image1->Top();
    const int32_t w = Image1->Width();
    const int32_t h = Image1->Height();
    Shape2->SetBounds(l + 2, t + 2, w + 2, h + 2);
    Shape1->Pen().SetColor(clBlack);
    Shape1->SetBounds(l - 1, t - 1, w + 1, h + 1);
    if (FPrev->OnResize()) FPrev->OnResize()(this, FPrev->PageNumber());
}

// Records the calculated bounds as well as applying them. Dragging moves Image1 directly and
// leaves the Img fields alone, so the two can differ afterwards. The shapes don't follow by
// themselves: callers run AdjustShapes next.
void TqvPrevForm::SetImageBounds(const QRect& Bounds) {
    ImgLeft = Bounds.left();
    ImgTop = Bounds.top();
    ImgWidth = Bounds.width();
    ImgHeight = Bounds.height();
    Image1->SetBounds(ImgLeft, ImgTop, ImgWidth, ImgHeight);
    if (FExtras != nullptr) FExtras->ZoomShown();
}

void TqvPrevForm::ShowScrollBars(bool Show) {
    ScrollBox1->HorzScrollBar().SetVisible(Show);
    ScrollBox1->VertScrollBar().SetVisible(Show);
}

void TqvPrevForm::FirstPageBtnClick(TComponent* /*Sender*/) {
    if (FPrev->PageNumber() == 1) return;
    SetBtnEnabled(FirstPageBtn, false);
    SetBtnEnabled(PriorPageBtn, false);
    FPrev->SetPageNumber(1);
    DrawMetaImage();
}

void TqvPrevForm::PriorPageBtnClick(TComponent* /*Sender*/) {
    if (FPrev->PageNumber() == 1) return;
    // Goes off before the page changes; DrawMetaImage then sets it from the new number, so moving
    // from page 3 to 2 turns it on again.
    SetBtnEnabled(PriorPageBtn, false);
    FPrev->SetPageNumber(FPrev->PageNumber() - 1);
    DrawMetaImage();
}

void TqvPrevForm::NextPageBtnClick(TComponent* /*Sender*/) {
    if (FPrev->PageNumber() == FPrev->PageCount()) return;
    SetBtnEnabled(NextPageBtn, false);
    FPrev->SetPageNumber(FPrev->PageNumber() + 1);
    DrawMetaImage();
}

void TqvPrevForm::LastPageBtnClick(TComponent* /*Sender*/) {
    if (FPrev->PageNumber() == FPrev->PageCount()) return;
    SetBtnEnabled(LastPageBtn, false);
    SetBtnEnabled(NextPageBtn, false);
    FPrev->SetPageNumber(FPrev->PageCount());
    DrawMetaImage();
}

void TqvPrevForm::PageWholeBtnClick(TComponent* /*Sender*/) {
    // A true result means the extras have done the fit, and nothing below runs, not even the zoom
    // type change.
    if (FExtras != nullptr && FExtras->Fit(ztWholePage)) return;
    FPrev->SetZoomType(ztWholePage);
    ShowScrollBars(false);
    SetImageBounds(
        prevform::FitWholePage(ScrollBox1->Width(), ScrollBox1->Height(), FPrev->ViewPaperRatio()));
    FitDone();
}

void TqvPrevForm::PageWidthBtnClick(TComponent* /*Sender*/) {
    if (FExtras != nullptr && FExtras->Fit(ztPageWidth)) return;
    FPrev->SetZoomType(ztPageWidth);
    ShowScrollBars(true);
    ScrollBox1->HorzScrollBar().SetPosition(0);
    ScrollBox1->VertScrollBar().SetPosition(0);
    const double ratio = FPrev->ViewPaperRatio();
    // First pass, with the client width as it is before the taller image is laid out. If that is
    // 800 and a 17 pixel bar then appears, the second pass fits to 783.
    SetImageBounds(prevform::FitPageWidth(ScrollBox1->ClientWidth(), ratio));
    // The taller image may have brought up the vertical scroll bar, which the scroll box
    // lays out once its pending events have run.
    Application().ProcessMessages();
    SetImageBounds(prevform::FitPageWidth(ScrollBox1->ClientWidth(), ratio));
    FitDone();
}

// Common end of both fits. A zoom step that reached its limit may have turned one zoom button off,
// so both come back on.
void TqvPrevForm::FitDone() {
    AdjustShapes();
    Application().ProcessMessages();
    if (FPrev->ImageVisible()) {
        SetBtnEnabled(ZoomUpBtn, true);
        SetBtnEnabled(ZoomDownBtn, true);
    }
}

void TqvPrevForm::ZoomDownBtnClick(TComponent* /*Sender*/) {
    if (FExtras != nullptr && FExtras->ZoomStep(-1)) return;
    // With ztOther, FormResize no longer refits the page and the chosen size survives a window
    // resize. This holds even if no smaller step is found below.
    FPrev->SetZoomType(ztOther);
    ShowScrollBars(true);
    const auto smaller =
        prevform::ZoomOut(LaidOutBounds(), Image1->Width(), FPrev->ViewPaperRatio());
    if (!smaller) {
        SetBtnEnabled(ZoomDownBtn, false);
        SetBtnEnabled(ZoomUpBtn, true);
        return;
    }
    SetImageBounds(*smaller);
    AdjustShapes();
    Application().ProcessMessages();
    SetBtnEnabled(ZoomDownBtn, true);
    SetBtnEnabled(ZoomUpBtn, true);
}

void TqvPrevForm::ZoomUpBtnClick(TComponent* /*Sender*/) {
    if (FExtras != nullptr && FExtras->ZoomStep(1)) return;
    FPrev->SetZoomType(ztOther);
    ShowScrollBars(true);
    // Taken from the control, not the Img fields, so it includes any movement by dragging.
    const QRect shown(Image1->Left(), Image1->Top(), Image1->Width(), Image1->Height());
    const IApplicationServices& app = Application();
    const auto bigger = prevform::ZoomIn(LaidOutBounds(), shown, FPrev->ViewPaperRatio(),
                                         app.ScreenWidth(), app.ScreenHeight());
    if (bigger) {
        SetImageBounds(*bigger);
        AdjustShapes();
        Application().ProcessMessages();
    } else {
        SetBtnEnabled(ZoomUpBtn, false);
    }
    SetBtnEnabled(ZoomDownBtn, true);
}

void TqvPrevForm::FormResize(TComponent* /*Sender*/) {
    if (FPrev == nullptr || !fgView) return;
    if (FPrev->ZoomType() == ztWholePage)
        PageWholeBtnClick(nullptr);
    else if (FPrev->ZoomType() == ztPageWidth)
        PageWidthBtnClick(nullptr);
}

void TqvPrevForm::ScrollBox1MouseWheel(TComponent* /*Sender*/, TShiftState Shift,
                                       int32_t WheelDelta, TPoint MousePos, bool& Handled) {
    // Set before the extras are asked, so the wheel event counts as handled whoever acts on it.
    Handled = true;
    if (FExtras != nullptr && FExtras->Wheel(Shift, WheelDelta, MousePos)) return;
    TControlScrollBar& bar = ScrollBox1->VertScrollBar();
    bar.SetPosition(bar.Position() - prevform::WheelScroll(WheelDelta));
}

void TqvPrevForm::Image1MouseDown(TComponent* /*Sender*/, TMouseButton Button,
                                  TShiftState /*Shift*/, int32_t X, int32_t Y) {
    // Kept for every button: the drag handlers measure movement from this point.
    MouseDownX = X;
    MouseDownY = Y;
    if (Button == mbRight) {
        PopupMenu1->SetAutoHotkeys(maManual);
        if (FPrev != nullptr && StateOf(*FPrev).FNoPrinter) {
            N2->SetEnabled(false);
            N3->SetEnabled(false);
        }
        const TPoint at = Image1->ClientToScreen(TPoint{X, Y});
        PopupMenu1->Popup(at.x, at.y);
        return;
    }
    if (Button == mbLeft && FPrev != nullptr && FPrev->ImageDrag() && FPrev->ImageVisible()) {
        Image1->BeginDrag(true);
        ShowScrollBars(true);
        ScrollBox1->SetAutoScroll(true);
        // Both drag handlers ignore events until this is set.
        ImageDragFlag = true;
    }
}

namespace {

void MoveBy(TControl& Control, int32_t DX, int32_t DY) {
    Control.SetBounds(Control.Left() + DX, Control.Top() + DY, Control.Width(), Control.Height());
}

}  // namespace

// Moves the image and its shapes along with the pointer. Pressed at (50, 40) and now at (60, 45),
// everything shifts by (10, 5). The press point is not updated between events, so this relies on X
// and Y being relative to the image, which has moved too.
void TqvPrevForm::Image1DragOver(TComponent* /*Sender*/, TComponent* Source, int32_t X, int32_t Y,
                                 TDragState /*State*/, bool& Accept) {
    if (!ImageDragFlag) return;
    auto* image = dynamic_cast<TImage*>(Source);
    Accept = image != nullptr;
    if (image == nullptr) return;
    const int32_t dx = X - MouseDownX;
    const int32_t dy = Y - MouseDownY;
    MoveBy(*image, dx, dy);
    MoveBy(*Shape1, dx, dy);
    MoveBy(*Shape2, dx, dy);
    ScrollBox1->Repaint();
}

void TqvPrevForm::Image1DragDrop(TComponent* Sender, TComponent* Source, int32_t X, int32_t Y) {
    if (!ImageDragFlag || Source != Sender) return;
    const int32_t dx = X - MouseDownX;
    const int32_t dy = Y - MouseDownY;
    // Applies what is left since the last drag-over event. Moving the shapes by the same amount
    // keeps their offsets without AdjustShapes, so OnResize does not fire.
    MoveBy(*Image1, dx, dy);
    MoveBy(*Shape1, dx, dy);
    MoveBy(*Shape2, dx, dy);
    Image1->EndDrag(true);
    ImageDragFlag = false;
}

}  // namespace qv
