/*
 * Keeps the text as UTF-8 while the delegate sees UTF-16 ranges. Typing and backspace build a
 * range, and replace lets the delegate veto it, converts it to byte offsets and edits. Editing
 * follows the responder: becomeFirstResponder sets editing_ after the delegate agrees,
 * didResignFirstResponder clears it, and every change of text or editing reruns updateClearButton.
 * draw paints the border, the text or placeholder, and while editing a caret after the text.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/Utf16.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr Float kInset = 7;
constexpr Float kClearSize = 19;

// The byte length of the last character of a UTF-8 text.
std::size_t lastCharacterBytes(const std::string& s) {
    // For "aé", three bytes whose last character starts at byte 1, this gives 2.
    return s.size() - foundation::previousCharacterStart(s, s.size());
}
}  // namespace

TextField::TextField(const Rect& frame) : Control(frame) {
    clearButton_ = std::make_shared<Button>(ButtonType::Custom, Rect(0, 0, kClearSize, kClearSize));
    clearButton_->setTitle("×", ControlStateNormal);
    clearButton_->setTitleColor(Color::white(), ControlStateNormal);
    clearButton_->setBackgroundColor(Color::fromWhite(0.7));
    clearButton_->addAction([this](Control&) { clearText(); }, TouchUpInside);
    clearButton_->setHidden(true);
    addSubview(clearButton_);
}

void TextField::setText(const std::string& text) {
    text_ = text;
    updateClearButton();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearMode_ = mode;
    updateClearButton();
}

void TextField::updateClearButton() {
    bool shown = false;
    switch (clearMode_) {
        case TextFieldViewMode::Never:
            break;
        case TextFieldViewMode::WhileEditing:
            shown = editing_;
            break;
        case TextFieldViewMode::UnlessEditing:
            shown = !editing_;
            break;
        case TextFieldViewMode::Always:
            shown = true;
            break;
    }
    // An empty text hides the button in every mode, Always included.
    clearButton_->setHidden(!shown || text_.empty());
    // textRect narrows while the button shows, so the layout is redone.
    setNeedsLayout();
}

std::string TextField::displayText() const {
    if (!traits_.secureTextEntry) return text_;
    std::string bullets;
    // One bullet per UTF-16 code unit, so "ab" shows two.
    for (std::size_t i = 0, n = foundation::utf16Length(text_); i < n; ++i) bullets += "●";
    return bullets;
}

bool TextField::becomeFirstResponder() {
    // Already editing: the delegate is not asked again.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    auto d = delegate();
    if (d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (!View::becomeFirstResponder()) return false;
    editing_ = true;
    // Cleared without asking the delegate or sending EditingChanged.
    if (clearsOnBegin_) text_.clear();
    updateClearButton();
    if (d) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto d = delegate();
    // A refusal keeps the field first responder; the end of editing is reported from
    // didResignFirstResponder, not here.
    if (d && !d->textFieldShouldEndEditing(*this)) return false;
    return View::resignFirstResponder();
}

void TextField::didResignFirstResponder() {
    // Guard so the end-of-editing callbacks run once per editing session.
    if (!editing_) return;
    editing_ = false;
    updateClearButton();
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(EditingDidEnd);
}

void TextField::replace(TextRange range, const std::string& replacement) {
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement))
        return;
    // UTF-16 offsets become byte offsets: in "éa", range {1, 1} covers bytes 2 to 3.
    const std::size_t from = foundation::utf8OffsetFromUtf16(text_, range.location);
    const std::size_t to = foundation::utf8OffsetFromUtf16(text_, range.location + range.length);
    text_.replace(from, to - from, replacement);
    updateClearButton();
    sendActionsForControlEvents(EditingChanged);
}

void TextField::insertText(const std::string& text) {
    std::size_t start = 0;
    // A text "ab", newline, "cd" appends "ab", presses return, then appends "cd"; after a trailing
    // newline the last part is empty and skipped.
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        // With no newline found, npos as the length takes the rest.
        const std::string part = text.substr(start, nl == std::string::npos ? nl : nl - start);
        if (!part.empty()) replace({foundation::utf16Length(text_), 0}, part);
        if (nl == std::string::npos) break;
        pressReturn();
        start = nl + 1;
    }
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    const std::size_t bytes = lastCharacterBytes(text_);
    // A character of four UTF-8 bytes counts two UTF-16 units, so the range removes both.
    const std::size_t units = foundation::utf16Length(text_.substr(text_.size() - bytes));
    replace({foundation::utf16Length(text_) - units, units}, "");
}

void TextField::pressReturn() {
    // With the automatic return key and no text, the key does nothing and the delegate is not
    // told.
    if (traits_.enablesReturnKeyAutomatically && text_.empty()) return;
    // Holds the field while the delegate and actions run.
    auto keep = shared();
    if (auto d = delegate()) d->textFieldShouldReturn(*this);
    // The field resigns only when something listens for EditingDidEndOnExit.
    if (hasActions(EditingDidEndOnExit)) {
        sendActionsForControlEvents(EditingDidEndOnExit);
        resignFirstResponder();
    }
}

void TextField::clearText() {
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return;
    text_.clear();
    updateClearButton();
    sendActionsForControlEvents(EditingChanged);
}

void TextField::endTracking(const Touch&, const Event&) {
    if (isTouchInside()) becomeFirstResponder();
}

Rect TextField::textRect() const {
    const Rect b = bounds();
    const Float inset = border_ == TextBorderStyle::None ? 0 : kInset;
    Float right = b.width() - inset;
    // For a 200-point field with a border, right is 193, or 170 when the button shows, leaving a
    // text width of 163.
    if (!clearButton_->isHidden()) right -= kClearSize + 4;
    return {inset, 0, std::max<Float>(0, right - inset), b.height()};
}

void TextField::layoutSubviews() {
    const Rect b = bounds();
    // Four points from the right edge and centred: in a 200 by 31 field the button sits at (177,
    // 6).
    clearButton_->setFrame(
        {b.width() - kClearSize - 4, (b.height() - kClearSize) / 2, kClearSize, kClearSize});
}

void TextField::draw(graphics::Painter& painter) {
    const Rect b = bounds();
    if (border_ == TextBorderStyle::RoundedRect) {
        painter.setFillColor(Color::white());
        painter.fillRoundedRect(b, 6);
        painter.setStrokeColor(Color::fromWhite(0.6));
        painter.strokeRoundedRect(b.insetBy(0.5, 0.5), 6);
    } else if (border_ != TextBorderStyle::None) {
        painter.setStrokeColor(border_ == TextBorderStyle::Line ? Color::black() : Color::gray());
        painter.strokeRect(b.insetBy(0.5, 0.5));
    }
    const bool empty = text_.empty();
    const std::string shown = empty ? placeholder_ : displayText();
    graphics::TextStyle style{font_, alignment_, graphics::LineBreakMode::TailTruncation, 1};
    const Rect area = textRect();
    const Float h = font_.lineHeight();
    Float y = area.y();
    // Top and Fill keep the text rectangle's top, which is 0.
    if (vertical_ == ContentVerticalAlignment::Center)
        y = (b.height() - h) / 2;
    else if (vertical_ == ContentVerticalAlignment::Bottom)
        y = b.height() - h;
    if (!shown.empty()) {
        graphics::TextRenderer::draw(painter, shown, {area.x(), y, area.width(), h + 1}, style,
                                     empty ? Color::fromWhite(0.7) : textColor_);
    }
    if (editing_) {
        // The caret follows the text, clamped to the text area; with no text it stands one point
        // right of the area's left edge.
        const Float w = empty ? 0 : graphics::TextRenderer::measure(shown, style).size.width;
        painter.setStrokeColor(Color::fromRGB255(50, 100, 230));
        painter.setLineWidth(2);
        const Float x = area.x() + std::min(w, area.width()) + 1;
        painter.strokeLine({x, y + 2}, {x, y + h - 2});
        painter.setLineWidth(1);
    }
}

}  // namespace ui
