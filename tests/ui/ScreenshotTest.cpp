// A window with every control, shown on a real X server (Xvfb), resized and photographed into
// the build folder.

#include "platform/graphics/metafiles/Metafile.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Assembles one form from nested controls, lets alignment lay it out, then checks two pixels of a
// real screen grab. Add creates a control owned by the form but parented to a chosen container, so
// ownership and nesting are separate. The left panel and the scroll box are given zero extents
// that their alignment fills in. The form is resized after it is shown, so the layout has to
// follow on a live window, and the picture is saved before its pixels are compared, so a wrong
// colour still leaves an image to look at.
template <class T>
T& Add(TForm& form, TWinControl& parent, int l, int t, int w, int h) {
    auto* c = new T(&form);
    c->SetParent(&parent);
    c->SetBounds(l, t, w, h);
    return *c;
}

TEST(Screenshot, EveryControlOnARealWindow) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    TForm form(nullptr);
    form.SetCaption("qvpreview controls");
    form.SetBounds(40, 40, 600, 400);
    auto& menu = *new TMainMenu(&form);
    for (const char* caption : {"File", "View"}) {
        auto* item = new TMenuItem(&form);
        item->SetCaption(caption);
        menu.Items().Add(item);
    }
    form.SetMenu(&menu);

    auto& bar = Add<TCoolBar>(form, form, 0, 0, 0, 54);
    // Two 24 x 24 cells side by side, matching SetNumGlyphs(2) below: a blue disc on the left, a
    // grey one on the right.
    QImage glyph(48, 24, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is handed to the buttons.
        QPainter p(&glyph);
        p.setBrush(QColor(40, 90, 200));
        p.drawEllipse(2, 2, 20, 20);
        p.setBrush(Qt::gray);
        p.drawEllipse(26, 2, 20, 20);
    }
    for (int i = 0; i < 3; ++i) {
        auto& b = Add<TSpeedButton>(form, bar, 5 + i * 53, 0, 52, 50);
        b.SetCaption(QStringList{"印刷", "前頁", "閉じる"}[i]);
        b.SetGlyph(glyph);
        b.SetNumGlyphs(2);
        b.SetLayout(blGlyphTop);
        b.SetSpacing(2);
        b.SetEnabled(i != 1);
    }
    auto& status = Add<TStatusBar>(form, form, 0, 0, 0, 26);
    status.Panels().Add().SetWidth(300);
    status.Panels().Add().SetWidth(50);
    status.Panels()[0].SetText(" Page  1/3  A4");
    auto& left = Add<TPanel>(form, form, 0, 0, 120, 0);
    left.SetAlign(alLeft);
    left.SetBevelInner(bvRaised);
    left.SetBevelOuter(bvLowered);
    // The bytes from high to low are blue 204, green 230 and red 230, the colour checked at the
    // end.
    left.SetColor(13428454);
    auto& push = Add<TButton>(form, left, 10, 10, 100, 28);
    push.SetCaption("終　了");
    auto& box = Add<TScrollBox>(form, form, 0, 0, 0, 0);
    box.SetAlign(alClient);
    box.SetColor(clGray);
    box.VertScrollBar().SetMargin(10);
    // Created before the page and set 2 pixels further right and down, so only a strip along the
    // right and bottom edges shows.
    auto& shadow = Add<TShape>(form, box, 17, 17, 200, 283);
    shadow.Brush().SetColor(7631988);
    shadow.Pen().SetStyle(psClear);
    auto& image = Add<TImage>(form, box, 15, 15, 200, 283);
    image.SetStretch(true);
    TMetafile page;
    page.SetMMWidth(21000);
    page.SetMMHeight(29700);
    {
        TMetafileCanvas canvas(page, nullptr);
        canvas.Brush().SetColor(clWhite);
        canvas.FillRect(Rect(0, 0, 794, 1123));
        canvas.Brush().SetColor(clRed);
        canvas.FillRect(Rect(100, 100, 694, 300));
        canvas.Font().SetName("ＭＳ Ｐゴシック");
        canvas.Font().SetHeight(-60);
        canvas.TextOut(100, 400, "印刷プレビュー");
    }
    image.SetGraphic(&page);
    // One pixel larger than the page on each side; the clear brush keeps the page visible inside
    // the outline.
    auto& frame = Add<TShape>(form, box, 14, 14, 202, 285);
    frame.Brush().SetStyle(bsClear);
    frame.Pen().SetWidth(0);

    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    form.SetBounds(40, 40, 720, 520);
    QTest::qWait(200);
    EXPECT_EQ(box.Width(), form.ClientWidth() - 120);

    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage shot = screen->grabWindow(form.Widget()->winId()).toImage();
    const QString path = qEnvironmentVariable("QV_SCREENSHOT_DIR") + "/ui-controls.png";
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    ASSERT_EQ(shot.size(), form.Widget()->size());
    // The page's red band, seen through the scroll box (client origin below the menu bar).
    const TPoint red = box.ClientToScreen({15 + 100, 15 + 50});
    // The point (100, 50) of the 200 x 283 image is about (397, 198) on the 794 x 1123 page, well
    // inside the red rectangle.
    const QPoint inShot = form.Widget()->mapFromGlobal(QPoint(red.x, red.y));
    EXPECT_EQ(shot.pixelColor(inShot), QColor(255, 0, 0)) << inShot.x() << "," << inShot.y();
    // The left panel's own colour (230, 230, 204), inside its bevels.
    const QPoint panel = form.Widget()->mapFromGlobal(left.Widget()->mapToGlobal(QPoint(60, 200)));
    EXPECT_EQ(shot.pixelColor(panel), QColor(230, 230, 204));
}

}  // namespace
}  // namespace qv
