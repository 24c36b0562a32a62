// The four example reports drawn by qvreports.

#include "demo/SampleReports.h"

#include "platform/core/Strings.h"
#include "platform/graphics/images/Bitmap.h"

#include <QImage>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPolygonF>

#include <initializer_list>

namespace demo {

using qv::TCustomqvPrev;

namespace {

// Draws four example reports, each on the current page of an engine that the caller has already
// opened with BeginDoc; starting the next page is also left to the caller. Positions are tenths of
// a millimetre from the paper's top left corner. Text and tables are stacked with a running Y,
// either the one Flow returns or the invoice's top. Font, pen and brush settings stay on the
// engine between reports, so the order of the calls can affect how a page looks.
const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// Flows paragraphs from the top of a column; returns the Y just below the last row.
int32_t Flow(TCustomqvPrev& prev, std::initializer_list<QString> paragraphs,
             qv::TFormatOptions options, int32_t left, int32_t right, int32_t top) {
    qv::TStringList text;
    for (const QString& paragraph : paragraphs) text.Add(paragraph);
    // Rows stop at Y 2800 and the list keeps what did not fit. The list is local, so such a rest
    // is lost on return and callers must pass text that fits.
    return prev.StringListOut(text, options, left, right, top, 2800, 60, 2);
}

// The Japanese locale groups the digits by thousands: 45000 becomes ¥45,000.
QString Yen(int value) { return QStringLiteral("¥") + QLocale(QLocale::Japanese).toString(value); }

// A landscape at dusk, drawn by the program itself so that the example needs no files.
QImage Landscape() {
    // The 3:2 shape matters to DrawPictures, whose undistorted boxes have the same ratio.
    QImage image(480, 320, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is returned, so painting is finished
        // by then.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient ends at Y 220; below that its last colour simply continues.
        QLinearGradient sky(0, 0, 0, 220);
        sky.setColorAt(0, QColor(32, 48, 128));
        sky.setColorAt(1, QColor(250, 170, 90));
        p.fillRect(image.rect(), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 236, 150));
        // The sun spans Y 128 to 212. The hills are painted after it, and their slope passes X 330
        // at about Y 171, so they hide roughly its lower half.
        p.drawEllipse(QPointF(330, 170), 42, 42);
        p.setBrush(QColor(60, 70, 90));
        p.drawPolygon(QPolygonF(
            {{0, 320}, {0, 210}, {110, 120}, {200, 200}, {290, 150}, {480, 250}, {480, 320}}));
        p.setBrush(QColor(30, 90, 60));
        p.drawRect(0, 260, 480, 60);
    }
    return image;
}

}  // namespace

void DrawBusinessLetter(TCustomqvPrev& prev) {
    // The postal-code boxes stand at the top right; the address runs down below them.
    prev.FontName(kMincho);
    prev.FontSize(14);
    prev.ZipOut(QStringLiteral("100-0005"), 0, 0, true, 0);
    prev.FontSize(12);
    // Vertical writing reads from right to left, so each later line has smaller X values: 1880 to
    // 1960, then 1780 to 1860, then 1590 to 1710. The letter's right edge at 1450 stays clear of
    // them.
    prev.TextRectJustTate(1880, 1960, 320, 1300,
                          QStringLiteral("東京都千代田区丸の内一丁目九番二号"));
    prev.TextRectJustTate(1780, 1860, 480, 1300, QStringLiteral("見本ビル十二階"));
    prev.FontSize(20);
    prev.TextRectJustTate(1590, 1710, 420, 1500, QStringLiteral("株式会社見本商事　御中"));

    // The letter itself, left of the address.
    prev.FontSize(10.5);
    prev.TextOutRT(1450, 320, QStringLiteral("二〇二六年十二月二十一日"));
    prev.FontName(kGothic);
    prev.FontSize(16);
    // 800 is the middle of the letter's column, which runs from 150 to 1450.
    prev.TextOutCT(800, 480, QStringLiteral("新しい帳票サービスのご案内"));
    prev.FontName(kMincho);
    prev.FontSize(10.5);
    const int32_t y = Flow(
        prev,
        {QStringLiteral("拝啓　師走の候、貴社ますますご清栄のこととお慶び申し上げます。平素は格別の"
                        "お引き立てを賜り、厚く御礼申し上げます。"),
         QStringLiteral("　さて、弊社ではこのたび、帳票の印刷プレビューを手軽に組み込める部品を"
                        "ご用意いたしました。縦書きの宛名、郵便番号枠、禁則処理つきの文章など、"
                        "日本語の書類に欠かせない表現をそのままお使いいただけます。"),
         QStringLiteral("　つきましては、見本一式を同封いたしますので、ご高覧くださいますよう"
                        "お願い申し上げます。")},
        {qv::foJustify}, 150, 1450, 640);
    // Starts at the Y where the body ended, so a longer body pushes the closing and both signature
    // lines down.
    const int32_t end = Flow(prev, {QStringLiteral("敬具")}, {qv::foRight}, 150, 1450, y);
    prev.TextOutRT(1450, end + 200, QStringLiteral("株式会社印刷工房"));
    prev.TextOutRT(1450, end + 270, QStringLiteral("営業部　山田太郎"));
}

void DrawInvoice(TCustomqvPrev& prev) {
    prev.PenColor(qv::clBlack);  // font, pen and brush carry over from the page before
    prev.FontName(kGothic);
    prev.FontSize(24);
    prev.TextRectJust(750, 1350, 200, 320, QStringLiteral("請求書"));  // spread over the box
    prev.PenWidth(5);
    prev.Line(750, 1350, 330, 330);

    prev.FontSize(12);
    prev.TextOutLB(150, 520, QStringLiteral("見本商事株式会社　御中"));
    prev.Line(150, 900, 530, 530);
    prev.FontSize(10.5);
    prev.TextOutRT(1950, 440, QStringLiteral("請求日　2026年12月21日"));
    prev.TextOutRT(1950, 500, QStringLiteral("株式会社印刷工房"));

    // Columns of the table: item, quantity, unit price, amount.
    const int32_t x[] = {150, 1000, 1250, 1580, 1950};
    const int32_t rowH = 90;
    int32_t top = 700;
    prev.BrushStyle(qv::bsSolid);
    prev.BrushColor(qv::clSilver);
    // The band is filled before the cell outlines and headings, which it would otherwise cover.
    prev.FillRect(x[0], x[4], top, top + rowH);
    prev.PenWidth(3);
    const QString headings[] = {QStringLiteral("品名"), QStringLiteral("数量"),
                                QStringLiteral("単価"), QStringLiteral("金額")};
    for (int c = 0; c < 4; ++c) {
        prev.Rectangle(x[c], x[c + 1], top, top + rowH);
        // Headings fill their cell from edge to edge, less a margin.
        prev.TextRectJust(x[c] + 40, x[c + 1] - 40, top, top + rowH, headings[c]);
    }

    struct Item {
        QString name;
        int quantity, price;
    };
    const Item items[] = {{QStringLiteral("帳票設計（請求書・納品書）"), 2, 45000},
                          {QStringLiteral("郵便番号枠つき封筒の版下"), 1, 18000},
                          {QStringLiteral("縦書き宛名ラベル　500枚"), 4, 3500},
                          {QStringLiteral("校正刷り"), 3, 1200}};
    int total = 0;
    for (const Item& item : items) {
        // Moving down before drawing puts the first item at 790, directly under the heading row of
        // 700 to 790, and leaves top at the last row drawn.
        top += rowH;
        const int amount = item.quantity * item.price;
        total += amount;
        for (int c = 0; c < 4; ++c) prev.RectLine(x[c], x[c + 1], top, top + rowH);
        // Names start 20 units inside the left edge and numbers end 20 units inside the right
        // edge, so digits line up and stay off the rules.
        prev.TextRectLC(x[0] + 20, x[1], top, top + rowH, item.name);
        prev.TextRectRC(x[1], x[2] - 20, top, top + rowH, QString::number(item.quantity));
        prev.TextRectRC(x[2], x[3] - 20, top, top + rowH, Yen(item.price));
        prev.TextRectRC(x[3], x[4] - 20, top, top + rowH, Yen(amount));
    }
    // The items add up to 90000 + 18000 + 14000 + 3600 = 125600, which gives a tax of 12560 and a
    // grand total of 138160. Integer division drops any fraction of a yen.
    const int tax = total / 10;
    const std::pair<QString, int> sums[] = {{QStringLiteral("小計"), total},
                                            {QStringLiteral("消費税（10%）"), tax},
                                            {QStringLiteral("合計"), total + tax}};
    // The sums carry on from the last item row at 1060, at 1150, 1240 and 1330, and use only the
    // two right-hand columns.
    for (const auto& [label, value] : sums) {
        top += rowH;
        prev.RectLine(x[2], x[3], top, top + rowH);
        prev.RectLine(x[3], x[4], top, top + rowH);
        prev.TextRectCC(x[2], x[3], top, top + rowH, label);
        prev.TextRectRC(x[3], x[4] - 20, top, top + rowH, Yen(value));
    }

    // A remark too long for its box is squeezed to fit instead of being cut off.
    top += 2 * rowH;
    // Two rows down from the last sum puts this box at 1510 to 1600, with one empty row between
    // them.
    prev.RectLine(150, 1200, top, top + rowH);
    prev.TextRectLCEx(
        170, 1180, top, top + rowH,
        QStringLiteral("お振込手数料は貴社にてご負担くださいますようお願い申し上げます。"));
}

void DrawProse(TCustomqvPrev& prev) {
    prev.FontName(kGothic);
    prev.FontSize(18);
    prev.TextOutCT(1050, 200, QStringLiteral("活字から画面へ"));
    prev.FontName(kMincho);
    prev.FontSize(12);

    // What does not fit the first column stays in the list and goes on in the second.
    qv::TStringList text;
    for (const char* paragraph :
         {"　文字を一つずつ組んで版を作る活版印刷は、長いあいだ書物の姿を決めてきた。行の終わりに"
          "句点や読点が来れば、植字工は前の行に追い込むか、字間を少し詰めて収めた。「禁則」と"
          "呼ばれるこの約束は、読みやすさのための工夫である。",
          "　写真植字の時代になっても、約束はそのまま受け継がれた。閉じ括弧や句読点は行頭に"
          "置かず、開き括弧は行末に残さない。機械が文字を並べるようになって、人の目が確かめて"
          "いたことを、規則として書き下ろす必要が生まれた。",
          "　規則は簡単に見えて、実際には例外が多い。小さな「っ」や長音の「ー」を行頭に許すか"
          "どうかは、書物によって異なる。新聞は字数をそろえることを重んじ、文芸書は字面の"
          "美しさを重んじる。どちらも、読む人のための判断である。",
          "　画面で組んだ頁を紙に刷るとき、寸法は〇・一ミリを単位に考えると扱いやすい。用紙の"
          "左上を原点とし、右へ、下へと数える。プリンタの解像度が変わっても、同じ数字は同じ"
          "位置を指す。（この頁も、そのようにして描かれている。）",
          "　一行に収まる文字の数は、書体と大きさと行の幅で決まる。欧文は単語の切れ目で折り"
          "返すが、和文はほとんどどの文字の間でも折り返せる。そのため、行末をそろえる処理は"
          "和文のほうが素直に働く。",
          "　縦組みでは、行は右から左へ進み、文字は上から下へ並ぶ。括弧や長音は向きを変え、"
          "数字は漢数字に改めることが多い。宛名を縦に書く封筒は、その伝統をいまに伝えている。",
          "　こうした約束事を一つずつ部品に任せてしまえば、帳票を作る人は中身に集中できる。"
          "見本の四頁は、そのための道具の使い方を順に示している。"}) {
        // The paragraphs are narrow literals decoded as UTF-8, so the compiler must store them in
        // that encoding or the text comes out garbled.
        text.Add(QString::fromUtf8(paragraph));
    }
    // The order of these two calls decides which column is read first. Equal widths, tops and row
    // settings keep the columns' rows level, and text left over after the second call is not
    // drawn.
    prev.StringListOut(text, {qv::foJustify}, 150, 1000, 400, 2800, 75, 2);
    prev.StringListOut(text, {qv::foJustify}, 1100, 1950, 400, 2800, 75, 2);
    prev.PenWidth(2);
    prev.PenColor(qv::clGray);
    // The rule stands in the middle of the gap between the columns, 1000 to 1100, and in line with
    // the centred title.
    prev.Line(1050, 1050, 400, 2800);
}

void DrawPictures(TCustomqvPrev& prev) {
    qv::TBitmap picture;
    picture.SetImage(Landscape());

    prev.FontName(kGothic);
    prev.FontSize(18);
    prev.TextOutCT(1050, 200, QStringLiteral("画像の配置"));
    prev.FontSize(10.5);
    // As it is (480 x 320 pixels into 90 x 60 mm), stretched wide, and small.
    prev.StretchDrawBitmap(qv::Rect(150, 400, 1050, 1000), &picture);
    prev.TextOutCT(600, 1030, QStringLiteral("原寸の比率"));
    // This box is 800 by 300, a ratio of 8:3, so the 3:2 picture is widened by 16/9 relative to
    // its height.
    prev.StretchDrawBitmap(qv::Rect(1150, 400, 1950, 700), &picture);
    prev.TextOutCT(1550, 730, QStringLiteral("横に引き伸ばし"));
    for (int i = 0; i < 4; ++i) {
        // The left edges are 150, 600, 1050 and 1500. Each picture is 360 by 240, which keeps the
        // 3:2 shape and leaves gaps of 90.
        const int32_t left = 150 + i * 450;
        prev.StretchDrawBitmap(qv::Rect(left, 1300, left + 360, 1540), &picture);
        // This function sets no pen, so the frames use whatever pen the engine already has; after
        // DrawProse that is grey with width 2.
        prev.RectLine(left, left + 360, 1300, 1540);
    }
    prev.TextOutCT(1050, 1580, QStringLiteral("縮小して並べる"));
}

}  // namespace demo
