/*
 * Declares the text view and its delegate. TextView owns the text, style, placeholder, selection
 * and input traits, and consults a weakly held TextViewDelegate at each begin, end, change and
 * selection step. Every user edit funnels through the private replace, while setText and the style
 * setters change state directly.
 */
#pragma once
// A multi-line text on a scroll view, editable or read-only, with an
// optional placeholder and a selected range (UTF-16). Typing replaces the
// selection and "\n" is a line break; the delegate may refuse each change.

#include <memory>
#include <string>

#include "platform/graphics/TextRenderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInputTraits.h"

namespace ui {

class TextView;

// Every hook has a default that allows the step or does nothing, so a delegate overrides only what
// it needs. It inherits ScrollViewDelegate virtually, so one object can fill both roles.
class TextViewDelegate : public virtual ScrollViewDelegate {
  public:
    virtual bool textViewShouldBeginEditing(TextView& textView) { return true; }
    virtual void textViewDidBeginEditing(TextView& textView) {}
    virtual bool textViewShouldEndEditing(TextView& textView) { return true; }
    virtual void textViewDidEndEditing(TextView& textView) {}
    virtual bool shouldChangeTextInRange(TextView& textView, TextRange range,
                                         const std::string& replacement) {
        return true;
    }
    virtual void textViewDidChange(TextView& textView) {}
    virtual void textViewDidChangeSelection(TextView& textView) {}
};

class TextView : public ScrollView {
  public:
    // Padding on each side of the text, used alike in measuring, content size and drawing.
    static constexpr Float kTextInset = 8;

    explicit TextView(const Rect& frame = {});

    const std::string& text() const { return text_; }
    // Set in code: no delegate is asked; the cursor goes to the end.
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& text) { placeholder_ = text; }
    const Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const Color& color) { placeholderColor_ = color; }
    const graphics::Font& font() const { return font_; }
    void setFont(const graphics::Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; }
    graphics::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(graphics::TextAlignment alignment) { alignment_ = alignment; }
    bool isEditable() const { return editable_; }
    void setEditable(bool on);
    TextRange selectedRange() const { return selection_; }
    // Clamped to the text.
    void setSelectedRange(TextRange range);
    TextInputTraits& traits() { return traits_; }
    void setReturnKeyType(ReturnKeyType type) { traits_.returnKeyType = type; }
    void setKeyboardAppearance(KeyboardAppearance a) { traits_.keyboardAppearance = a; }

    // Null once the delegate object has been destroyed, since only a weak reference is kept.
    std::shared_ptr<TextViewDelegate> textDelegate() const { return delegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);

    bool isEditing() const { return editing_; }
    // The text's size when laid out in the view's width.
    Size textSize() const;

    // A hidden or read-only view can't take focus, and becomeFirstResponder checks this before
    // asking the delegate.
    bool canBecomeFirstResponder() const override { return editable_ && !isHidden(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void didResignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void touchesEnded(const Touches& touches, const Event& event) override;

    void layoutSubviews() override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "TextView"; }
    // Gives the typed text itself, never the placeholder.
    std::string inspectText() const override { return text_; }

  protected:
    // Word wrap with the current font and alignment; measuring and drawing share it, so their
    // layouts agree.
    graphics::TextStyle textStyle() const;

  private:
    // The path for user edits: editability and delegate check, splice, caret move, resize, then
    // textViewDidChange.
    void replace(TextRange range, const std::string& replacement);
    void updateContentSize();

    std::string text_;
    std::string placeholder_;
    // Light grey; used only while text_ is empty.
    Color placeholderColor_ = Color::fromWhite(0.7);
    graphics::Font font_ = graphics::Font::systemFont(12);
    Color textColor_ = Color::black();
    graphics::TextAlignment alignment_ = graphics::TextAlignment::Left;
    // On by default, so a new view treats a tap as a request to start editing.
    bool editable_ = true;
    // True from a successful becomeFirstResponder until didResignFirstResponder.
    bool editing_ = false;
    // In UTF-16 units; a zero length is a plain caret.
    TextRange selection_;
    TextInputTraits traits_;
    // Weak, so the view never keeps its delegate alive.
    std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace ui
