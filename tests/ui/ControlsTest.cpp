// Controls: alignment and anchors, z-order, the control under a point, scroll range and wheel,
// mouse coordinates, dragging, status panels, glyph halves and the update lock.

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace qv {
namespace {

// The four numbers go into one vector, so a single EXPECT_EQ checks a whole placement and a
// failure prints every value.
std::vector<int> Bounds(const TControl& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

// Owner and parent can differ here: a parent without an owner becomes the owner itself, otherwise
// its owner is passed on. A panel inside a panel on the form is therefore owned by the form too.
// Bounds are set after the parent, so they are read in that parent's client coordinates.
template <class T>
T& Add(TWinControl& parent, int l, int t, int w, int h) {
    auto* c = new T(parent.Owner() ? parent.Owner() : &parent);
    c->SetParent(&parent);
    c->SetBounds(l, t, w, h);
    return *c;
}

struct ShownForm : ::testing::Test {
    TForm form{nullptr};
    void SetUp() override {
        form.SetBounds(10, 10, 400, 300);
        // The expected coordinates below rest on a client area of exactly 400 x 300, whatever
        // frame the window has.
        form.SetClientSize(400, 300);
        form.Show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    }
};

using Controls = ShownForm;

TEST_F(Controls, AlignFillsEdgesInOrderAndAnchorsFollowTheParent) {
    auto& top = Add<TPanel>(form, 0, 0, 50, 30);
    auto& bottom = Add<TPanel>(form, 0, 0, 50, 20);
    auto& left = Add<TPanel>(form, 0, 0, 40, 10);
    auto& client = Add<TPanel>(form, 0, 0, 10, 10);
    auto& anchored = Add<TPanel>(form, 300, 200, 50, 40);
    top.SetAlign(alTop);
    bottom.SetAlign(alBottom);
    left.SetAlign(alLeft);
    client.SetAlign(alClient);
    // With only the right and bottom anchored, the panel keeps its size and its gaps of 50 and 60
    // to those edges. When the client area grows by 100 x 50, it moves from 300,200 to 400,250.
    anchored.SetAnchors(TAnchors{akRight, akBottom});
    EXPECT_EQ(Bounds(top), (std::vector<int>{0, 0, 400, 30}));
    EXPECT_EQ(Bounds(bottom), (std::vector<int>{0, 280, 400, 20}));
    // Top and bottom span the full width and the left panel gets the height between them: 300 - 30
    // - 20 = 250. The client panel then has 400 - 40 = 360 in width.
    EXPECT_EQ(Bounds(left), (std::vector<int>{0, 30, 40, 250}));
    EXPECT_EQ(Bounds(client), (std::vector<int>{40, 30, 360, 250}));
    form.SetClientSize(500, 350);
    EXPECT_EQ(Bounds(client), (std::vector<int>{40, 30, 460, 300}));
    EXPECT_EQ(Bounds(anchored), (std::vector<int>{400, 250, 50, 40}));
    // A hidden aligned control gives its room back.
    top.Hide();
    // 350 - 20 = 330: only the bottom panel still takes height from the left one.
    EXPECT_EQ(Bounds(left), (std::vector<int>{0, 0, 40, 330}));
}

TEST_F(Controls, PanelChildrenAlignInsideBorderAndBevels) {
    auto& panel = Add<TPanel>(form, 0, 0, 200, 100);
    panel.SetBorderWidth(4);
    panel.SetBorderStyle(bsSingle);
    panel.SetBevelInner(bvRaised);
    panel.SetBevelOuter(bvRaised);
    panel.SetBevelWidth(2);
    auto& inner = Add<TPanel>(panel, 0, 0, 10, 10);
    inner.SetAlign(alClient);
    // Each side loses 4 for the border width, 1 for the single border and 2 for each of the two
    // bevels, 9 in all, so 200 - 18 = 182 and 100 - 18 = 82. Without the inner bevel the inset is
    // 7.
    EXPECT_EQ(Bounds(inner), (std::vector<int>{9, 9, 182, 82}));
    panel.SetBevelInner(bvNone);
    EXPECT_EQ(Bounds(inner), (std::vector<int>{7, 7, 186, 86}));
}

TEST_F(Controls, ZOrderDecidesWhatIsUnderThePoint) {
    auto& a = Add<TPanel>(form, 0, 0, 100, 100);
    auto& b = Add<TPanel>(form, 50, 50, 100, 100);
    auto& shape = Add<TShape>(form, 0, 0, 200, 200);  // on top, but ignores the mouse
    a.SetName("A");
    b.SetName("B");
    // FindControl takes screen coordinates, so the points are written in the form's client
    // coordinates and converted here.
    const auto at = [&](int x, int y) { return FindControl(form.ClientToScreen({x, y})); };
    QApplication::processEvents();
    // The point 75,75 lies in both panels (a covers 0 to 99, b covers 50 to 149), so only the
    // stacking order can decide between them.
    EXPECT_EQ(at(75, 75), &b);
    EXPECT_EQ(at(10, 10), &a);
    EXPECT_EQ(at(300, 250), &form);
    a.BringToFront();
    // The highest index is the front. The order is now b, shape, a; after SendToBack it is a, b,
    // shape.
    EXPECT_EQ(form.Controls(2), &a);
    EXPECT_EQ(at(75, 75), &a);
    a.SendToBack();
    EXPECT_EQ(form.Controls(0), &a);
    EXPECT_EQ(at(75, 75), &b);
    EXPECT_EQ(form.ControlAtPos({75, 75}), &shape);  // the tree walk sees every control
    EXPECT_EQ(FindVCLWindow(form.ClientToScreen({75, 75})), &b);
}

TEST_F(Controls, ScrollRangeFollowsChildrenPlusMarginAndWheelGoesToHandlers) {
    auto& box = Add<TScrollBox>(form, 0, 0, 200, 150);
    box.SetBorderStyle(bsNone);
    box.HorzScrollBar().SetMargin(10);
    box.VertScrollBar().SetMargin(10);
    auto& image = Add<TImage>(box, 15, 15, 100, 400);
    QApplication::processEvents();
    EXPECT_TRUE(box.VertScrollBar().IsScrollBarVisible());
    EXPECT_FALSE(box.HorzScrollBar().IsScrollBarVisible());
    // The same sum across gives 15 + 100 + 10 = 125, which fits into 200, so no horizontal bar is
    // needed.
    EXPECT_EQ(box.ClientWidget()->height(), 425);  // 15 + 400 + 10
    box.VertScrollBar().SetPosition(30);
    // 15 - 30 = -15: Top is measured from the visible corner, not from the start of the scrolled
    // content.
    EXPECT_EQ(image.Top(), -15);  // children move with the view
    image.SetTop(15);
    EXPECT_EQ(box.VertScrollBar().Position(), 30);

    std::vector<int> deltas;
    box.OnMouseWheel = [&](TComponent*, TShiftState, int32_t delta, TPoint, bool& handled) {
        deltas.push_back(delta);
        // A delta of -120 gives -120 / 5 = -24, and subtracting it moves the position from 30 to
        // 54. The exact 54 expected below leaves no room for further scrolling on top of the
        // handler's own.
        box.VertScrollBar().SetPosition(box.VertScrollBar().Position() - delta / 5);
        handled = true;
    };
    const QPoint local(20, 20);
    // Local and global position must describe the same point, hence mapToGlobal. The angle of -120
    // is one usual wheel notch towards the user.
    QWheelEvent wheel(QPointF(local), QPointF(image.Widget()->mapToGlobal(local)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(image.Widget(), &wheel);  // bubbles from the image to the box
    EXPECT_EQ(deltas, std::vector<int>{-120});
    EXPECT_EQ(box.VertScrollBar().Position(), 54);
    // Hiding the bar also returns the view to the start, so the content is not left scrolled away
    // with no bar to bring it back.
    box.VertScrollBar().SetVisible(false);
    EXPECT_EQ(box.VertScrollBar().Position(), 0);
}

TEST_F(Controls, MouseCoordinatesAreClientCoordinates) {
    auto& box = Add<TScrollBox>(form, 20, 20, 200, 150);
    auto& image = Add<TImage>(box, 5, 5, 100, 400);
    QApplication::processEvents();
    box.VertScrollBar().SetPosition(50);
    std::vector<std::tuple<int, int, int, uint32_t>> downs;
    const auto record = [&](TComponent*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
        downs.emplace_back(int(b), x, y, s.Bits());
    };
    image.OnMouseDown = record;
    box.OnMouseDown = record;
    QTest::mousePress(image.Widget(), Qt::LeftButton, Qt::ControlModifier, QPoint(7, 9));
    QTest::mouseRelease(image.Widget(), Qt::LeftButton, Qt::ControlModifier, QPoint(7, 9));
    // x = 150 is to the right of the image, which ends at 105, so the press belongs to the box.
    // The expected y stays 60 although the view is scrolled by 50: the scroll position is not
    // added.
    QTest::mousePress(box.ClientOriginWidget(), Qt::RightButton, {}, QPoint(150, 60));
    // Released: a button left down would be pressed still in the next test of this process.
    QTest::mouseRelease(box.ClientOriginWidget(), Qt::RightButton, {}, QPoint(150, 60));
    ASSERT_EQ(downs.size(), 2u);  // the box did not see the image's press
    // The shift state holds the pressed button as well as the modifier keys.
    EXPECT_EQ(downs[0], std::make_tuple(int(mbLeft), 7, 9, TShiftState{ssCtrl, ssLeft}.Bits()));
    EXPECT_EQ(downs[1], std::make_tuple(int(mbRight), 150, 60, TShiftState{ssRight}.Bits()));
}

TEST_F(Controls, DragBeginsAtOnceOverAcceptingTargetsAndDrops) {
    auto& source = Add<TImage>(form, 10, 10, 100, 100);
    auto& other = Add<TPanel>(form, 200, 10, 100, 100);
    QApplication::processEvents();
    QStringList log;
    source.OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int32_t, int32_t) {
        // True starts the drag at once, which is why Dragging() holds right after the press,
        // before the mouse has moved.
        source.BeginDrag(true);
    };
    source.OnDragOver = [&](TComponent* s, TComponent* src, int32_t x, int32_t y, TDragState st,
                            bool& accept) {
        log << QStringLiteral("over %1 %2,%3 %4").arg(s == &source).arg(x).arg(y).arg(int(st));
        // The image accepts only a drag that started on itself.
        accept = src == &source;
    };
    source.OnDragDrop = [&](TComponent*, TComponent*, int32_t x, int32_t y) {
        log << QStringLiteral("drop %1,%2").arg(x).arg(y);
        source.EndDrag(true);  // as the preview does: harmless while the drop is delivered
    };
    source.OnEndDrag = [&](TComponent*, TComponent* target, int32_t x, int32_t y) {
        log << QStringLiteral("end %1 %2,%3").arg(target == &source).arg(x).arg(y);
    };
    QWidget* w = source.Widget();
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(source.Dragging());
    QTest::mouseMove(w, QPoint(20, 30));
    // Moves go to the source's widget throughout, so x = 250 is relative to the image. On the form
    // that is 260,40, inside the panel.
    QTest::mouseMove(w, QPoint(250, 30));  // over the panel: no handler, not accepted
    QTest::mouseMove(w, QPoint(40, 50));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(40, 50));
    EXPECT_FALSE(source.Dragging());
    // The last number is the drag state: 0 on entering, 2 on moving, 1 on leaving. The leave is
    // reported in the image's own coordinates, and coming back starts with a new enter. The drop
    // comes before the end, which names the image as target.
    EXPECT_EQ(log, (QStringList{"over 1 5,5 0", "over 1 20,30 2", "over 1 250,30 1",
                                "over 1 40,50 0", "over 1 40,50 2", "drop 40,50", "end 1 40,50"}));
    (void)other;
}

TEST_F(Controls, StatusPanelsTakeTheirWidthsAndTheLastTheRest) {
    auto& bar = Add<TStatusBar>(form, 0, 0, 0, 26);
    bar.Panels().Add().SetWidth(300);
    bar.Panels().Add().SetWidth(50);
    bar.Panels()[0].SetText(" Page  1/3  A4");
    EXPECT_EQ(Bounds(bar), (std::vector<int>{0, 274, 400, 26}));
    EXPECT_EQ(bar.PanelRect(0), QRect(0, 0, 300, 26));
    // The second panel's own width is 50, but as the last one it gets what remains: 400 - 300 =
    // 100.
    EXPECT_EQ(bar.PanelRect(1), QRect(300, 0, 100, 26));
    bar.SetSizeGrip(false);
    EXPECT_FALSE(bar.Widget()->findChild<QWidget*>()->isVisible());
}

TEST_F(Controls, GlyphRightHalfIsTheDisabledLook) {
    auto& button = Add<TSpeedButton>(form, 0, 0, 52, 50);
    QImage glyph(48, 24, QImage::Format_ARGB32);
    glyph.fill(Qt::red);
    // The temporary painter is destroyed at the end of the statement, so painting is finished
    // before the image is handed to the button.
    QPainter(&glyph).fillRect(24, 0, 24, 24, Qt::gray);
    button.SetGlyph(glyph);
    button.SetNumGlyphs(2);
    int clicks = 0;
    button.OnClick = [&](TComponent*) { ++clicks; };
    EXPECT_EQ(button.CurrentGlyph().size(), QSize(24, 24));
    EXPECT_EQ(button.CurrentGlyph().pixelColor(0, 0), QColor(Qt::red));
    QTest::mouseClick(button.Widget(), Qt::LeftButton, {}, QPoint(20, 20));
    button.SetEnabled(false);
    EXPECT_EQ(button.CurrentGlyph().pixelColor(0, 0), QColor(Qt::gray));
    QTest::mouseClick(button.Widget(), Qt::LeftButton, {}, QPoint(20, 20));
    // Only the click made while the button was enabled counts.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.Widget()->focusPolicy(), Qt::NoFocus);
}

class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};

TEST_F(Controls, UpdateLockHoldsRepaintsUntilReleased) {
    auto& panel = Add<TPanel>(form, 0, 0, 100, 100);
    PaintCounter counter;
    panel.Widget()->installEventFilter(&counter);
    QApplication::processEvents();
    // Paints caused by building and showing the panel are processed first and then forgotten, so
    // the count covers only the locked time.
    counter.paints = 0;
    // The lock names the form while the changes are made to a child panel, so it has to cover the
    // controls inside as well, even against an explicit Repaint.
    LockWindowUpdate(&form);
    panel.SetCaption("one");
    panel.SetColor(clRed);
    panel.Repaint();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    LockWindowUpdate(nullptr);
    QApplication::processEvents();
    // Several changes may be merged into one paint, so only a lower bound is checked.
    EXPECT_GE(counter.paints, 1);  // repainted once the lock is gone, with what changed meanwhile
    EXPECT_EQ(form.Widget()->grab().toImage().pixelColor(50, 70), QColor(255, 0, 0));
}

}  // namespace
}  // namespace qv
