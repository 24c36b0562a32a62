// Records one A4 page of Japanese composition (a vertical address with upright house numbers,
// ruby over and beside names, one paragraph flowed by the kinsoku tables, by Strict and by
// Strict with hanging punctuation) and
// writes it, as the preview shows it, to <folder>/composition.png at 200 dpi.

#include "engine/qvPrev.h"
#include "platform/printing/PrintingSystem.h"
#include "platform/printing/SamplePrinters_p.h"
#include "tests/support/DescribedPrinters.h"
#include "tests/support/PageImage.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

void FlowParagraph(qv::TqvPrev& prev, qv::TLineBreakStrictness level, bool hanging, int32_t top) {
    prev.SetLineBreakStrictness(level);
    prev.SetHangingPunctuation(hanging);
    prev.Canvas()->Rectangle(200, top, 1000, top + 300);
    qv::TStringList list;
    list.Add(
        QStringLiteral("ショッピングセンターのキャッシュレス決済サービス「ペイ」へ"
                       "ようこそ！　人々は……ゆっくりと前へ進むよ、お気軽に。"));
    prev.StringListOut(list, {qv::foJustify}, 200, 1000, top, top + 300, 60, 2);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    qv::test::UseDescribedPrinters({qv::SamplePrinters::LaserA4()});
    qv::TqvPrev prev(nullptr);
    prev.BeginDoc();
    prev.FontName(QStringLiteral("IPAMincho"));
    prev.FontHeight(-60);
    prev.Canvas()->Brush().SetStyle(qv::bsClear);

    prev.SetTateChuYoko(true);
    prev.TextRectJustTate(1500, 1600, 200, 1100, QStringLiteral("東京都千代田区1丁目12番地"));
    prev.TextRectJustTate(1350, 1450, 200, 900, QStringLiteral("2027年3月"));
    prev.TextRuby(1250, 200, {{"山田", {"やまだ"}}, {"太郎", {"た", "ろう"}}, {"様", {}}}, true);

    prev.TextRuby(200, 300, {{"東京", {"とう", "きょう"}}, {"へ", {}}, {"行", {"い"}}, {"く", {}}});
    prev.TextRuby(
        200, 450,
        {{"紫陽花", {"あじさい"}}, {"の", {}}, {"咲", {"さ"}}, {"く", {}}, {"頃", {"ころ"}}});
    prev.SetRubySizePercent(50);
    FlowParagraph(prev, qv::lbKinsokuTables, false, 700);
    FlowParagraph(prev, qv::lbStrict, false, 1100);
    FlowParagraph(prev, qv::lbStrict, true, 1500);
    prev.EndDoc();

    const QImage image = qv::test::PageImage(prev, 1, 200, Qt::white);
    if (image.isNull()) return 1;
    const QString path = QStringLiteral("%1/composition.png").arg(folder);
    if (!image.copy(0, 0, image.width(), image.height() * 7 / 10).save(path)) return 1;
    std::printf("%s\n", qPrintable(path));
    return 0;
}
