/*
 * Declares the one-line text field, its delegate hooks and its border, clear-button and
 * vertical-alignment choices. The field asks the delegate before editing begins or ends and before
 * each typed change, then reports the start and end and sends control events. text_ holds UTF-8,
 * while the ranges given to the delegate count UTF-16 units.
 */
#pragma once
// A one-line editable text: placeholder, secure entry (shown as bullets), a
// clear button, border styles, and the delegate that may refuse each
// change (the place for length limits), the start and end of editing and
// the return key. Keyboard text reaches it as the window's first
// responder; typing goes to the end of the text. A "\n" is the return key.
//
//   field->setDelegate(screen);                      // weak
//   field->addAction([](ui::Control&) {...}, ui::EditingChanged);

#include <memory>
#include <string>

#include "platform/graphics/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInputTraits.h"

namespace ui {

class TextField;

class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    // False keeps the field from becoming first responder.
    virtual bool textFieldShouldBeginEditing(TextField& field) { return true; }
    virtual void textFieldDidBeginEditing(TextField& field) {}
    // False keeps the field first responder.
    virtual bool textFieldShouldEndEditing(TextField& field) { return true; }
    virtual void textFieldDidEndEditing(TextField& field) {}
    // `range` (UTF-16) of the current text is to become `replacement`.
    virtual bool shouldChangeCharactersInRange(TextField& field, TextRange range,
                                               const std::string& replacement) {
        // The default allows every change; only typing and backspace ask, while setText, clearText
        // and clearing on begin skip this hook.
        return true;
    }
    // Asked by the clear button; on yes the text empties without the change hook.
    virtual bool textFieldShouldClear(TextField& field) { return true; }
    // Asked on the return key after the automatic return check; the field then resigns only if
    // EditingDidEndOnExit has actions.
    virtual bool textFieldShouldReturn(TextField& field) { return true; }
};

// None removes the text inset; RoundedRect fills white with a gray edge, Line strokes black and
// Bezel strokes gray.
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
// Judged against editing; an empty text hides the button whatever the mode.
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
// Fill places the text as Top does.
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class TextField : public Control {
  public:
    explicit TextField(const Rect& frame = {});

    const std::string& text() const { return text_; }
    // Set in code: no delegate is asked.
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& text) { placeholder_ = text; }
    const graphics::Font& font() const { return font_; }
    void setFont(const graphics::Font& font) { font_ = font; }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; }
    graphics::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(graphics::TextAlignment alignment) { alignment_ = alignment; }
    ContentVerticalAlignment contentVerticalAlignment() const { return vertical_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a) { vertical_ = a; }
    TextBorderStyle borderStyle() const { return border_; }
    void setBorderStyle(TextBorderStyle style) { border_ = style; }
    TextFieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    bool adjustsFontSizeToFitWidth() const { return adjustsFont_; }
    void setAdjustsFontSizeToFitWidth(bool on) { adjustsFont_ = on; }
    Float minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(Float size) { minimumFontSize_ = size; }
    // Clearing on begin sends no EditingChanged.
    bool clearsOnBeginEditing() const { return clearsOnBegin_; }
    void setClearsOnBeginEditing(bool on) { clearsOnBegin_ = on; }

    TextInputTraits& traits() { return traits_; }
    const TextInputTraits& traits() const { return traits_; }
    bool isSecureTextEntry() const { return traits_.secureTextEntry; }
    // Secure entry changes only what is drawn and inspected, not text().
    void setSecureTextEntry(bool on) { traits_.secureTextEntry = on; }
    void setKeyboardType(KeyboardType type) { traits_.keyboardType = type; }
    void setReturnKeyType(ReturnKeyType type) { traits_.returnKeyType = type; }
    void setEnablesReturnKeyAutomatically(bool on) { traits_.enablesReturnKeyAutomatically = on; }
    void setAutocorrectionType(TextAutocorrectionType type) { traits_.autocorrectionType = type; }
    void setAutocapitalizationType(TextAutocapitalizationType type) {
        traits_.autocapitalizationType = type;
    }

    // Null once the delegate is gone; every hook is then skipped and its yes assumed.
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return editing_; }
    // What the clear button does: asks the delegate, then empties the field.
    void clearText();
    const std::shared_ptr<Button>& clearButton() const { return clearButton_; }
    // The text as drawn (bullets for secure entry).
    std::string displayText() const;

    // --- Responder ---
    bool canBecomeFirstResponder() const override { return isEnabled() && !isHidden(); }
    // Order: delegate, responder change, editing flag, optional clearing, clear button, delegate
    // notice, then EditingDidBegin.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void didResignFirstResponder() override;
    // Each newline in the text presses return; the rest is appended at the end.
    void insertText(const std::string& text) override;
    // Removes the last whole character, through the change hook.
    void deleteBackward() override;

    // A touch lifted inside the field starts editing.
    void endTracking(const Touch& touch, const Event& event) override;
    void layoutSubviews() override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "TextField"; }
    std::string inspectText() const override { return displayText(); }

  private:
    void replace(TextRange range, const std::string& replacement);
    void pressReturn();
    void updateClearButton();
    Rect textRect() const;

    // UTF-8; ranges are counted in UTF-16 units.
    std::string text_;
    std::string placeholder_;
    graphics::Font font_ = graphics::Font::systemFont(17);
    Color textColor_ = Color::black();
    graphics::TextAlignment alignment_ = graphics::TextAlignment::Left;
    // Top is the default; Center and Bottom place one line by the font's line height.
    ContentVerticalAlignment vertical_ = ContentVerticalAlignment::Top;
    TextBorderStyle border_ = TextBorderStyle::None;
    TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
    bool adjustsFont_ = false;
    Float minimumFontSize_ = 0;
    bool clearsOnBegin_ = false;
    TextInputTraits traits_;
    std::weak_ptr<TextFieldDelegate> delegate_;
    std::shared_ptr<Button> clearButton_;
    // True from a successful becomeFirstResponder until didResignFirstResponder.
    bool editing_ = false;
};

}  // namespace ui
