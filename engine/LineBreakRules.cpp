// The pair tables of the line-breaking classes, built once per strictness from the classes ICU
// gives each character.

#include "engine/LineBreakRules_p.h"

#include <unicode/uchar.h>

#include <initializer_list>
#include <mutex>

namespace qv::linebreak {

namespace {

// Translates the ICU line-break property into the class numbers that index the pair tables. A
// value without a case of its own becomes AL, so whatever ICU reports ends as a valid index.
uint8_t UnicodeClass(char32_t c) {
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK)) {
        case U_LB_BREAK_BOTH:
            return B2;
        case U_LB_BREAK_AFTER:
            return BA;
        case U_LB_BREAK_BEFORE:
            return BB;
        case U_LB_MANDATORY_BREAK:
            return BK;
        case U_LB_CONTINGENT_BREAK:
            return CB;
        case U_LB_CLOSE_PUNCTUATION:
            return CL;
        case U_LB_COMBINING_MARK:
            return CM;
        case U_LB_CLOSE_PARENTHESIS:
            return CP;
        case U_LB_CARRIAGE_RETURN:
            return CR;
        case U_LB_EXCLAMATION:
            return EX;
        case U_LB_GLUE:
            return GL;
        case U_LB_HYPHEN:
            return HY;
        case U_LB_IDEOGRAPHIC:
            return ID;
        case U_LB_INSEPARABLE:
            return IN;
        case U_LB_INFIX_NUMERIC:
            return IS;
        case U_LB_LINE_FEED:
            return LF;
        case U_LB_NONSTARTER:
            return NS;
        case U_LB_NUMERIC:
            return NU;
        case U_LB_OPEN_PUNCTUATION:
            return OP;
        case U_LB_POSTFIX_NUMERIC:
            return PO;
        case U_LB_PREFIX_NUMERIC:
            return PR;
        case U_LB_QUOTATION:
            return QU;
        case U_LB_SPACE:
            return SP;
        case U_LB_BREAK_SYMBOLS:
            return SY;
        case U_LB_WORD_JOINER:
            return WJ;
        case U_LB_ZWSPACE:
            return ZW;
        case U_LB_NEXT_LINE:
            return NL;
        case U_LB_H2:
            return H2;
        case U_LB_H3:
            return H3;
        case U_LB_JL:
            return JL;
        case U_LB_JT:
            return JT;
        case U_LB_JV:
            return JV;
        case U_LB_HEBREW_LETTER:
            return HL;
        case U_LB_REGIONAL_INDICATOR:
            return RI;
        case U_LB_E_BASE:
            return EB;
        case U_LB_E_MODIFIER:
            return EM;
        case U_LB_ZWJ:
            return ZWJ;
        case U_LB_CONDITIONAL_JAPANESE_STARTER:
            return CJ;
        default:
            return AL;  // ambiguous, unknown, complex context, surrogates: as letters
    }
}

// Half-width forms count as wide too, so the half-width corner bracket U+FF62 is treated like its
// full-width relatives, while ASCII brackets are not.
bool WideForm(char32_t c) {
    const auto width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_FULLWIDTH || width == U_EA_WIDE || width == U_EA_HALFWIDTH;
}

// The class of c with the characters whose rules change with the strictness set apart.
uint8_t ClassWithTailoring(char32_t c) {
    // Characters listed here are decided before ICU is asked, so their ICU class plays no part.
    switch (c) {
        case U'\u301C':
        case U'\u30A0':
            return NSJ;
        case U'\u3005':
        case U'\u303B':
        case U'\u309D':
        case U'\u309E':
        case U'\u30FD':
        case U'\u30FE':
            return ITR;
        case U'\u2010':
            return HH;
        case U'\u2013':
            return HYX;
        case U'\u2024':
        case U'\u2025':
        case U'\u2026':
            return INX;
        case U'\uFF01':
        case U'\uFF1F':
            return EXC;
        case U'\u30FB':
        case U'\uFF65':
        case U'\uFF1A':
        case U'\uFF1B':
        case U'\u203C':
        case U'\u2047':
        case U'\u2048':
        case U'\u2049':
            return NSC;
        case U'\u00B0':
        case U'\u2030':
        case U'\u2032':
        case U'\u2033':
        case U'\u2103':
        case U'\u2109':
        case U'\uFF05':
        case U'\uFFE0':
            return POX;
        case U'\u00B1':
        case U'\u20AC':
        case U'\u2116':
        case U'\uFF04':
        case U'\uFFE1':
        case U'\uFFE5':
            return PRX;
        // Double quotation marks pair as brackets in Japanese text.
        case U'\u201C':
            // Returned before the width test below, so U+201C is OP and not OPW: a letter keeps it
            // on the same row, while a row may break between an ideograph and it.
            return OP;
        case U'\u201D':
            return CL;
        default:
            break;
    }
    const uint8_t unicode = UnicodeClass(c);
    // Wide brackets get a class of their own because DirectBreak ties letters and digits to OP and
    // CP only. A row may thus break between a Latin letter and U+FF08, but not between the letter
    // and an ASCII parenthesis.
    if (unicode == OP && WideForm(c)) return OPW;
    if (unicode == CP && WideForm(c)) return CPW;
    return unicode;
}

std::shared_ptr<const std::array<uint8_t, 0x10000>> BmpClasses() {
    // Built on the first call and then shared by the rule sets of every strictness. That works
    // because the class of a character does not depend on the strictness; only the pair tables do.
    static const auto table = [] {
        auto classes = std::make_shared<std::array<uint8_t, 0x10000>>();
        // The counter is wider than 16 bits so that it can reach 0x10000 and end the loop; a
        // char16_t would wrap to zero.
        for (char32_t c = 0; c < 0x10000; ++c) (*classes)[c] = ClassWithTailoring(c);
        return std::shared_ptr<const std::array<uint8_t, 0x10000>>(std::move(classes));
    }();
    return table;
}

bool In(uint8_t c, std::initializer_list<uint8_t> set) {
    for (uint8_t member : set)
        if (member == c) return true;
    return false;
}

// What a tailored class stands for at this strictness, before a break and after one.
struct Resolved {
    // Used when the character is the left one of a pair, with the possible break after it; the
    // other field serves when it is the right one.
    uint8_t before;
    uint8_t after;
};

// Turns a tailored class into the plain classes DirectBreak knows, one for each side of a break.
// The two sides may differ, which is how a character can begin a row without changing what may
// follow it.
Resolved Resolve(TLineBreakStrictness strictness, uint8_t c) {
    const bool loose = strictness == lbLoose;
    const bool strict = strictness == lbStrict;
    switch (c) {
        case CJ:
            return strict ? Resolved{NS, NS} : Resolved{ID, ID};
        case NSJ:
            // CB on the right opens the break before the character. At Normal, an ideograph
            // followed by U+301C gives the pair ID, CB, which may break; at Strict it gives ID,
            // NS, which may not.
            return strict ? Resolved{NS, NS} : Resolved{NS, CB};
        case ITR:
            return loose ? Resolved{NS, CB} : Resolved{NS, NS};
        case HH:
        case HYX:
            // BA forbids the break before the hyphen or dash and leaves the one after it open. The
            // extra breaks of Loose are written into the table by the constructor.
            return {BA, BA};
        case INX:
            return loose ? Resolved{ID, IN} : Resolved{IN, IN};
        case PRX:
            // As ID on the left, the prefix no longer holds an ideograph after it: under Loose a
            // row may break between U+20AC and an ideograph, while PR, ID forbids that.
            return loose ? Resolved{ID, PR} : Resolved{PR, PR};
        case EXC:
            return loose ? Resolved{EX, CB} : Resolved{EX, EX};
        case NSC:
            return loose ? Resolved{NS, CB} : Resolved{NS, NS};
        case POX:
            return {PO, PO};
        default:
            return {c, c};
    }
}

bool OpenClass(uint8_t c) { return c == OP || c == OPW; }
bool CloseParenthesis(uint8_t c) { return c == CP || c == CPW; }

// May a row break between a and b, side by side? Classes already resolved.
bool DirectBreak(uint8_t a, uint8_t b) {
    // The first rule that matches decides, so the order of these lines is part of the rules. A
    // pair that reaches the end may break.
    if (In(b, {BK, CR, LF, NL, SP, ZW})) return false;
    if (a == WJ || b == WJ || a == GL) return false;
    // Glue holds to what precedes it except after BA or HY, so a row may break between a hyphen
    // and a no-break space.
    if (b == GL && !In(a, {BA, HY})) return false;
    if (In(b, {CL, CP, CPW, EX, IS, SY})) return false;
    if (OpenClass(a)) return false;
    if (a == QU && OpenClass(b)) return false;
    if ((a == CL || CloseParenthesis(a)) && b == NS) return false;
    if (a == B2 && b == B2) return false;
    if (a == QU || b == QU) return false;
    // Stands after the bracket and quotation rules, so a character resolved to CB still cannot be
    // parted from an opening bracket before it, but ahead of the NS and BB rules, which it
    // overrides.
    if (a == CB || b == CB) return true;
    if (In(b, {BA, HY, NS}) || a == BB) return false;
    if (a == SY && b == HL) return false;
    if (b == IN) return false;
    const bool letter_a = a == AL || a == HL;
    const bool letter_b = b == AL || b == HL;
    if ((letter_a && b == NU) || (a == NU && letter_b)) return false;
    if ((a == PR && In(b, {ID, EB, EM})) || (In(a, {ID, EB, EM}) && b == PO)) return false;
    if ((In(a, {PR, PO}) && letter_b) || (letter_a && In(b, {PR, PO}))) return false;
    if (a == NU && In(b, {PO, PR})) return false;
    if (In(a, {PO, PR}) && b == NU) return false;
    if (In(a, {HY, IS, NU}) && b == NU) return false;
    // These three rules keep the parts of one Korean syllable together. JT followed by JL matches
    // none of them, so a row may break between syllables.
    if (a == JL && In(b, {JL, JV, H2, H3})) return false;
    if (In(a, {JV, H2}) && In(b, {JV, JT})) return false;
    if (In(a, {JT, H3}) && b == JT) return false;
    if (In(a, {JL, JV, JT, H2, H3}) && b == PO) return false;
    if (a == PR && In(b, {JL, JV, JT, H2, H3})) return false;
    if (letter_a && letter_b) return false;
    if (a == IS && letter_b) return false;
    // OP alone is tested, not OpenClass, so the wide brackets stay free of letters and digits. The
    // CP rule below leaves out CPW for the same reason.
    if ((letter_a || a == NU) && b == OP) return false;
    if (a == CP && (letter_b || b == NU)) return false;
    // The table cannot count flags, so it forbids every such pair; TScanner overrides this by the
    // parity of the indicators seen.
    if (a == RI && b == RI) return false;
    if (a == EB && b == EM) return false;
    return true;
}

// The same with spaces between them: only the rules that reach over spaces forbid it.
bool BreakAfterSpaces(uint8_t a, uint8_t b) {
    // Here a is the last character before the spaces. "( a" stays together because of the bracket,
    // while "a b" may break after the space.
    if (In(b, {BK, CR, LF, NL, SP, ZW, WJ, CL, CP, CPW, EX, IS, SY})) return false;
    if (OpenClass(a)) return false;
    if (a == QU && OpenClass(b)) return false;
    if ((a == CL || CloseParenthesis(a)) && b == NS) return false;
    if (a == B2 && b == B2) return false;
    return true;
}

}  // namespace

TRules::TRules(TLineBreakStrictness Strictness) : bmp_(BmpClasses()) {
    // Both tables are indexed by the unresolved classes, so the scanner needs no strictness of its
    // own. For ID followed by CJ, Normal stores DirectBreak(ID, ID), true, and Strict stores
    // DirectBreak(ID, NS), false.
    for (uint8_t a = 0; a < ClassCount; ++a) {
        for (uint8_t b = 0; b < ClassCount; ++b) {
            const uint8_t before = Resolve(Strictness, a).before;
            const uint8_t after = Resolve(Strictness, b).after;
            direct_[a][b] = DirectBreak(before, after);
            spaced_[a][b] = BreakAfterSpaces(before, after);
        }
    }
    // Loose lets a row break inside a run of ellipses, and between an ideograph or kana and a
    // hyphen after it, and before a postfix after an ideograph, kana, digit,
    // ellipsis or the full-width dollar sign,
    // which may also follow a letter on the row before.
    if (Strictness == lbLoose) {
        // Needed because Loose resolves this pair to ID, IN, which the IN rule forbids.
        direct_[INX][INX] = true;
        for (uint8_t wide : {ID, CJ}) {
            direct_[wide][HH] = true;
            direct_[wide][HYX] = true;
        }
        // The NU entry is also read by TScanner, which otherwise ties a postfix to the number
        // before it.
        for (uint8_t before : {ID, CJ, NU}) direct_[before][POX] = true;
        // Both classes resolve to ID on the left under Loose, and ID before PO is forbidden, so
        // these pairs are opened by hand.
        for (uint8_t before : {INX, PRX})
            for (uint8_t postfix : {PO, POX}) direct_[before][postfix] = true;
        for (uint8_t letter : {AL, HL}) direct_[letter][PRX] = true;
    }
    // What a row may begin with at this level still never follows a break-before mark.
    for (uint8_t tailored : {NSJ, ITR, EXC, NSC}) direct_[BB][tailored] = false;
}

// Characters above U+FFFF have no table and go through ICU at each call.
uint8_t TRules::SupplementaryClass(char32_t C) { return ClassWithTailoring(C); }

const TRules& TRules::Of(TLineBreakStrictness Strictness) {
    // The first call builds all three sets, whichever is asked for. They last until the program
    // ends, so a scanner may keep the reference.
    static const TRules loose(lbLoose);
    static const TRules normal(lbNormal);
    static const TRules strict(lbStrict);
    switch (Strictness) {
        case lbLoose:
            return loose;
        case lbNormal:
            return normal;
        // lbKinsokuTables has no set here and gets the strict one.
        default:
            return strict;
    }
}

}  // namespace qv::linebreak
