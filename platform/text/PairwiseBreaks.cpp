#include "platform/text/PairwiseBreaks.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/text/CjkBreakRules.h"
#include "platform/text/DirectItems.h"

namespace text {

namespace {

// The classes of characters the rules tell apart, numbered as they are met.
// Class 0 stands for the start of the text.
constexpr int kMostClasses = 96;

// Where the last character but a space stands in a number: the rules keep
// a number's digits, separators and closing mark together, and with the
// sign after it.
enum Number { kNoNumber, kInNumber, kAfterNumber, kNumberStates };

Number numberAfter(Number number, GUnicodeBreakType type) {
    switch (type) {
        case G_UNICODE_BREAK_NUMERIC:
            return kInNumber;
        case G_UNICODE_BREAK_SYMBOL:
        case G_UNICODE_BREAK_INFIX_SEPARATOR:
            return number == kInNumber ? kInNumber : kNoNumber;
        case G_UNICODE_BREAK_CLOSE_PUNCTUATION:
        case G_UNICODE_BREAK_CLOSE_PARENTHESIS:
            return number == kInNumber ? kAfterNumber : kNoNumber;
        default:
            return kNoNumber;
    }
}

// What a place says, a bit each; 0 while Pango has not been asked.
enum : std::uint8_t { kAsked = 1, kLineBreak = 2, kWhite = 4, kCursor = 8 };

bool takenType(GUnicodeBreakType type) {
    switch (type) {
        case G_UNICODE_BREAK_ALPHABETIC:
        case G_UNICODE_BREAK_AMBIGUOUS:
        case G_UNICODE_BREAK_UNKNOWN:
        case G_UNICODE_BREAK_IDEOGRAPHIC:
        case G_UNICODE_BREAK_NUMERIC:
        case G_UNICODE_BREAK_SPACE:
        case G_UNICODE_BREAK_OPEN_PUNCTUATION:
        case G_UNICODE_BREAK_CLOSE_PUNCTUATION:
        case G_UNICODE_BREAK_CLOSE_PARENTHESIS:
        case G_UNICODE_BREAK_QUOTATION:
        case G_UNICODE_BREAK_EXCLAMATION:
        case G_UNICODE_BREAK_NON_STARTER:
        case G_UNICODE_BREAK_CONDITIONAL_JAPANESE_STARTER:
        case G_UNICODE_BREAK_INSEPARABLE:
        case G_UNICODE_BREAK_BEFORE_AND_AFTER:
        case G_UNICODE_BREAK_AFTER:
        case G_UNICODE_BREAK_BEFORE:
        case G_UNICODE_BREAK_HYPHEN:
        case G_UNICODE_BREAK_NON_BREAKING_GLUE:
        case G_UNICODE_BREAK_INFIX_SEPARATOR:
        case G_UNICODE_BREAK_SYMBOL:
        case G_UNICODE_BREAK_PREFIX:
        case G_UNICODE_BREAK_POSTFIX:
        case G_UNICODE_BREAK_MANDATORY:  // the line separator
            return true;
        default:
            return false;
    }
}

// What tells characters apart: line-break class, kind of character, and
// whether it is East Asian (wide, or halfwidth: "｢"), which the rules ask
// of brackets and, since Pango 1.56, of what stands beside a quotation
// mark ("！“" and "!“").
int traitsOf(gunichar c) {
    const GUnicodeBreakType type = g_unichar_break_type(c);
    if (!takenType(type)) return -1;
    const bool wide = isEastAsianWidth(c);
    return (static_cast<int>(type) * 32 + static_cast<int>(g_unichar_type(c))) * 2 + wide;
}

class Table {
  public:
    // The class of `c`, or -1 where it is not taken; numbers new classes.
    int classOf(gunichar c) {
        if (c < kPlane) {
            const int known = classes_[c].load(std::memory_order_acquire);
            if (known) return known > 0 ? known : -1;
        }
        const int traits = isDirectItemCharacter(c) ? traitsOf(c) : -1;
        int found = -1;
        if (traits >= 0) {
            found = byTraits_[traits].load(std::memory_order_acquire);
            if (!found) found = number(traits, c);
        }
        if (c < kPlane)
            classes_[c].store(static_cast<std::int8_t>(found), std::memory_order_release);
        return found;
    }

    // What Pango says of the place of a character of class `to` after one of
    // class `from` (0: at the start) that ends a number or not, with spaces
    // between or not.
    // `digitAhead`: whether a digit follows, which the rules ask of an
    // opening mark or a hyphen after a currency sign.
    std::uint8_t answer(Number number, int from, bool spaces, int to, bool digitAhead) {
        std::atomic<std::uint8_t>& slot = answers_[number][from][spaces][digitAhead][to];
        std::uint8_t known = slot.load(std::memory_order_relaxed);
        if (!known) {
            known = ask(number, from, spaces, to, digitAhead);
            slot.store(known, std::memory_order_relaxed);
        }
        return known;
    }

    // Set before the class is seen.
    GUnicodeBreakType typeOf(int k) const { return types_[k]; }

  private:
    static constexpr gunichar kPlane = 0x10000;
    static constexpr int kTraits = 64 * 32 * 2;

    int number(int traits, gunichar sample) {
        std::lock_guard lock(mutex_);
        int found = byTraits_[traits].load(std::memory_order_relaxed);
        if (found) return found;
        if (count_ == kMostClasses) return -1;
        found = count_++;
        samples_[found] = sample;
        types_[found] = g_unichar_break_type(sample);
        byTraits_[traits].store(static_cast<std::int8_t>(found), std::memory_order_release);
        return found;
    }

    static void append(std::string& text, gunichar c) {
        char bytes[6];
        text.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(c, bytes)));
    }

    // Between ideographs, where a character of `from` may stand anywhere,
    // after a digit where it ends a number.
    std::uint8_t ask(Number number, int from, bool spaces, int to, bool digitAhead) {
        gunichar fromSample = 0;
        gunichar toSample = 0;
        {
            std::lock_guard lock(mutex_);
            fromSample = samples_[from];
            toSample = samples_[to];
        }
        std::string text;
        int place = 0;
        if (from > 0) {
            append(text, 0x4E00);
            if (number != kNoNumber) {
                text += '1';
                ++place;
            }
            append(text, fromSample);
            place += 2;
        }
        if (spaces) {
            text += ' ';
            ++place;
        }
        append(text, toSample);
        append(text, digitAhead ? '1' : 0x4E00);
        const int characters = place + 2;
        PangoLogAttr attrs[6] = {};  // Pango leaves some places as they are
        PangoAnalysis analysis{};
        pango_default_break(text.data(), static_cast<int>(text.size()), &analysis, attrs,
                            characters + 1);
        const PangoLogAttr& a = attrs[place];
        return static_cast<std::uint8_t>(kAsked | (a.is_line_break ? kLineBreak : 0) |
                                         (a.is_white ? kWhite : 0) |
                                         (a.is_cursor_position ? kCursor : 0));
    }

    std::array<std::atomic<std::int8_t>, kPlane> classes_{};    // 0: not known yet
    std::array<std::atomic<std::int8_t>, kTraits> byTraits_{};  // 0: no class yet
    std::mutex mutex_;
    int count_ = 1;
    std::array<gunichar, kMostClasses> samples_{};
    std::array<GUnicodeBreakType, kMostClasses> types_{};
    std::atomic<std::uint8_t> answers_[kNumberStates][kMostClasses][2][2][kMostClasses]{};
};

Table& table() {
    static Table* instance = new Table;  // kept for the life of the process
    return *instance;
}

void fill(PangoLogAttr& attr, std::uint8_t answer) {
    attr = PangoLogAttr{};
    attr.is_line_break = (answer & kLineBreak) != 0;
    attr.is_white = (answer & kWhite) != 0;
    attr.is_cursor_position = (answer & kCursor) != 0;
}

}  // namespace

bool pairwiseBreaks(std::string_view text, int characters, PangoLogAttr* attrs) {
    if (characters <= 0) return false;
    Table& t = table();
    // Classes first, so that nothing is filled for text not taken.
    thread_local std::string classes;
    classes.resize(static_cast<std::size_t>(characters));
    const char* p = text.data();
    for (int i = 0; i < characters; ++i, p = g_utf8_next_char(p)) {
        const int k = t.classOf(g_utf8_get_char(p));
        if (k < 0) return false;
        classes[static_cast<std::size_t>(i)] = static_cast<char>(k);
    }
    const int space = t.classOf(' ');
    int before = 0;  // the class of the last character but a space
    Number number = kNoNumber;
    bool spaces = false;
    for (int i = 0; i < characters; ++i) {
        const int k = static_cast<unsigned char>(classes[static_cast<std::size_t>(i)]);
        const GUnicodeBreakType type = t.typeOf(k);
        const bool digitAhead =
            (type == G_UNICODE_BREAK_OPEN_PUNCTUATION || type == G_UNICODE_BREAK_HYPHEN) &&
            i + 1 < characters &&
            t.typeOf(static_cast<unsigned char>(classes[static_cast<std::size_t>(i) + 1])) ==
                G_UNICODE_BREAK_NUMERIC;
        fill(attrs[i], t.answer(number, before, spaces, k, digitAhead));
        if (k == space) {
            spaces = true;
        } else {
            before = k;
            // A number does not go on past a space.
            number = numberAfter(spaces ? kNoNumber : number, type);
            spaces = false;
        }
    }
    // The end of the text: a break, and white space to Pango.
    fill(attrs[characters], kLineBreak | kWhite | kCursor);
    return true;
}

}  // namespace text
