// A page of flowed prose rendered to an image and checked row by row.

#include "tests/engine/flow/FlowFixture.h"

#include "platform/graphics/dc/Surfaces.h"
#include "platform/graphics/metafiles/Metafile.h"

#include <QImage>

namespace qv::test {
namespace {

constexpr int32_t Xl = 200;
constexpr int32_t Xr = 1900;
constexpr int32_t Yt = 200;
constexpr int32_t RowH = 50;
constexpr int32_t Glyph = 37;
constexpr double Scale = 0.5;  // image pixels per page unit

const char* const Paragraphs[] = {
    "　吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめ"
    "した所でニャーニャー泣いていた事だけは記憶している。",
    "　「吾輩はここで始めて人間というものを見た。」しかもあとで聞くとそれは書生という人間中で"
    "一番獰悪な種族であったそうだ。この書生というのは時々我々を捕えて煮て食うという話である。",
    "　しかしその当時は何という考もなかったから別段恐しいとも思わなかった。ただ彼の掌に載せら"
    "れてスーと持ち上げられた時何だかフワフワした感じがあったばかりである。",
};

bool Ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// Ink between rows top and top + glyph, within the columns [left, right).
bool InkIn(const QImage& image, int left, int right, int top, int bottom) {
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
            if (Ink(image, x, y)) return true;
    return false;
}

TEST_F(FlowTest, APageOfProseIsJustifiedToTheColumn) {
    prev->FontName("IPAMincho");
    prev->FontHeight(-Glyph);
    struct Paragraph {
        int32_t top;
        int32_t bottom;
    };
    std::vector<Paragraph> paragraphs;
    // A column holds 45 characters: the 46th a full stop that is pulled up, and the 45th an
    // opening bracket that goes down.
    const QString filler = QString("吾輩は猫である名前はまだ無い").repeated(4);
    QStringList texts;
    for (const char* text : Paragraphs) texts << text;
    texts << filler.left(45) + "。" + filler.left(20);
    texts << filler.left(44) + "「" + filler.left(20) + "」";
    int32_t y = Yt;
    for (const QString& text : texts) {
        TStringList list = Lines({text});
        const int32_t next = prev->StringListOut(list, {foJustify}, Xl, Xr, y, 2800, RowH, 2);
        ASSERT_EQ(list.Count(), 0);
        paragraphs.push_back({y, next});
        y = next;
    }
    prev->EndDoc();
    const TMetafile* page = prev->GetMetaImage(1);
    ASSERT_NE(page, nullptr);

    QImage image(static_cast<int>(prev->PaperWidth() * Scale),
                 static_cast<int>(prev->PaperHeight() * Scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        auto dc = CreateImageDC(image);
        const RECT frame{0, 0, image.width(), image.height()};
        PlayEnhMetaFile(dc.get(), page->Handle(), &frame);
    }
    image.save("flow_page.png");

    const int left = static_cast<int>(Xl * Scale);
    const int right = static_cast<int>(Xr * Scale);
    const int glyph = static_cast<int>(Glyph * Scale);
    EXPECT_FALSE(InkIn(image, 0, left - 1, 0, image.height()));
    EXPECT_FALSE(InkIn(image, right + 2, image.width(), 0, image.height()));
    for (const Paragraph& p : paragraphs) {
        for (int32_t row = p.top; row < p.bottom; row += RowH) {
            const int top = static_cast<int>(row * Scale);
            // Continued rows start at the left edge (a paragraph's first row with its indent).
            if (row > p.top) {
                EXPECT_TRUE(InkIn(image, left, left + glyph, top, top + glyph)) << row;
            }
            // Every row but a paragraph's last reaches the right edge.
            if (row + RowH < p.bottom) {
                EXPECT_TRUE(InkIn(image, right - glyph, right, top, top + glyph)) << row;
            }
        }
    }
}

}  // namespace
}  // namespace qv::test
