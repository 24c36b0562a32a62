#pragma once

// Private to the toolkit: not installed and not part of its API.
// Break opportunities by the Unicode line-breaking classes, with the Japanese tailoring of each
// strictness: a class per character, read from ICU once, and two pair tables per strictness
// (characters side by side, and with spaces between them), so that a row is scanned with two
// table look-ups per character.

#include "engine/LineBreaking.h"

#include <array>
#include <cstdint>
#include <memory>

namespace qv::linebreak {

// The classes the rules tell apart: the Unicode ones, plus the characters whose rules change
// with the strictness (they keep their own class so that one table per strictness serves).
enum Class : uint8_t {
    AL,
    B2,
    BA,
    BB,
    BK,
    CB,
    CL,
    CM,
    CP,
    CR,
    EX,
    GL,
    HY,
    ID,
    IN,
    IS,
    LF,
    NS,
    NU,
    OP,
    PO,
    PR,
    QU,
    SP,
    SY,
    WJ,
    ZW,
    NL,
    H2,
    H3,
    JL,
    JT,
    JV,
    HL,
    RI,
    EB,
    EM,
    ZWJ,
    CJ,   // small kana and the prolonged sound mark
    OPW,  // an opening bracket of East Asian width: no letter or digit clings to it
    CPW,  // the same for closing parentheses
    NSJ,  // 〜 and ゠: a row may begin with them from Normal on
    ITR,  // iteration marks: a row may begin with them under Loose
    HH,   // the hyphen: breakable before under Loose, and then kept with the word after it
    HYX,  // the en dash: breakable before under Loose
    INX,  // the ellipses: breakable between under Loose
    EXC,  // centred punctuation of class EX: breakable before under Loose
    NSC,  // the same of class NS (the middle dots)
    POX,  // postfixes a row may begin with under Loose
    PRX,  // prefixes a row may end with under Loose
    ClassCount
};

// The rules of one strictness.
class TRules {
  public:
    static const TRules& Of(TLineBreakStrictness Strictness);

    uint8_t ClassOf(char32_t C) const { return C < 0x10000 ? (*bmp_)[C] : SupplementaryClass(C); }
    bool Direct(uint8_t Before, uint8_t After) const { return direct_[Before][After]; }
    bool AfterSpaces(uint8_t Before, uint8_t After) const { return spaced_[Before][After]; }
    // A row may not begin with C, or end with it, whatever stands on the other side.
    bool NotAtRowStart(char32_t C) const { return !Direct(ID, ClassOf(C)); }
    bool NotAtRowEnd(char32_t C) const { return !Direct(ClassOf(C), ID); }

  private:
    explicit TRules(TLineBreakStrictness Strictness);
    static uint8_t SupplementaryClass(char32_t C);

    using Table = std::array<std::array<bool, ClassCount>, ClassCount>;
    std::shared_ptr<const std::array<uint8_t, 0x10000>> bmp_;
    Table direct_{};
    Table spaced_{};
};

// Walks a text character by character and tells where a row may break.
class TScanner {
  public:
    explicit TScanner(const TRules& Rules) : rules_(Rules) {}

    // True when a row may break before C, the next character of the text. following() gives
    // the character after C (0 at the end); it decides a few breaks around numbers and is asked
    // for only then.
    template <class FollowingFn>
    bool Next(char32_t C, FollowingFn&& following) {
        const uint8_t c = rules_.ClassOf(C);
        // Most characters of a run of text need the pair table alone.
        if (quiet_ && QuietClass(c)) {
            const bool allowed = rules_.Direct(before_, c);
            before_ = c;
            last_ = c;
            return allowed;
        }
        const bool allowed = Step(c, following);
        quiet_ = started_ && !spaces_ && before_ != ZW && !hyphenStart_ && !number_ &&
                 !closesNumber_ && regional_ == 0 && last_ != BK && last_ != CR && last_ != LF &&
                 last_ != NL && last_ != ZWJ;
        return allowed;
    }

  private:
    // Classes that neither start nor end a state of their own: spaces, marks, breaks, numbers,
    // hyphens, flags, and what looks ahead at a number.
    static constexpr bool QuietClass(uint8_t c) {
        switch (c) {
            case BK:
            case CR:
            case LF:
            case NL:
            case SP:
            case ZW:
            case CM:
            case ZWJ:
            case IS:
            case OP:
            case OPW:
            case HY:
            case HH:
            case RI:
            case NU:
            case SY:
                return false;
            default:
                return true;
        }
    }

    template <class FollowingFn>
    bool Step(uint8_t c, FollowingFn&& following) {
        if (!started_) {
            started_ = true;
            Start(c);
            return false;
        }
        if (last_ == BK || last_ == LF || last_ == NL || (last_ == CR && c != LF)) {
            Start(c);
            return true;
        }
        if (c == BK || c == CR || c == LF || c == NL || c == SP || c == ZW) {
            if (c == SP) {
                spaces_ = true;
            } else {
                before_ = c;
                spaces_ = false;
            }
            last_ = c;
            return false;
        }
        if (before_ == ZW) {
            Start(c);
            return true;
        }
        if (last_ == ZWJ) {
            last_ = c;
            if (c != CM) before_ = c;
            return false;
        }
        if (c == CM || c == ZWJ) {
            if (!spaces_) {
                last_ = c;
                return false;
            }
            c = AL;
        }
        bool allowed = spaces_ ? rules_.AfterSpaces(before_, c) : rules_.Direct(before_, c);
        if ((c == IS || c == OP || c == OPW || c == HY) && FollowedByDigit(following())) {
            // A decimal point after spaces begins a number; a prefix or postfix keeps the
            // bracket or sign of the number after it.
            if (c == IS && spaces_ && before_ != OP && before_ != OPW) allowed = true;
            const bool prefix = before_ == PR || (before_ == PRX && !rules_.Direct(PRX, ID));
            if (c != IS && !spaces_ && (prefix || before_ == PO || before_ == POX)) allowed = false;
        }
        // Flags pair up: a break falls only before an odd regional indicator.
        if (c == RI && before_ == RI && !spaces_) allowed = regional_ % 2 == 0;
        regional_ = c == RI ? regional_ + 1 : 0;
        // Separators inside a number keep its digits together.
        if (c == NU && before_ == SY && number_ && !spaces_) allowed = false;
        // A number, or its closing bracket, keeps the postfix or prefix after it.
        // (unless the strictness lets a postfix begin a row even after a digit).
        if ((c == PO || c == PR || c == POX || c == PRX) && (closesNumber_ || number_) &&
            !spaces_ && !(c == POX && rules_.Direct(NU, POX)))
            allowed = false;
        closesNumber_ = number_ && !spaces_ && (c == CL || c == CP || c == CPW);
        number_ = c == NU || (number_ && !spaces_ && (c == SY || c == IS));
        // A hyphen that begins a word (after spaces, or where a row may begin with it) keeps
        // the word after it.
        if (hyphenStart_ && !spaces_ && (c == AL || c == HL)) allowed = false;
        hyphenStart_ = (c == HH && allowed) ||
                       ((c == HY || c == HH) && spaces_ && before_ != OP && before_ != OPW);
        before_ = c;
        last_ = c;
        spaces_ = false;
        return allowed;
    }

    bool FollowedByDigit(char32_t following) const {
        return following != 0 && rules_.ClassOf(following) == NU;
    }

    void Start(uint8_t c) {
        spaces_ = c == SP;
        before_ = c == CM || c == ZWJ ? uint8_t{AL} : c;
        last_ = c;
        regional_ = c == RI ? 1 : 0;
        number_ = c == NU;
        closesNumber_ = false;
        hyphenStart_ = c == HY || c == HH;
    }

    const TRules& rules_;
    bool started_ = false;
    bool spaces_ = false;
    uint8_t before_ = AL;  // class of the last character that is not a space or a mark
    uint8_t last_ = AL;    // class of the last character
    int regional_ = 0;
    bool hyphenStart_ = false;
    bool quiet_ = false;         // no state but the class before: the pair table decides alone
    bool number_ = false;        // inside a number: digits and the separators between them
    bool closesNumber_ = false;  // just after a bracket that closes a number
};

// The marks that may hang past the row end: ideographic and full-width commas and full stops.
constexpr bool Hangs(char32_t C) {
    return C == U'\u3001' || C == U'\u3002' || C == U'\uFF0C' || C == U'\uFF0E';
}

}  // namespace qv::linebreak
