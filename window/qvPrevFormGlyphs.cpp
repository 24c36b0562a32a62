// Draws the preview window's tool-bar glyphs and menu pictures.
#include "window/qvPrevFormGlyphs_p.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <functional>

namespace qv::prevform {

namespace {

// Paints the pictures in code instead of loading them. For a button, GlyphPainter picks a paint
// function, Draw runs it on a fresh image, and Greyed derives the disabled form; ButtonGlyph sets
// the two side by side. Menu pictures go through Draw as well, but without smoothing, and are then
// reduced to a fixed palette. The shape helpers share one painter, so the pen, brush and transform
// left by one call matter to the next.
const QColor kButtonFace(240, 240, 240);
const QColor kOutline(64, 64, 64);

using Paint = std::function<void(QPainter&)>;

void PrinterBody(QPainter& p, qreal x, qreal y, qreal scale) {
    p.save();
    p.translate(x, y);
    p.scale(scale, scale);
    p.setPen(QPen(kOutline, 1.0));
    // Paper going in at the back and coming out at the front.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 1.5, 11, 7));
    QLinearGradient body(0, 8, 0, 18);
    body.setColorAt(0, QColor(210, 210, 215));
    body.setColorAt(1, QColor(140, 140, 150));
    p.setBrush(body);
    // Painting order makes the depth: the body comes after the rear paper and before the front
    // sheet, which overlaps its lower edge.
    p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 15.5, 13, 6));
    p.setPen(QPen(QColor(120, 120, 120), 1.0));
    p.drawLine(QPointF(7.5, 18), QPointF(16.5, 18));
    p.drawLine(QPointF(7.5, 20), QPointF(14.5, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 200, 60));
    p.drawEllipse(QPointF(18.5, 11), 1.2, 1.2);
    p.restore();
}

void Spanner(QPainter& p) {
    p.save();
    // The tool is described upright around its own origin, then turned 45 degrees anticlockwise
    // and moved, so its head points to the upper left.
    p.translate(17, 16);
    p.rotate(-45);
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(QColor(190, 190, 200));
    QPainterPath head;
    head.addEllipse(QPointF(0, -5), 3.5, 3.5);
    QPainterPath jaw;
    jaw.addRect(QRectF(-1.2, -9.5, 2.4, 4));
    QPainterPath handle;
    handle.addRoundedRect(QRectF(-1.4, -3, 2.8, 10), 1.2, 1.2);
    // The jaw is cut from the path, so the notch shows what lies beneath instead of a painted
    // colour. Joining the handle gives one outline with no seam at the head.
    p.drawPath(head.subtracted(jaw).united(handle));
    p.restore();
}

// A round button in the given colour with a white symbol drawn in a 24 x 24 frame.
void RoundButton(QPainter& p, const QColor& colour, const Paint& symbol) {
    // The gradient's centre lies up and left of the disc's centre at 12, 12, which makes the disc
    // look like a lit ball.
    QRadialGradient ball(QPointF(9, 8), 13);
    ball.setColorAt(0, colour.lighter(170));
    ball.setColorAt(0.6, colour);
    ball.setColorAt(1, colour.darker(150));
    p.setPen(QPen(colour.darker(200), 1.0));
    p.setBrush(ball);
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    // Triangle, Arrow and LetterI set no pen or brush of their own and rely on this white fill
    // without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    symbol(p);
}

void Triangle(QPainter& p, bool pointsLeft, qreal x) {
    const qreal tip = pointsLeft ? x : x + 6;
    const qreal base = pointsLeft ? x + 6 : x;
    p.drawPolygon(QPolygonF{QPointF(tip, 12), QPointF(base, 7), QPointF(base, 17)});
}

void Arrow(QPainter& p, bool pointsLeft) {
    p.save();
    if (pointsLeft) {
        // Mirrors the right-pointing arrow within the 24-unit frame: x becomes 24 - x, so the tip
        // at 18 lands at 6.
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    p.drawRect(QRectF(6, 10.5, 7, 3));
    p.drawPolygon(QPolygonF{QPointF(18, 12), QPointF(12, 6.5), QPointF(12, 17.5)});
    p.restore();
}

void QuestionMark(QPainter& p) {
    QPainterPath hook;
    hook.moveTo(8.5, 9.5);
    // Qt counts angles anticlockwise from the right, so this runs clockwise from the left, over
    // the top and right, to the bottom at 12, 12.5. The stem goes on straight down from there.
    hook.arcTo(QRectF(8.5, 5.5, 7, 7), 180, -270);
    hook.lineTo(12, 14.5);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 18), 1.5, 1.5);
}

void LetterI(QPainter& p) {
    p.drawEllipse(QPointF(12, 7), 1.7, 1.7);
    p.drawRect(QRectF(10.5, 10, 3, 8));
    p.drawRect(QRectF(9, 17, 6, 1.5));
}

void Cross(QPainter& p) {
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

void Magnifier(QPainter& p, bool plus) {
    // The handle is drawn first so that the lens covers its rounded upper end.
    p.setPen(QPen(QColor(90, 60, 30), 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    QRadialGradient lens(QPointF(8, 7), 9);
    lens.setColorAt(0, Qt::white);
    lens.setColorAt(1, QColor(170, 210, 240));
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(lens);
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.setPen(QPen(QColor(20, 40, 120), 2.0));
    p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    if (plus) p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
}

// A sheet with a folded corner and text lines, inside Rect.
void Sheet(QPainter& p, const QRectF& r) {
    const qreal fold = 4;
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(Qt::white);
    // Five points instead of four leave out the top right corner, where the fold is drawn next.
    p.drawPolygon(QPolygonF{r.topLeft(), QPointF(r.right() - fold, r.top()),
                            QPointF(r.right(), r.top() + fold), r.bottomRight(), r.bottomLeft()});
    p.setBrush(QColor(200, 200, 200));
    p.drawPolygon(QPolygonF{QPointF(r.right() - fold, r.top()),
                            QPointF(r.right() - fold, r.top() + fold),
                            QPointF(r.right(), r.top() + fold)});
    p.setPen(QPen(QColor(60, 90, 170), 1.0));
    // The text lines start below the fold and stop short of the lower edge: a sheet from 1.5 to
    // 21.5 gets five, at 7.5, 10, 12.5, 15 and 17.5.
    for (qreal y = r.top() + fold + 2; y < r.bottom() - 1.5; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void WidthArrows(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(200, 30, 30), 1.5));
    // The arrow sits below the sheet, so the sheet must leave room: one ending at 17.5 puts the
    // line at 20 and the arrowheads down to 22.5.
    const qreal y = r.bottom() + 2.5;
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawPolygon(QPolygonF{QPointF(r.left() - 0.5, y), QPointF(r.left() + 3, y - 2.5),
                            QPointF(r.left() + 3, y + 2.5)});
    p.drawPolygon(QPolygonF{QPointF(r.right() + 0.5, y), QPointF(r.right() - 3, y - 2.5),
                            QPointF(r.right() - 3, y + 2.5)});
}

Paint GlyphPainter(TqvPrevBtnOption button) {
    // The painters capture this colour by value, because they run after this function has
    // returned.
    const QColor blue(40, 90, 210);
    switch (button) {
        case boPrintBtn:
            return [](QPainter& p) { PrinterBody(p, 0, 0, 1.0); };
        case boPrinterSetBtn:
            return [](QPainter& p) {
                // Scaled to 0.8, the printer leaves space at the lower right for the spanner,
                // which is drawn over it at full size.
                PrinterBody(p, 0, 0, 0.8);
                Spanner(p);
            };
        case boFirstPageBtn:
            return [blue](QPainter& p) {
                RoundButton(p, blue, [](QPainter& q) {
                    q.drawRect(QRectF(6.5, 7, 2, 10));
                    Triangle(q, true, 9.5);
                });
            };
        case boPriorPageBtn:
            return
                [blue](QPainter& p) { RoundButton(p, blue, [](QPainter& q) { Arrow(q, true); }); };
        case boNextPageBtn:
            return
                [blue](QPainter& p) { RoundButton(p, blue, [](QPainter& q) { Arrow(q, false); }); };
        case boLastPageBtn:
            return [blue](QPainter& p) {
                RoundButton(p, blue, [](QPainter& q) {
                    Triangle(q, false, 8.5);
                    q.drawRect(QRectF(15.5, 7, 2, 10));
                });
            };
        case boZoomDownBtn:
            return [](QPainter& p) { Magnifier(p, false); };
        case boZoomUpBtn:
            return [](QPainter& p) { Magnifier(p, true); };
        case boPageWholeBtn:
            return [](QPainter& p) { Sheet(p, QRectF(5.5, 1.5, 13, 20)); };
        case boPageWidthBtn:
            return [](QPainter& p) {
                const QRectF sheet(1.5, 3.5, 21, 14);
                Sheet(p, sheet);
                WidthArrows(p, sheet);
            };
        case boHelpBtn:
            return [blue](QPainter& p) { RoundButton(p, blue, QuestionMark); };
        case boInfoBtn:
            return [blue](QPainter& p) { RoundButton(p, blue, LetterI); };
        case boCloseBtn:
            return [](QPainter& p) { RoundButton(p, QColor(210, 40, 40), Cross); };
    }
    return {};
}

QImage Draw(int size, const QColor& background, const Paint& paint, bool smooth) {
    // Painting uses premultiplied pixels; the result is converted to plain ARGB so that Greyed
    // reads colours not yet multiplied by alpha.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    paint(p);
    // The painter must be finished before the image is read for the conversion.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The disabled form: grey, lighter and flatter, keeping the transparency.
QImage Greyed(const QImage& normal, bool opaque) {
    // The copy shares its pixels until scanLine detaches it, so the source stays unchanged for the
    // comparison further down.
    QImage grey = normal;
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Squeezes the greys into the upper half of the range: black becomes 128, 64 becomes
            // 160 and white stays 255.
            const int level = 128 + qGray(line[x]) / 2;
            int alpha = qAlpha(line[x]);
            // Full alpha drops from 255 to 191, while transparent pixels stay at 0.
            if (!opaque) alpha = alpha * 3 / 4;
            line[x] = qRgba(level, level, level, alpha);
        }
    }
    // The face grey of 240 would have become 248 above, leaving a lighter square around the
    // disabled picture.
    if (opaque) {
        // keep the button face where the picture had it
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x)
                if (normal.pixel(x, y) == kButtonFace.rgb()) grey.setPixel(x, y, kButtonFace.rgb());
    }
    return grey;
}

}  // namespace

QImage ButtonGlyph(TqvPrevBtnOption Button) {
    // The print glyph alone is drawn on the button face colour; the others have a transparent
    // ground.
    const bool opaque = Button == boPrintBtn;
    const QImage normal = Draw(kGlyphSize, opaque ? kButtonFace : QColor(Qt::transparent),
                               GlyphPainter(Button), true);
    // One image holds both states: normal in the left half, disabled in the right.
    QImage both(2 * kGlyphSize, kGlyphSize, QImage::Format_ARGB32);
    both.fill(Qt::transparent);
    QPainter p(&both);
    // Source mode copies pixels with their alpha instead of blending them with the ground.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, normal);
    p.drawImage(kGlyphSize, 0, Greyed(normal, opaque));
    p.end();
    return both;
}

QImage MenuPictureImage(MenuPicture Picture) {
    // Drawn on the pixel grid in colours of the palette below.
    const Paint paint = [Picture](QPainter& p) {
        // With a one-pixel pen, drawRect covers one pixel more than its width and height: the box
        // at 1, 1 sized 8 x 10 fills columns 1 to 9 and rows 1 to 11.
        const auto box = [&p](int x, int y, int w, int h, const QColor& fill) {
            p.setPen(Qt::black);
            p.setBrush(fill);
            p.drawRect(x, y, w, h);
        };
        const auto lines = [&p](int x1, int x2, int y1, int y2) {
            p.setPen(QColor(0, 0, 128));
            for (int y = y1; y <= y2; y += 2) p.drawLine(x1, y, x2, y);
        };
        const auto monitor = [&](int x, int y, int w, int h) {
            box(x, y, w, h, QColor(0, 0, 128));
            // The inset leaves a navy ring one pixel wide inside the black outline. For the
            // monitor at 1 with width 13, the screen fills columns 3 to 12 between navy at 2 and
            // 13.
            p.fillRect(x + 2, y + 2, w - 3, h - 3, QColor(0, 128, 128));
        };
        switch (Picture) {
            case MenuPicture::PageCopy:
                box(1, 1, 8, 10, Qt::white);
                lines(3, 7, 3, 9);
                // The second sheet is painted later so that it hides the overlapped part of the
                // first.
                box(6, 4, 8, 10, Qt::white);
                lines(8, 12, 6, 12);
                return;
            case MenuPicture::ScreenCopy:
                monitor(1, 1, 13, 9);
                box(4, 12, 7, 2, QColor(192, 192, 192));
                p.fillRect(7, 11, 2, 1, Qt::black);
                return;
            case MenuPicture::HardCopy:
                monitor(0, 0, 10, 7);
                p.fillRect(4, 8, 2, 1, Qt::black);
                box(8, 7, 5, 3, Qt::white);
                box(5, 10, 10, 4, QColor(192, 192, 192));
                p.fillRect(13, 11, 1, 1, QColor(0, 255, 0));
                return;
        }
    };
    // The sixteen colours of the classic palette; fuchsia becomes the transparent entry. No
    // smoothing: blended edges have no place among sixteen colours.
    constexpr int kTransparentIndex = 13;
    // The order matters: fuchsia must stay at kTransparentIndex. A new colour in the pictures
    // above must be in this table too, or the conversion replaces it.
    const std::array<QRgb, 16> palette{
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    // Fuchsia serves as the ground because none of the pictures draws with it, so no drawn pixel
    // turns transparent.
    const QImage drawn = Draw(kMenuPictureSize, QColor(255, 0, 255), paint, false);
    QImage indexed =
        drawn.convertToFormat(QImage::Format_Indexed8, QList<QRgb>(palette.begin(), palette.end()),
                              Qt::ThresholdDither | Qt::AvoidDither);
    // Done after the conversion, so that the ground was matched against an opaque fuchsia entry;
    // changing this one entry then clears the whole ground.
    indexed.setColor(kTransparentIndex, qRgba(255, 0, 255, 0));
    return indexed;
}

}  // namespace qv::prevform
