// The clipboard: a page as EMF and PNG, bitmaps, and the screen copy.
#include "platform/core/Exception.h"
#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/images/Bitmap.h"
#include "platform/graphics/metafiles/Metafile.h"
#include "platform/ui/dialogs/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace qv {
namespace {

// An A4 page with a frame, a filled box and a diagonal, recorded in 0.1 mm.
void RecordPage(TMetafile& metafile) {
    // The page size in pixels follows from the resolution: 210 mm / 25.4 * 300 is about 2480, and
    // 297 mm gives 3508. Physical and printable size are equal, so the reference device has no
    // margins.
    DeviceCaps caps;
    caps.HorzRes = caps.PhysicalWidth = 2480;
    caps.VertRes = caps.PhysicalHeight = 3508;
    caps.LogPixelsX = caps.LogPixelsY = 300;
    auto reference = CreateInformationDC(caps);
    // These sizes are in 0.01 mm, ten times finer than the drawing units below: 21000 is 210 mm.
    metafile.SetMMWidth(21000);
    metafile.SetMMHeight(29700);
    // Declared after the reference DC, so it is destroyed first. The callers use the metafile only
    // after this function has returned and the canvas is gone.
    TMetafileCanvas canvas(metafile, reference.get());
    HDC dc = canvas.Handle();
    // The mapping mode has to come before the extents, because the fixed modes ignore them. With
    // 2100 x 2970 units over 2480 x 3508 pixels, x = 300 lands near pixel 354.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2100, 2970, nullptr);
    SetViewportExtEx(dc, 2480, 3508, nullptr);
    Rectangle(dc, 100, 100, 2000, 2870);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
    const RECT box{300, 300, 900, 700};
    FillRect(dc, &box, blue);
    // The brush was passed to FillRect and never selected into the DC, so it can be deleted at
    // once.
    DeleteObject(blue);
    MoveToEx(dc, 100, 100, nullptr);
    LineTo(dc, 2000, 2870);
}

QImage Played(const TMetafile& metafile, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels. Without the fill, places the metafile doesn't paint
    // would make the comparison with the PNG random.
    image.fill(Qt::white);
    auto dc = CreateImageDC(image);
    const RECT all{0, 0, width, height};
    EXPECT_TRUE(PlayEnhMetaFile(dc.get(), metafile.Handle(), &all));
    return image;
}

TEST(Clipboard, PageGoesOnAsEmfThatPlaysBackTheSameAndAs300DpiPng) {
    TMetafile page;
    RecordPage(page);
    Clipboard::PutMetafile(page);

    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray emf = data->data(QStringLiteral("image/emf"));
    ASSERT_FALSE(emf.isEmpty());
    // The explicit length is needed because the literal contains zero bytes, which would otherwise
    // end the string after the first byte.
    EXPECT_EQ(emf.left(4), QByteArray("\x01\x00\x00\x00", 4));  // EMR_HEADER
    EXPECT_EQ(data->data(QStringLiteral("image/x-emf")), emf);
    TMetafile pasted;
    pasted.LoadFromBytes(emf);
    EXPECT_EQ(pasted.MMWidth(), 21000);
    EXPECT_EQ(pasted.MMHeight(), 29700);
    QImage png;
    ASSERT_TRUE(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(png.size(), QSize(2480, 3508));  // 210 x 297 mm at 300 dpi
    EXPECT_EQ(png.dotsPerMeterX(), 11811);
    // Back in page units this is about (508, 499), within the box's 300..900 by 300..700 and well
    // off the diagonal, which is near y = 695 there. The next point, about (1050, 2794), is inside
    // the frame but clear of both box and diagonal.
    EXPECT_EQ(png.pixel(600, 590), qRgb(0, 0, 200));  // inside the box
    EXPECT_EQ(png.pixel(1240, 3300), qRgb(255, 255, 255));
    // The pasted EMF, played at the page's 300 dpi, is the PNG's picture pixel for pixel.
    EXPECT_EQ(Played(pasted, 2480, 3508), png.convertToFormat(QImage::Format_RGB32));
}

TEST(Clipboard, BitmapRoundTrip) {
    TBitmap bitmap;
    bitmap.SetSize(40, 30);
    QImage image = bitmap.Image();
    image.setPixel(5, 7, qRgb(10, 20, 30));
    // The pixel was set in a separate QImage, so the bitmap gets it only through this call.
    bitmap.SetImage(image);
    Clipboard::PutBitmap(bitmap);
    ASSERT_TRUE(Clipboard::HasBitmap());
    TBitmap read;
    Clipboard::GetBitmap(read);
    EXPECT_EQ(read.Width(), 40);
    EXPECT_EQ(read.Height(), 30);
    EXPECT_EQ(read.Image().pixel(5, 7), qRgb(10, 20, 30));
}

TEST(Clipboard, ReadingABitmapFromAClipboardWithoutOneRaisesInvalidGraphic) {
    // Setting text replaces whatever an earlier test left on the clipboard, so no bitmap can
    // remain.
    QApplication::clipboard()->setText(QStringLiteral("only text"));
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    EXPECT_FALSE(Clipboard::HasBitmap());
    EXPECT_THROW(Clipboard::GetBitmap(bitmap), EInvalidGraphic);
    EXPECT_EQ(bitmap.Width(), 3);  // unchanged
}

TEST(Clipboard, ScreenCopyGrabsTheActiveWindow) {
    QWidget window;
    window.resize(200, 120);
    window.setStyleSheet(QStringLiteral("background: rgb(0, 128, 0)"));
    window.show();
    QApplication::setActiveWindow(&window);
    // The copy depends on an active window, and activation arrives through the event loop, so the
    // test waits for it first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(Clipboard::CopyActiveWindow());
    TBitmap grabbed;
    Clipboard::GetBitmap(grabbed);
    const qreal ratio = window.devicePixelRatioF();
    // The grab is measured in device pixels: at a ratio of 1.5 the 200 x 120 window gives 300 x
    // 180.
    EXPECT_EQ(grabbed.Width(), qRound(200 * ratio));
    EXPECT_EQ(grabbed.Height(), qRound(120 * ratio));
    EXPECT_EQ(grabbed.Image().pixel(100, 60), qRgb(0, 128, 0));
}

TEST(Clipboard, ScreenCopyWithoutAnActiveWindowLeavesTheClipboard) {
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    // Relies on windows of earlier tests being gone; an active one would be copied and replace the
    // text.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_FALSE(Clipboard::CopyActiveWindow());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

}  // namespace
}  // namespace qv
