#pragma once
// A paragraph broken into lines without a PangoLayout: itemized once, its
// items shaped from the shaping cache a run (a CJK character, a word) at a
// time, and broken into lines by the same greedy rules Pango's layout
// follows, so that it gives the lines a ParagraphLayout with the same
// settings gives. It answers the questions layOutParagraph asks of a
// ParagraphLayout, and draws its lines from the same glyphs.
//
// Only for text Pango's layout would set simply: left-to-right, no script
// that needs complex shaping or its own word breaking; handles() tells.

#include <cairo.h>
#include <pango/pango.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/FontSystem.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/ParagraphLayout.h"
#include "platform/text/ShapingCache.h"

namespace text {

class ShapedParagraph {
  public:
    // Whether the paragraph's text from `from` on can be set this way.
    static bool handles(const AttributedString& string, const ParagraphSpan& paragraph,
                        std::size_t from);

    // `previous`, the same paragraph from the same place in a frame of the
    // same size as the last round of mending set it, lends the shaping of
    // its items that the forced breaks of this round leave whole (what it
    // will not keep it gives up).
    ShapedParagraph(const AttributedString& string, const ParagraphSpan& paragraph,
                    std::size_t from, graphics::Size box,
                    const std::vector<std::size_t>& forcedBreaks = {},
                    ShapedParagraph* previous = nullptr);
    ~ShapedParagraph();
    ShapedParagraph(const ShapedParagraph&) = delete;
    ShapedParagraph& operator=(const ShapedParagraph&) = delete;

    // Sets the lines again with `forcedBreaks` (as the constructor takes
    // them), which hold the paragraph's own and more, each of those more
    // between plain characters of an item (ideographs, a table's rules,
    // ASCII letters and digits, and spaces between them): the text between
    // the new breaks keeps its items, break answers and shaping, and only
    // the runs the breaks cut are shaped again. False, having changed
    // nothing, for any other breaks, and for a paragraph not set by the
    // direct itemizer and break table or holding a tab; it is then made
    // anew.
    bool takeBreaks(const std::vector<std::size_t>& forcedBreaks);

    // The characters of a table's rules and corners, and block elements:
    // their glyphs are not kerned or joined to their neighbours.
    static bool isRuleCharacter(char32_t c) { return c >= 0x2500 && c <= 0x259F; }

    // As ParagraphLayout's.
    ParagraphLines lines() const;
    // The lines' starts and lengths alone, as lines() gives them: what a
    // round of mending reads; and the lines measured from those.
    ParagraphLines lineStarts() const;
    ParagraphLines linesFrom(ParagraphLines starts) const;
    bool startsAfterBreak(std::size_t lineIndex) const;
    // Whether the line begins at one of the forced breaks the paragraph was
    // set with.
    bool startsAtForcedBreak(std::size_t lineIndex) const;
    bool startsAtBreakOpportunity(std::size_t lineIndex) const;
    std::size_t overlongSplit(std::size_t lineIndex) const;
    // overlongSplit's split and, with `wholeWord` or where the line is a
    // rule of box-drawing characters, those of the rest of the word it
    // splits.
    struct OverlongSplits {
        std::vector<std::size_t> splits;
        bool splitsWord = false;  // the first split is inside the line's first word
        bool wholeWord = false;   // and the word's last piece fits its line
    };
    OverlongSplits overlongSplits(std::size_t lineIndex, bool wholeWord) const;
    bool fitsInLine(std::size_t start, std::size_t end, std::size_t lineIndex) const;
    std::size_t breakOpportunityBefore(std::size_t offset, std::size_t after,
                                       bool (*skip)(char32_t)) const;

    // Draws line `lineIndex` from the glyphs it was measured with, the left
    // end of its baseline at (x, baseline), in its text's colours, rises and
    // underlines, as Pango's renderer draws a line. False, having drawn
    // nothing, where a character of the line is missing from its font (Pango
    // draws a box with the character's code there).
    bool drawLine(cairo_t* context, std::size_t lineIndex, double x, double baseline) const;

  private:
    friend struct KeptShaping;

    struct Segment {
        int firstChar = 0;
        std::shared_ptr<const ShapedRun> shaped;
    };
    struct Item {
        PangoItem* item = nullptr;
        int firstChar = 0;
        int numChars = 0;
        bool separator = false;  // begins with a line separator
        bool tab = false;        // a tab, as wide as the way to the next stop
        int rise = 0;
        int top = 0;  // logical extents of its glyphs, from the baseline down
        int bottom = 0;
        std::vector<Segment> segments;
        ShapingCache::FontId font = 0;
        // Where a baseline of the line's first run lies in this item's font.
        mutable unsigned baselineTag = 0;
        mutable int baseline = 0;
    };
    struct Line {
        int start = 0;  // characters of the text
        int end = 0;
        bool wrapped = false;
        int width = 0;  // as Pango measures it
    };
    class Breaker;

    void setText(const std::vector<std::size_t>& forcedBreaks);
    // Takes the text as itemized and shaped from the thread's ShapingReuse
    // (false where it has none for the paragraph), or gives it to it.
    bool takeShaping();
    // With `copy`, keeps a copy and goes on with its own.
    void keepShaping(bool copy = false);
    // Where a forced break at character `c` of the text can be put in by
    // takeBreaks, the itemizer and the line rules answering around it as
    // they did: the item that holds it, or items_.size().
    std::size_t itemToCut(int c) const;
    void setLines();
    void applyStyle(graphics::Size box);
    void itemize(graphics::Size box);
    // The items of a paragraph of CJK and Latin text with nothing raised
    // and no picture, made directly; null for any other.
    GList* directItems() const;
    void shape(Item& item);
    // Takes the item's shaping from the previous round's item of the same
    // text, font and place, looked for from `next` on; false where it has
    // none.
    bool shapeAsBefore(Item& item, std::size_t& next);
    void breakLines();
    void measureLines();
    void justify();
    int roomOf(std::size_t lineIndex) const;
    int roomEnd(int start, int end, int room) const;
    // The width of a tab `current` into the line.
    int tabWidth(std::size_t lineIndex, int current) const;
    // The width of the item's characters from `start` to `end` shaped on
    // their own, as Pango shapes the part of an item a line takes; with
    // `widths`, also each character's width there (indexed by character).
    int shapedWidth(const Item& item, int start, int end, int* widths = nullptr) const;
    // The runs that set the item's characters from `start` to `end` as a
    // line holding just those shows them, in order, each with its first
    // character: whole segments as shaped, a segment cut short shaped anew.
    void forEachRun(const Item& item, int start, int end,
                    const std::function<void(int firstChar, const ShapedRun& run)>& each) const;
    static std::size_t segmentAt(const Item& item, int c);  // the segment holding a character
    static int segmentEnd(const Item& item, std::size_t s);
    std::shared_ptr<const ShapedRun> shapedAnew(const Item& item, int from, int to) const;
    int characterAt(std::size_t stringByte) const;  // the character index of a string byte
    // The character that begins at `p` in well-formed UTF-8 (the text, a
    // paragraph handles() takes), decoded here, as every character is read;
    // and the character `c` of the text.
    static char32_t characterOf(const char* p) {
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        if (b[0] < 0x80) return b[0];
        if (b[0] < 0xE0) return (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu);
        if (b[0] < 0xF0) return (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
        return (b[0] & 0x07u) << 18 | (b[1] & 0x3Fu) << 12 | (b[2] & 0x3Fu) << 6 | (b[3] & 0x3Fu);
    }
    char32_t textCharacter(int c) const { return characterOf(text_.data() + charBytes_[c]); }
    // The byte of the paragraph's text where an attribute that starts or
    // ends at a string byte does: an inserted separator goes with the text
    // after its break.
    std::size_t attributeByte(std::size_t stringByte) const;
    std::size_t stringByte(int character) const;
    std::size_t offsetOf(int character) const;  // UTF-16, in the whole string
    void emptyLineExtents(int& top, int& bottom) const;
    // The first item that holds a character of the line, or the line's place.
    std::vector<Item>::const_iterator firstItemOf(const Line& line) const;
    void lineExtents(const Line& line, int& top, int& bottom) const;
    int baselineOf(const Item& item, unsigned tag) const;
    // The baseline a line's runs are aligned on: that of its first run's
    // script, where the first run's font places it.
    struct LineBaseline {
        unsigned tag = 0;
        int baseline = 0;
    };
    // How far down from the line's baseline the item's glyphs stand (its
    // font's place for the line's baseline, and its rise).
    int shiftOf(const Item& item, LineBaseline& line) const;

    graphics::FontSystem::ContextLease lease_;
    PangoContext* context_ = nullptr;
    const AttributedString& string_;
    ParagraphSpan paragraph_;
    std::size_t from_ = 0;
    std::size_t byteFrom_ = 0;
    std::size_t byteEnd_ = 0;
    std::vector<std::size_t> breakBytes_;  // string bytes before which a line separator is inserted
    std::string text_;
    std::vector<int> charBytes_;  // of each character in text_, and its end
    std::vector<PangoLogAttr> attrs_;
    std::vector<int> widths_;  // of each character, as the breaker sees them
    std::vector<long> sums_;   // of the widths before each character
    std::vector<int> drawn_;   // as set: final spaces taken out, justified
    std::vector<Item> items_;
    std::vector<Line> lines_;
    ParagraphStyle style_;
    graphics::FontDescriptionPtr baseFont_;
    graphics::Size space_;
    double originX_ = 0;
    int width_ = 0;
    int indent_ = 0;
    std::vector<int> tabStops_;
    bool sized_ = false;                   // holds a picture, sized to the frame
    ShapedParagraph* previous_ = nullptr;  // while itemizing
    bool direct_ = false;                  // itemized directly, breaks from the pair table
};

}  // namespace text
