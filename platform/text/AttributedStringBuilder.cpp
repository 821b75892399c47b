/*
 * Collects UTF-8 text and its runs while appending, keeping the UTF-16 length and each run's unit
 * range and byte range in step with the text. An append with the same attributes as the last run
 * extends that run, and an attachment always starts a run of its own. Building hands the text and
 * runs to AttributedString, moving them out of an rvalue builder and copying them otherwise.
 */
#include "platform/text/AttributedStringBuilder.h"

#include "platform/foundation/Utf16.h"

namespace text {

void AttributedStringBuilder::append(std::string_view utf8, const TextAttributes& attributes) {
    if (utf8.empty()) return;
    // Units are counted before the text is appended, so a new run's range starts at the old
    // length.
    std::size_t units = foundation::utf16Length(utf8);
    if (!runs_.empty() && runs_.back().attributes == attributes) {
        runs_.back().range.length += units;
        runs_.back().byteLength += utf8.size();
    } else {
        runs_.push_back({{length_, units}, text_.size(), utf8.size(), attributes});
    }
    text_.append(utf8);
    length_ += units;
}

void AttributedStringBuilder::appendAttachment(std::shared_ptr<const TextAttachment> attachment,
                                               TextAttributes attributes) {
    attributes.attachment = std::move(attachment);
    // Each attachment keeps a run of its own even next to an equal one.
    runs_.push_back({{length_, 1}, text_.size(), 3, std::move(attributes)});
    text_.append(kObjectReplacementUtf8);
    length_ += 1;
}

void AttributedStringBuilder::append(const AttributedString& other) {
    for (const auto& run : other.runs()) {
        if (run.attributes.attachment) {
            // Attachment runs go through appendAttachment so they stay apart from neighbours with
            // equal attributes; other runs may merge into the builder's last run.
            appendAttachment(run.attributes.attachment, run.attributes);
        } else {
            append(std::string_view(other.string()).substr(run.byteStart, run.byteLength),
                   run.attributes);
        }
    }
}

const TextAttributes* AttributedStringBuilder::lastAttributes() const {
    return runs_.empty() ? nullptr : &runs_.back().attributes;
}

void AttributedStringBuilder::removeLastBytes(std::size_t count) {
    while (count > 0 && !runs_.empty()) {
        auto& run = runs_.back();
        std::size_t take = std::min(count, run.byteLength);
        std::string_view tail(text_.data() + run.byteStart + run.byteLength - take, take);
        // Units are counted from the bytes removed. An emptied run is dropped, and the loop goes
        // on to the run before it. For example, removing 4 bytes when the last run has 3 removes
        // that run and then 1 byte of the one before.
        std::size_t units = foundation::utf16Length(tail);
        run.byteLength -= take;
        run.range.length -= units;
        length_ -= units;
        text_.resize(text_.size() - take);
        count -= take;
        if (run.byteLength == 0) runs_.pop_back();
    }
}

AttributedString AttributedStringBuilder::build() && {
    return AttributedString(std::move(text_), length_, std::move(runs_));
}

AttributedString AttributedStringBuilder::build() const& {
    return AttributedString(text_, length_, runs_);
}

}  // namespace text
