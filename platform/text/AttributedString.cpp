/*
 * Stores styled text as one UTF-8 string with runs that give each stretch its attributes and its
 * UTF-16 range, and converts between UTF-16 offsets and byte offsets. The constructor builds a
 * table of marks for every run. A conversion first binary-searches for the run, then for the last
 * mark at or before the offset, and converts only the few characters from that mark on. Substrings
 * and attribute copies go back through AttributedStringBuilder or the constructor, so the marks
 * are rebuilt for the new runs.
 */
#include "platform/text/AttributedString.h"

#include <glib.h>

#include <algorithm>

#include "platform/foundation/Utf16.h"
#include "platform/text/AttributedStringBuilder.h"

namespace text {

namespace {

// A mark is set once at least this many units have been passed since the last one, so a conversion
// that starts at a mark crosses only about this many units.
constexpr std::size_t kUnitsBetweenMarks = 16;

}  // namespace

AttributedString::AttributedString(std::string utf8, std::size_t utf16Length, std::vector<Run> runs)
    : text_(std::move(utf8)), length_(utf16Length), runs_(std::move(runs)) {
    // Must come after the members are set, because markRuns reads text_ and runs_.
    markRuns();
}

// The conversions read a run from its start a character at a time; each
// mark is a place that reading passes, so starting there gives the same.
// Well-formed text is read here by its lead bytes, as the conversions read
// it; other text through the conversions themselves.
void AttributedString::markRuns() {
    firstMark_.reserve(runs_.size() + 1);
    for (const Run& run : runs_) {
        // Records the index of this run's first mark, so the conversions search only this run's
        // own marks.
        firstMark_.push_back(marks_.size());
        std::string_view bytes(text_.data() + run.byteStart, run.byteLength);
        if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr))
            markWellFormed(run, bytes);
        else
            markAny(run, bytes);
    }
    // A final entry past the last run, so that firstMark_[r + 1] bounds the marks of every run,
    // the last one included.
    firstMark_.push_back(marks_.size());
}

void AttributedString::markWellFormed(const Run& run, std::string_view bytes) {
    Mark mark{run.range.location, run.byteStart};
    std::size_t units = 0;
    marks_.push_back(mark);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        i += length;
        // A four-byte character is a surrogate pair, which is two UTF-16 units; every shorter one
        // is one unit. For example, after sixteen ASCII bytes the count reaches 16, and a mark
        // goes 16 units and 16 bytes past the run's start.
        units += length == 4 ? 2 : 1;
        // No mark is set at the run's end, because that place is the next run's own first mark.
        if (units >= kUnitsBetweenMarks && i < bytes.size()) {
            mark.unit += units;
            mark.byte = run.byteStart + i;
            marks_.push_back(mark);
            units = 0;
        }
    }
}

void AttributedString::markAny(const Run& run, std::string_view bytes) {
    Mark mark{run.range.location, run.byteStart};
    std::size_t done = 0;
    while (true) {
        marks_.push_back(mark);
        std::string_view rest = bytes.substr(done);
        std::size_t step = foundation::utf8OffsetFromUtf16(rest, kUnitsBetweenMarks);
        // A zero step would never advance, and a step that reaches the end would put a mark at the
        // next run's start, so either one ends this run's marks.
        if (step == 0 || step >= rest.size()) break;
        mark.unit += foundation::utf16OffsetFromUtf8(rest, step);
        mark.byte += step;
        done += step;
    }
}

std::string AttributedString::plainText() const {
    std::string out;
    out.reserve(text_.size());
    std::string_view marker = kObjectReplacementUtf8;
    std::size_t pos = 0;
    while (pos < text_.size()) {
        auto found = text_.find(marker, pos);
        if (found == std::string::npos) found = text_.size();
        out.append(text_, pos, found - pos);
        // At the end, pos stays at the size and the loop stops; otherwise the three bytes of the
        // marker are skipped.
        pos = found == text_.size() ? found : found + marker.size();
    }
    return out;
}

std::size_t AttributedString::runIndexAt(std::size_t offset) const {
    if (offset >= length_) return runs_.size();
    // Finds the last run that starts at or before the offset. Runs start at 0 without gaps, so
    // that run holds the offset. For example, with runs at 0 and 5, offset 5 gives index 1.
    auto it = std::upper_bound(runs_.begin(), runs_.end(), offset,
                               [](std::size_t o, const Run& r) { return o < r.range.location; });
    return static_cast<std::size_t>(it - runs_.begin()) - 1;
}

const TextAttributes* AttributedString::attributesAt(std::size_t offset,
                                                     TextRange* effectiveRange) const {
    std::size_t index = runIndexAt(offset);
    if (index >= runs_.size()) return nullptr;
    if (effectiveRange) *effectiveRange = runs_[index].range;
    return &runs_[index].attributes;
}

std::size_t AttributedString::byteOffset(std::size_t utf16Offset) const {
    if (utf16Offset >= length_) return text_.size();
    const std::size_t index = runIndexAt(utf16Offset);
    const Run& run = runs_[index];
    // Searching from the run's second mark and stepping back one gives the last mark at or before
    // the offset, or the run's first mark when no later one qualifies. For example, in an ASCII
    // run with marks at 0, 16 and 32, offset 40 converts 8 units from the mark at 32.
    auto mark = std::upper_bound(marks_.begin() + firstMark_[index] + 1,
                                 marks_.begin() + firstMark_[index + 1], utf16Offset,
                                 [](std::size_t u, const Mark& m) { return u < m.unit; }) -
                1;
    std::string_view bytes(text_.data() + mark->byte, run.byteStart + run.byteLength - mark->byte);
    return mark->byte + foundation::utf8OffsetFromUtf16(bytes, utf16Offset - mark->unit);
}

std::size_t AttributedString::utf16Offset(std::size_t byteOffset) const {
    if (byteOffset >= text_.size()) return length_;
    // Finds the run holding the byte by its byte start, the same way byteOffset finds it by units.
    auto it = std::upper_bound(runs_.begin(), runs_.end(), byteOffset,
                               [](std::size_t b, const Run& r) { return b < r.byteStart; });
    const std::size_t index = static_cast<std::size_t>(it - runs_.begin()) - 1;
    const Run& run = runs_[index];
    auto mark = std::upper_bound(marks_.begin() + firstMark_[index] + 1,
                                 marks_.begin() + firstMark_[index + 1], byteOffset,
                                 [](std::size_t b, const Mark& m) { return b < m.byte; }) -
                1;
    std::string_view bytes(text_.data() + mark->byte, run.byteStart + run.byteLength - mark->byte);
    return mark->unit + foundation::utf16OffsetFromUtf8(bytes, byteOffset - mark->byte);
}

std::string AttributedString::substring(TextRange range) const {
    std::size_t from = byteOffset(range.location);
    // The end is clamped to the length, and there byteOffset returns the text's size.
    std::size_t to = byteOffset(std::min(range.end(), length_));
    return text_.substr(from, to - from);
}

AttributedString AttributedString::attributedSubstring(TextRange range) const {
    AttributedStringBuilder builder;
    std::size_t end = std::min(range.end(), length_);
    // Starts at the run holding the start. An offset past the end gives runs_.size(), and so an
    // empty result. Each run is clipped to the range, and the builder joins neighbouring pieces
    // that have equal attributes.
    for (std::size_t i = runIndexAt(range.location); i < runs_.size(); ++i) {
        const Run& run = runs_[i];
        if (run.range.location >= end) break;
        std::size_t from = byteOffset(std::max(run.range.location, range.location));
        std::size_t to = byteOffset(std::min(run.range.end(), end));
        builder.append(std::string_view(text_).substr(from, to - from), run.attributes);
    }
    return std::move(builder).build();
}

AttributedString AttributedString::withAttributes(
    const std::function<void(TextAttributes&)>& change) const {
    // The text is copied as it is; the constructor recomputes the marks, which depend only on the
    // text and the run bounds.
    std::vector<Run> runs = runs_;
    for (Run& run : runs) change(run.attributes);
    return AttributedString(text_, length_, std::move(runs));
}

}  // namespace text
