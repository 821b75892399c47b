/*
 * Keeps the text as a UTF-8 string, but counts every range and caret position in UTF-16 units and
 * converts between the two at each edit. Every user edit, typed or deleted, goes through replace.
 * replace checks editability and the delegate, splices the string, puts the caret after the new
 * text and refreshes the content size. Becoming and resigning first responder ask the delegate
 * first and drive editing_, so the begin and end callbacks come in pairs. Measuring and drawing
 * both wrap the text to the bounds' width minus an inset on each side.
 */
#include "platform/ui/TextView.h"

#include <algorithm>

#include "platform/foundation/Utf16.h"
#include "platform/graphics/Painter.h"

namespace ui {

TextView::TextView(const Rect& frame) : ScrollView(frame) {
    setBackgroundColor(Color::white());
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate) {
    delegate_ = delegate;
    // The same object also becomes the scroll view's delegate; if it is already gone, lock gives
    // null and the scroll view gets an empty delegate.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

void TextView::setText(const std::string& text) {
    text_ = text;
    const std::size_t end = foundation::utf16Length(text_);
    // The caret goes to the end with zero length: for "héllo" it is {5, 0}.
    selection_ = {end, 0};
    updateContentSize();
}

void TextView::setFont(const graphics::Font& font) {
    font_ = font;
    updateContentSize();
}

void TextView::setEditable(bool on) {
    editable_ = on;
    if (!on && isFirstResponder()) resignFirstResponder();
}

void TextView::setSelectedRange(TextRange range) {
    const std::size_t n = foundation::utf16Length(text_);
    range.location = std::min(range.location, n);
    // Location is clamped first, so n - location can't underflow: with 5 units, {7, 3} becomes {5,
    // 0}.
    range.length = std::min(range.length, n - range.location);
    selection_ = range;
    if (auto d = textDelegate()) d->textViewDidChangeSelection(*this);
}

graphics::TextStyle TextView::textStyle() const {
    return {font_, alignment_, graphics::LineBreakMode::WordWrap, 0};
}

Size TextView::textSize() const {
    // Never negative: a view narrower than both insets is measured at width 0.
    const Float width = std::max<Float>(0, bounds().width() - 2 * kTextInset);
    return graphics::TextRenderer::measure(text_, textStyle(), width).size;
}

void TextView::updateContentSize() {
    const Size s = textSize();
    // Content height adds the inset above and below: text 30 high gives 46.
    setContentSize({bounds().width(), s.height + 2 * kTextInset});
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    auto d = textDelegate();
    // The delegate can refuse before the responder state changes; editing_ is set only once the
    // base call succeeds.
    if (d && !d->textViewShouldBeginEditing(*this)) return false;
    if (!View::becomeFirstResponder()) return false;
    editing_ = true;
    if (d) d->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto d = textDelegate(); d && !d->textViewShouldEndEditing(*this)) return false;
    return View::resignFirstResponder();
}

void TextView::didResignFirstResponder() {
    // This guard keeps the end callback to one per begin.
    if (!editing_) return;
    editing_ = false;
    if (auto d = textDelegate()) d->textViewDidEndEditing(*this);
}

void TextView::replace(TextRange range, const std::string& replacement) {
    if (!editable_) return;
    auto d = textDelegate();
    if (d && !d->shouldChangeTextInRange(*this, range, replacement)) return;
    const std::size_t from = foundation::utf8OffsetFromUtf16(text_, range.location);
    // Both ends become byte offsets into the UTF-8 string before the splice.
    const std::size_t to = foundation::utf8OffsetFromUtf16(text_, range.location + range.length);
    text_.replace(from, to - from, replacement);
    // The caret lands after the inserted text; deleting {2, 3} leaves {2, 0}.
    selection_ = {range.location + foundation::utf16Length(replacement), 0};
    updateContentSize();
    if (d) d->textViewDidChange(*this);
}

void TextView::insertText(const std::string& text) {
    // Empty input is dropped without asking the delegate or moving the caret.
    if (!text.empty()) replace(selection_, text);
}

void TextView::deleteBackward() {
    if (selection_.length > 0) {
        replace(selection_, "");
        return;
    }
    if (selection_.location == 0) return;
    // One character back, a surrogate pair included.
    const std::size_t end = foundation::utf8OffsetFromUtf16(text_, selection_.location);
    const std::size_t start = foundation::previousCharacterStart(text_, end);
    const std::size_t from16 = foundation::utf16OffsetFromUtf8(text_, start);
    // For "a😀" with the caret at 3, the previous character starts at unit 1, so {1, 2} is removed,
    // both halves of the pair.
    replace({from16, selection_.location - from16}, "");
}

void TextView::touchesEnded(const Touches& touches, const Event& event) {
    if (editable_) {
        // An editable view takes the tap to start editing and doesn't pass it to the scroll view.
        becomeFirstResponder();
        return;
    }
    ScrollView::touchesEnded(touches, event);
}

void TextView::layoutSubviews() {
    // Wrapping depends on width, so only a width change needs a remeasure.
    if (contentSize().width != bounds().width()) updateContentSize();
}

void TextView::draw(graphics::Painter& painter) {
    const Rect b = bounds();
    // The area is at least as tall as the bounds and spans the whole content height, so wrapped
    // text runs on into the scrolled region.
    const Rect area{kTextInset, kTextInset, std::max<Float>(0, b.width() - 2 * kTextInset),
                    std::max<Float>(b.height(), contentSize().height)};
    if (text_.empty()) {
        if (!placeholder_.empty())
            graphics::TextRenderer::draw(painter, placeholder_, area, textStyle(),
                                         placeholderColor_);
    } else {
        graphics::TextRenderer::draw(painter, text_, area, textStyle(), textColor_);
    }
    // The scroll view's own drawing comes after the text, so it lands on top.
    ScrollView::draw(painter);
}

}  // namespace ui
