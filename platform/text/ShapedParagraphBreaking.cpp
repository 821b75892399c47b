// The greedy line breaking of a ShapedParagraph. It takes the items of a
// line as Pango's layout (PANGO_WRAP_WORD, no hyphens) takes them, so that
// the lines come out the same, overflowing ones included: an item that fits
// whole is taken whole; else it breaks at its last break opportunity that
// fits; where it has none, the line goes back to the last item it could
// have broken in; and where the line has no break opportunity at all, the
// item overflows. A line's width leaves out the spaces it ends with.

#include <algorithm>

#include "platform/text/ShapedParagraph.h"

namespace text {

class ShapedParagraph::Breaker {
  public:
    explicit Breaker(ShapedParagraph& p) : p_(p), count_(static_cast<int>(p.widths_.size())) {}

    void run() {
        std::size_t item = 0;
        int position = 0;
        if (count_ == 0) {
            p_.lines_.push_back({0, 0, false});
            return;
        }
        while (position < count_) {
            Line line;
            line.start = position;
            line.wrapped = breakLine(item, position);
            line.end = position;
            p_.lines_.push_back(line);
        }
    }

  private:
    enum class Result { AllFit, EmptyFit, SomeFit, NoneFit, Separator };

    // How far from the end of the room a break is measured exactly; more
    // than shaping a piece apart changes its width by.
    static constexpr int kNearEnd = 10 * PANGO_SCALE;

    bool canBreakAt(int position) const {
        return position == count_ || p_.attrs_[position].is_line_break;
    }

    // What breaking after `count` characters from `start` takes off the
    // width: the space before the break.
    int extraWidth(int start, int count) const {
        if (count > 0 && p_.attrs_[start + count - 1].is_white)
            return -p_.widths_[start + count - 1];
        return 0;
    }

    bool canBreakIn(int start, int count, bool atStart) const {
        for (int i = atStart ? 0 : 1; i < count; ++i) {
            if (canBreakAt(start + i)) return true;
        }
        return false;
    }

    int itemEnd(std::size_t item) const {
        return p_.items_[item].firstChar + p_.items_[item].numChars;
    }

    // Lays the piece of the item from `position` on into the line; on a
    // break, `position` is where the next line begins.
    Result place(std::size_t item, int& position, bool hasRuns, bool forceFit, bool noBreakAtEnd) {
        const Item& piece = p_.items_[item];
        const int start = position;
        const int count = itemEnd(item) - start;
        if (piece.separator && start == piece.firstChar) {
            position = itemEnd(item);
            return Result::Separator;
        }
        // A tab is as wide as the way from where the line has got to to
        // the next stop.
        if (piece.tab) p_.widths_[start] = p_.tabWidth(p_.lines_.size(), reached());
        int width = piece.tab ? p_.widths_[start]
                              : static_cast<int>(p_.sums_[start + count] - p_.sums_[start]);
        int extra = !noBreakAtEnd && canBreakAt(start + count) ? extraWidth(start, count) : 0;
        if (!noBreakAtEnd && (width + extra <= remaining_ || (count == 1 && !hasRuns))) {
            // Checked again as the piece shapes on its own.
            width = p_.shapedWidth(piece, start, start + count);
            if (width + extra <= remaining_ || (count == 1 && !hasRuns)) {
                remaining_ = std::max(remaining_ - width, 0);
                position = start + count;
                return Result::AllFit;
            }
        }
        const bool lastItem = item + 1 == p_.items_.size();
        int breakCount = count, breakWidth = width, breakExtra = extra;
        int w = 0;
        const int limit = noBreakAtEnd ? count : count + 1;
        for (int n = 0; n < limit; ++n) {
            int e = extraWidth(start, n);
            // Breaks near the end of the room are measured as the line's
            // part of the item shapes on its own, which can be narrower
            // (a kerned pair cut) or wider than its share of the item.
            if (std::min(w + e, w) > remaining_ + kNearEnd && breakCount < count) break;
            if (canBreakAt(start + n) && (n > 0 || hasRuns)) {
                if (n == 0 || w + e < remaining_ - kNearEnd) {
                    breakCount = n;
                    breakWidth = w;
                    breakExtra = e;
                } else {
                    int measured = p_.shapedWidth(piece, start, start + n);
                    int measuredExtra = n < count || !lastItem ? e : 0;
                    if (breakCount == count || measured + measuredExtra <= remaining_ ||
                        measured + measuredExtra < breakWidth + breakExtra) {
                        breakCount = n;
                        breakWidth = measured;
                        breakExtra = measuredExtra;
                    }
                }
            }
            if (n < count) w += p_.widths_[start + n];
        }
        if (!forceFit && breakWidth + breakExtra > remaining_) return Result::NoneFit;
        remaining_ = std::max(remaining_ - (breakWidth + breakExtra), 0);
        position = start + breakCount;
        if (breakCount == count) return Result::AllFit;
        return breakCount == 0 ? Result::EmptyFit : Result::SomeFit;
    }

    // How far into the line its pieces reach, as Pango counts it: its room
    // (none where the indent takes more) less what remains.
    int reached() const {
        return std::max(p_.roomOf(p_.lines_.size()), 0) - std::max(remaining_, 0);
    }

    std::size_t itemAt(std::size_t from, int position) const {
        while (from + 1 < p_.items_.size() && itemEnd(from) <= position) ++from;
        while (from > 0 && p_.items_[from].firstChar > position) --from;
        return from;
    }

    // Fills one line from `position`; returns whether it was wrapped (or
    // ended at a line separator).
    bool breakLine(std::size_t& item, int& position) {
        remaining_ = p_.roomOf(p_.lines_.size());
        bool haveBreak = false;
        int breakRemaining = 0, breakPosition = 0;
        int runs = 0;
        while (position < count_) {
            item = itemAt(item, position);
            const int start = position;
            const int count = itemEnd(item) - start;
            const int before = remaining_;
            const bool hasRuns = runs > 0;
            Result result = place(item, position, hasRuns, !haveBreak, false);
            switch (result) {
                case Result::AllFit:
                    if (canBreakIn(start, count, hasRuns)) {
                        haveBreak = true;
                        breakRemaining = before;
                        breakPosition = start;
                    }
                    ++runs;
                    break;
                case Result::EmptyFit:
                case Result::SomeFit:
                case Result::Separator:
                    return true;
                case Result::NoneFit:
                    // Back to the item with the last break opportunity.
                    position = breakPosition;
                    remaining_ = breakRemaining;
                    item = itemAt(item, position);
                    place(item, position, position > 0 && hasRunsBefore(breakPosition), true, true);
                    return true;
            }
        }
        return false;
    }

    // Whether the line holds items before the one at `position`: the line
    // began before it.
    bool hasRunsBefore(int position) const { return position > lineStart(); }
    int lineStart() const { return p_.lines_.empty() ? 0 : p_.lines_.back().end; }

    ShapedParagraph& p_;
    const int count_;
    int remaining_ = 0;
};

void ShapedParagraph::breakLines() {
    Breaker(*this).run();
}

}  // namespace text
