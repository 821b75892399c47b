/*
 * Builds one attributed string from a stream of block, text, break, attachment and cell calls,
 * keeping the open paragraph's style in current_ and the last closed one in last_. Text reaches
 * the builder through emit, which tags each run with the open paragraph's style, while attachments
 * go straight to the builder. Paragraphs open lazily on their first content and close at block
 * boundaries or in finish. Collapsed white space waits as a pending space that is written only
 * before later content, never after a break or another space. While cellDepth_ is above zero the
 * row stays one paragraph: blocks only queue a line separator, and nested tables become
 * space-separated words.
 */
#include "platform/text/TextFlow.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace text {

namespace {

// The first test rejects printable ASCII at once. Bytes of 0x80 and up are negative where char is
// signed, so they also pass it, but they then match none of the five spaces.
bool isCollapsibleSpace(char c) {
    return c <= ' ' && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f');
}

// Returns the index of the first collapsible space at or after pos, or text.size() if there is
// none. Other control bytes belong to the word: they only stop the eight-byte scan, and the byte
// loop then steps over them.
std::size_t wordEnd(std::string_view text, std::size_t pos) {
    // Eight bytes at a time while none of them is a control character or a
    // space (CJK paragraphs have no spaces at all).
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    while (pos + 8 <= text.size()) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + pos, sizeof word);
        // Subtracting 0x21 from each byte sets its high bit when the byte is below 0x21. Masking
        // with ~word drops bytes that already had the high bit set, so UTF-8 multibyte sequences
        // never stop the scan.
        if ((word - kOnes * 0x21) & ~word & kHighs) break;  // some byte below 0x21
        pos += 8;
    }
    while (pos < text.size() && !isCollapsibleSpace(text[pos])) ++pos;
    return pos;
}

}  // namespace

// The root format is formats_[0]. The blocks never pop it, so formats_.back() always exists when a
// paragraph opens.
TextFlow::TextFlow(ParagraphStyle rootFormat) {
    formats_.push_back(std::move(rootFormat));
}

// Inside a cell the row must stay one paragraph, so a block only asks for a line break before the
// cell's next content. Its format is still pushed so that the matching endBlock pops the right
// entry.
void TextFlow::beginBlock(ParagraphStyle format, double spacingBefore) {
    if (cellDepth_ > 0) {
        cellBreakPending_ = true;
        formats_.push_back(std::move(format));
        return;
    }
    // An open paragraph closes with no spacing after. The new spacing before is kept as the
    // largest one requested until a paragraph opens, so nested blocks that open together give one
    // margin.
    if (current_) endParagraph(0);
    formats_.push_back(std::move(format));
    pendingBefore_ = std::max(pendingBefore_, spacingBefore);
}

void TextFlow::endBlock(double spacingAfter) {
    if (cellDepth_ > 0) {
        cellBreakPending_ = true;
        if (formats_.size() > 1) formats_.pop_back();
        return;
    }
    // With no paragraph open, the margin goes onto the paragraph already closed, again as a
    // maximum: 12 already there and 8 requested keeps 12.
    if (current_) {
        endParagraph(spacingAfter);
    } else if (last_) {
        last_->paragraphSpacing = std::max(last_->paragraphSpacing, spacingAfter);
    }
    if (formats_.size() > 1) formats_.pop_back();
}

void TextFlow::openParagraphIfNeeded() {
    // In a cell the row paragraph is already open, because beginCell opened it. A separator goes
    // in only when a block boundary came after some content of this cell, so a block at the cell's
    // start adds no empty line.
    if (current_ && cellDepth_ > 0) {
        if (cellBreakPending_ && cellHasContent_) {
            emit(kLineSeparatorUtf8, lastAttributes_);
            lastWasBreak_ = true;
            pendingSpace_ = false;
        }
        cellBreakPending_ = false;
        cellHasContent_ = true;
        // A marker in a cell is followed by a space, not a tab, because a tab would split the
        // cell.
        if (!marker_.empty()) {
            emit(marker_ + " ", markerAttributes_);
            marker_.clear();
            lastWasSpace_ = true;
        }
        return;
    }
    if (current_) return;
    // White space before the first content of a paragraph is dropped.
    pendingSpace_ = false;
    // Each paragraph gets its own copy of the innermost format, so the spacing and indents set
    // below change only this paragraph.
    current_ = std::make_shared<ParagraphStyle>(formats_.back());
    current_->paragraphSpacingBefore = pendingBefore_;
    pendingBefore_ = 0;
    lastWasSpace_ = false;
    lastWasBreak_ = false;
    if (!marker_.empty()) {
        std::string marker = std::move(marker_);
        marker_.clear();
        // With headIndent 36 and hang 20, the first line starts at 16, and the tab stop inserted
        // at 36 moves the text after the marker's tab to where wrapped lines begin. A hang larger
        // than the indent pins the first line at 0.
        current_->firstLineHeadIndent = std::max(0.0, current_->headIndent - markerHang_);
        current_->tabStops.insert(current_->tabStops.begin(), current_->headIndent);
        emit(marker + "\t", markerAttributes_);
        lastWasSpace_ = true;
    }
}

void TextFlow::emit(std::string_view text, const TextAttributes& attributes) {
    // Runs of one paragraph mostly share their attributes: copy them only
    // when they change.
    if (lastAttributes_.paragraphStyle != current_ || !sameApartFromParagraph(attributes)) {
        lastAttributes_ = attributes;
        lastAttributes_.paragraphStyle = current_;
    }
    if (cellDepth_ > 0 && text.find('\t') != std::string_view::npos) {
        // Tabs separate the cells of a row.
        std::string spaced(text);
        std::replace(spaced.begin(), spaced.end(), '\t', ' ');
        builder_.append(spaced, lastAttributes_);
        return;
    }
    builder_.append(text, lastAttributes_);
}

// Every attribute except paragraphStyle, which emit checks by pointer.
bool TextFlow::sameApartFromParagraph(const TextAttributes& attributes) const {
    const TextAttributes& last = lastAttributes_;
    return attributes.font == last.font && attributes.color == last.color &&
           attributes.underline == last.underline &&
           attributes.baselineOffset == last.baselineOffset && attributes.link == last.link &&
           attributes.attachment == last.attachment && attributes.language == last.language;
}

void TextFlow::flushPendingSpace() {
    if (pendingSpace_ && current_ && !lastWasSpace_ && !lastWasBreak_) {
        emit(" ", pendingSpaceAttributes_);
        lastWasSpace_ = true;
    }
    pendingSpace_ = false;
}

void TextFlow::endParagraph(double spacingAfter) {
    pendingSpace_ = false;
    // One trailing line break adds no empty line, as in a browser.
    std::string_view separator = kLineSeparatorUtf8;
    const std::string& text = builder_.string();
    // The separator is removed only when the last thing appended was a break, so a break followed
    // by more text keeps its separator.
    if (lastWasBreak_ && text.size() >= separator.size() &&
        text.compare(text.size() - separator.size(), separator.size(), separator) == 0) {
        builder_.removeLastBytes(separator.size());
    }
    // The closing newline must carry no attachment, link or underline. When none is set and the
    // style is this paragraph's, the last attributes are reused unchanged; otherwise a stripped
    // copy is used.
    if (!lastAttributes_.attachment && !lastAttributes_.link && !lastAttributes_.underline &&
        lastAttributes_.paragraphStyle == current_) {
        builder_.append("\n", lastAttributes_);
    } else {
        TextAttributes newline = lastAttributes_;
        newline.attachment.reset();
        newline.link.reset();
        newline.underline = false;
        newline.paragraphStyle = current_;
        builder_.append("\n", newline);
    }
    current_->paragraphSpacing = std::max(current_->paragraphSpacing, spacingAfter);
    // last_ keeps the style so that later endBlock margins and keepLastWithNext still reach this
    // paragraph.
    last_ = std::move(current_);
    current_.reset();
    ++paragraphCount_;
    lastWasSpace_ = false;
    lastWasBreak_ = false;
}

void TextFlow::appendCollapsed(std::string_view text, const TextAttributes& attributes,
                               bool keepNewlines) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (keepNewlines && text[pos] == '\n') {
            appendLineBreak(attributes);
            ++pos;
            continue;
        }
        if (isCollapsibleSpace(text[pos])) {
            if (!pendingSpace_) pendingSpaceAttributes_ = attributes;
            pendingSpace_ = true;
            ++pos;
            continue;
        }
        // With no paragraph open, "  one two\n three " loses its leading spaces when the paragraph
        // opens. It appends "one two three" in one call and leaves the trailing space pending.
        std::size_t end = wordEnd(text, pos);
        openParagraphIfNeeded();
        flushPendingSpace();
        // With newlines kept, each word goes out alone, because a newline must reach
        // appendLineBreak rather than be joined as a space.
        if (keepNewlines || end == text.size()) {
            emit(text.substr(pos, end - pos), attributes);
        } else {
            // The words after the first and the single spaces between them
            // share the text's attributes: one append for all of them.
            scratch_.assign(text.data() + pos, end - pos);
            pos = end;
            while (pos < text.size()) {
                std::size_t word = pos;
                while (word < text.size() && isCollapsibleSpace(text[word])) ++word;
                // The loop stops before trailing white space and leaves pos at the last word's
                // end, so the outer loop turns that white space into a pending space.
                if (word == text.size()) break;
                end = wordEnd(text, word);
                scratch_ += ' ';
                scratch_.append(text.data() + word, end - word);
                pos = end;
            }
            emit(scratch_, attributes);
        }
        lastWasSpace_ = false;
        lastWasBreak_ = false;
        pos = end;
    }
}

void TextFlow::appendPreserved(std::string_view text, const TextAttributes& attributes) {
    std::size_t pos = 0;
    // The line break right after the opening of a preformatted block is
    // not part of its content.
    if (!current_ && !text.empty() && text.front() == '\n') pos = 1;
    // A collapsed space still pending from earlier text is dropped, not written before the
    // preserved text.
    pendingSpace_ = false;
    while (pos < text.size()) {
        if (text[pos] == '\n') {
            appendLineBreak(attributes);
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\n') ++end;
        std::string_view chunk = text.substr(pos, end - pos);
        // Carriage returns are removed, so CRLF endings give one line break each. Chunks that end
        // up empty open no paragraph.
        if (chunk.find('\r') != std::string_view::npos) {
            scratch_.assign(chunk);
            scratch_.erase(std::remove(scratch_.begin(), scratch_.end(), '\r'), scratch_.end());
            chunk = scratch_;
        }
        if (!chunk.empty()) {
            openParagraphIfNeeded();
            emit(chunk, attributes);
            lastWasSpace_ = false;
            lastWasBreak_ = false;
        }
        pos = end;
    }
}

void TextFlow::appendText(std::string_view text, const TextAttributes& attributes,
                          WhiteSpace whiteSpace) {
    // PreLine collapses spaces but turns each newline into a line break. Any mode not listed
    // collapses newlines too.
    switch (whiteSpace) {
        case WhiteSpace::Pre:
        case WhiteSpace::PreWrap:
            appendPreserved(text, attributes);
            break;
        case WhiteSpace::PreLine:
            appendCollapsed(text, attributes, true);
            break;
        default:
            appendCollapsed(text, attributes, false);
            break;
    }
}

void TextFlow::appendLineBreak(const TextAttributes& attributes) {
    openParagraphIfNeeded();
    // A break opens a paragraph if none is open and discards any pending space, so space just
    // before a break is lost.
    pendingSpace_ = false;
    // A line break within the paragraph: the next line is no new paragraph
    // and gets no first-line indent.
    if (attributes.link || attributes.underline) {
        TextAttributes plain = attributes;
        plain.link.reset();
        plain.underline = false;
        emit(kLineSeparatorUtf8, plain);
    } else {
        emit(kLineSeparatorUtf8, attributes);
    }
    // This stops the next pending space from being written. It also lets endParagraph drop this
    // separator if nothing follows it.
    lastWasBreak_ = true;
    lastWasSpace_ = false;
}

void TextFlow::appendAttachment(std::shared_ptr<const TextAttachment> attachment,
                                const TextAttributes& attributes) {
    openParagraphIfNeeded();
    flushPendingSpace();
    // Attachments bypass emit, so the paragraph style is set here and lastAttributes_ is updated
    // by hand. The attachment it now holds sends endParagraph down its stripped-copy path.
    TextAttributes withParagraph = attributes;
    withParagraph.paragraphStyle = current_;
    builder_.appendAttachment(std::move(attachment), withParagraph);
    lastAttributes_ = withParagraph;
    lastWasSpace_ = false;
    lastWasBreak_ = false;
}

void TextFlow::beginCell(const TextAttributes& separator) {
    if (cellDepth_ > 0) {
        ++cellDepth_;
        // A table in a cell: its cells are words of the line.
        openParagraphIfNeeded();
        // The separator's attributes become the pending space between the nested cells' text,
        // which is written only if more content follows.
        pendingSpace_ = true;
        pendingSpaceAttributes_ = separator;
        return;
    }
    // In the outermost table, the first cell opens the row paragraph directly, and each later cell
    // is preceded by one tab. A pending marker is written later by the cell branch of
    // openParagraphIfNeeded.
    if (current_) {
        emit("\t", separator);
    } else {
        current_ = std::make_shared<ParagraphStyle>(formats_.back());
        current_->paragraphSpacingBefore = pendingBefore_;
        pendingBefore_ = 0;
    }
    ++cellDepth_;
    pendingSpace_ = false;
    lastWasSpace_ = false;
    lastWasBreak_ = true;  // no space at the start of a cell
    // A fresh cell has no content, so a block boundary before its first text adds no separator.
    cellHasContent_ = false;
    cellBreakPending_ = false;
}

void TextFlow::endCell() {
    // Depth never drops below zero on an unmatched call. Pending space is dropped so that a cell's
    // trailing white space does not reach the next cell.
    if (cellDepth_ > 0) --cellDepth_;
    pendingSpace_ = false;
}

void TextFlow::setPendingMarker(std::string marker, const TextAttributes& attributes, double hang) {
    marker_ = std::move(marker);
    markerAttributes_ = attributes;
    markerHang_ = hang;
}

AttributedString TextFlow::finish() && {
    // An open paragraph is closed first so that the last paragraph also ends with its newline.
    if (current_) endParagraph(0);
    return std::move(builder_).build();
}

}  // namespace text
