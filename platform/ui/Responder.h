#pragma once
// Something that takes touches and keyboard text: views, and later the
// controllers that own them. Unhandled touches go up the responder chain.

#include <string>

#include "platform/ui/Key.h"
#include "platform/ui/Touch.h"

namespace ui {

class Responder {
  public:
    virtual ~Responder() = default;

    // The next object up the chain (a view's controller, else its superview).
    virtual Responder* nextResponder() const { return nullptr; }

    // Raw touches; by default each is passed up the chain.
    virtual void touchesBegan(const Touches& touches, const Event& event);
    virtual void touchesMoved(const Touches& touches, const Event& event);
    virtual void touchesEnded(const Touches& touches, const Event& event);
    virtual void touchesCancelled(const Touches& touches, const Event& event);

    // Keyboard text goes to the window's first responder.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual void insertText(const std::string& text) {}
    virtual void deleteBackward() {}
    // Called when the responder stops being the first responder.
    virtual void didResignFirstResponder() {}

    // A key pressed; true when taken. The window offers it up a chain of
    // responders until one takes it.
    virtual bool keyDown(Key key) { return false; }
};

}  // namespace ui
