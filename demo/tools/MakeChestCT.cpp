// Draws the third sample's picture: a grey-scale bitmap that looks like an axial chest CT slice
// (body outline, fat and muscle, ribs, lungs with vessels, heart, aorta, spine, table).
//
//   qv_make_chestct OUTPUT.bmp

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace {

constexpr int kSize = 512;

// A fixed pseudo-random sequence, so that every build writes the same file.
class Noise {
  public:
    double Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53);
    }

  private:
    uint64_t state_ = 20261221;
};

QColor Grey(int level) { return QColor(level, level, level); }

void Ellipse(QPainter& p, QPointF centre, double rx, double ry, int level, double angle = 0) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.setBrush(Grey(level));
    p.drawEllipse(QPointF(0, 0), rx, ry);
    p.restore();
}

// One lung: a rounded shape hollowed on its inner side by the mediastinum.
QPainterPath Lung(double cx, double side) {
    QPainterPath lung;
    lung.addEllipse(QPointF(cx, 252), 76, 112);
    QPainterPath mediastinum;
    mediastinum.addEllipse(QPointF(cx - side * 88, 235), 40, 95);
    return lung.subtracted(mediastinum);
}

void DrawSlice(QImage& image, Noise& noise) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), Qt::black);
    p.setPen(Qt::NoPen);

    // The patient table under the back.
    p.setPen(QPen(Grey(85), 7));
    p.drawArc(QRectF(40, 300, 432, 170), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);

    // Skin and subcutaneous fat, then the muscle wall.
    Ellipse(p, {256, 262}, 222, 166, 150);
    Ellipse(p, {256, 262}, 217, 161, 72);
    Ellipse(p, {256, 264}, 200, 146, 112);
    Ellipse(p, {256, 266}, 186, 133, 96);

    // Shoulder blades behind the ribs.
    Ellipse(p, {118, 352}, 42, 11, 205, -35);
    Ellipse(p, {394, 352}, 42, 11, 205, 35);

    // Lungs, nearly black, with vessels and a few airways.
    p.setBrush(Grey(18));
    const QPainterPath left = Lung(160, -1);
    const QPainterPath right = Lung(352, 1);
    p.drawPath(left);
    p.drawPath(right);
    for (const QPainterPath* lung : {&left, &right}) {
        const QRectF box = lung->boundingRect();
        for (int i = 0; i < 140; ++i) {
            const QPointF at(box.left() + noise.Next() * box.width(),
                             box.top() + noise.Next() * box.height());
            if (!lung->contains(at)) continue;
            const double r = 0.8 + noise.Next() * 2.6;
            if (i % 17 == 0) {
                p.setBrush(Grey(70));
                p.drawEllipse(at, r + 2.5, r + 2.5);
                p.setBrush(Grey(8));
                p.drawEllipse(at, r + 1, r + 1);
            } else {
                Ellipse(p, at, r, r * (0.6 + noise.Next() * 0.8),
                        55 + static_cast<int>(noise.Next() * 50), noise.Next() * 180);
            }
        }
    }

    // Ribs around the chest wall, apart from the sternum and the spine.
    for (int i = 0; i < 22; ++i) {
        const double t = (i + 0.5) * 2 * std::numbers::pi / 22;
        if (std::abs(std::sin(t)) > 0.93) continue;
        const QPointF at(256 + 182 * std::cos(t), 266 + 130 * std::sin(t));
        Ellipse(p, at, 9, 5, 225, t * 180 / std::numbers::pi + 90);
    }
    Ellipse(p, {256, 128}, 20, 9, 215);

    // Trachea bifurcation, heart with its chambers, the aorta going down beside the spine.
    Ellipse(p, {256, 196}, 13, 10, 10);
    Ellipse(p, {286, 222}, 72, 58, 128, -20);
    Ellipse(p, {300, 228}, 30, 24, 140, -20);
    Ellipse(p, {262, 210}, 24, 20, 118);
    Ellipse(p, {236, 178}, 19, 17, 135);
    Ellipse(p, {292, 318}, 21, 20, 136);
    Ellipse(p, {232, 316}, 9, 8, 120);

    // The vertebra: body, spinal canal, arch and spinous process.
    Ellipse(p, {256, 350}, 34, 29, 228);
    Ellipse(p, {256, 351}, 25, 21, 178);
    p.setBrush(Grey(220));
    p.drawRoundedRect(QRectF(249, 372, 14, 44), 5, 5);
    Ellipse(p, {226, 386}, 15, 7, 215, 35);
    Ellipse(p, {286, 386}, 15, 7, 215, -35);
    Ellipse(p, {256, 388}, 11, 10, 62);
    // Back muscles either side of the spine.
    Ellipse(p, {212, 400}, 26, 16, 116, 10);
    Ellipse(p, {300, 400}, 26, 16, 116, -10);
}

// Scanner noise and a slight softening, then eight-bit grey levels with a grey palette.
QImage ToGreyBitmap(const QImage& drawn, Noise& noise) {
    QImage grey(kSize, kSize, QImage::Format_Indexed8);
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i) palette.append(qRgb(i, i, i));
    grey.setColorTable(palette);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += qGray(drawn.pixel(std::clamp(x + dx, 0, kSize - 1),
                                             std::clamp(y + dy, 0, kSize - 1)));
            const int level = sum / 9;
            const int jitter = level > 12 ? static_cast<int>((noise.Next() - 0.5) * 14) : 0;
            grey.setPixel(x, y, static_cast<uint>(std::clamp(level + jitter, 0, 255)));
        }
    }
    return grey;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_make_chestct OUTPUT.bmp\n");
        return 2;
    }
    Noise noise;
    QImage drawn(kSize, kSize, QImage::Format_RGB32);
    DrawSlice(drawn, noise);
    if (!ToGreyBitmap(drawn, noise).save(QString::fromLocal8Bit(argv[1]), "BMP")) {
        std::fprintf(stderr, "qv_make_chestct: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
