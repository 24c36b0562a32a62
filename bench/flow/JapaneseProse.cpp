// Generated Japanese prose: a fixed word list and a seeded generator.

#include "bench/flow/JapaneseProse.h"

#include <array>
#include <cstdint>

namespace qv::bench {

namespace {

// GenerateJapaneseProse joins sentences into paragraphs until enough bytes are reached, and
// Sentence builds them from these word tables. One Lcg is passed through all of it, so an extra
// draw, or a word added to a table, changes the text that follows.
constexpr std::array<const char*, 24> Nouns = {
    "東京", "時間", "言葉",   "世界",   "問題", "自分", "社会", "日本語",
    "印刷", "文章", "気持ち", "経験",   "子供", "仕事", "学校", "電車",
    "季節", "風景", "手紙",   "図書館", "先生", "友達", "雨",   "夏休み"};
constexpr std::array<const char*, 8> Particles = {"は", "が", "を", "に", "で", "と", "の", "から"};
constexpr std::array<const char*, 12> Verbs = {
    "考えた", "見ていた", "思う",       "書いている", "歩いた",     "知らなかった",
    "話した", "感じる",   "残っている", "待っていた", "読み返した", "忘れない"};

// A small linear congruential generator: the same text on every run.
class Lcg {
  public:
    uint32_t Next(uint32_t bound) {
        // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus.
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped. The
        // bound must not be 0.
        return (state_ >> 8) % bound;
    }

  private:
    uint32_t state_ = 20261221u;
};

QString Sentence(Lcg& random) {
    QString s;
    const uint32_t clauses = 1 + random.Next(3);
    for (uint32_t c = 0; c < clauses; ++c) {
        const uint32_t phrases = 2 + random.Next(3);
        for (uint32_t p = 0; p < phrases; ++p) {
            // About one phrase in nine starts with a year of four full-width digits.
            if (random.Next(9) == 0) {
                for (int digit = 0; digit < 4; ++digit)
                    s += QChar(static_cast<char16_t>(u'\uFF10' + random.Next(10)));
                s += QString::fromUtf8("年");
            }
            s += QString::fromUtf8(Nouns[random.Next(Nouns.size())]);
            s += QString::fromUtf8(Particles[random.Next(Particles.size())]);
        }
        s += QString::fromUtf8(Verbs[random.Next(Verbs.size())]);
        s += c + 1 < clauses ? QString::fromUtf8("、") : QString::fromUtf8("。");
    }
    if (random.Next(5) == 0) s = QString::fromUtf8("「") + s + QString::fromUtf8("」");
    return s;
}

}  // namespace

// Paragraphs are kept whole, so the text can exceed the size asked for; 0 gives an empty list.
QStringList GenerateJapaneseProse(size_t Utf8Bytes) {
    Lcg random;
    QStringList paragraphs;
    size_t bytes = 0;
    while (bytes < Utf8Bytes) {
        QString paragraph = QString::fromUtf8("　");
        const uint32_t sentences = 3 + random.Next(8);
        for (uint32_t i = 0; i < sentences; ++i) paragraph += Sentence(random);
        // The extra byte stands for a line break after the paragraph.
        bytes += static_cast<size_t>(paragraph.toUtf8().size()) + 1;
        paragraphs << paragraph;
    }
    return paragraphs;
}

}  // namespace qv::bench
