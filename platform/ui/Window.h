#pragma once
// The root of the view tree: as large as the screen in its orientation,
// it hit-tests and delivers touches, keeps the first responder for keyboard
// text, draws the status bar, and rotates, telling its rotation client
// (the root controller) as it goes.
//
//   auto window = std::make_shared<ui::Window>();   // the screen's bounds
//   window->setRotationClient(rootController);
//   window->addSubview(rootView);
//   window->makeKeyAndVisible();

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Key.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/RotationClient.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchRouter.h"
#include "platform/ui/View.h"

namespace ui {

class StatusBarView;

class Window : public View {
  public:
    // Duration of an animated rotation.
    static constexpr double kRotationDuration = 0.4;

    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    void makeKeyAndVisible();
    bool isKeyWindow() const { return Screen::main().keyWindow() == this; }

    // --- Touches and keyboard (the hosts call these) ---
    void sendTouches(TouchPhase phase, const std::vector<TouchInput>& touches, double timestamp);
    TouchRouter& touchRouter() { return router_; }
    Responder* firstResponder() const { return firstResponder_; }
    void setFirstResponder(Responder* responder);
    // Keyboard text and backspace for the first responder; false without one.
    bool sendText(const std::string& text);
    bool sendDeleteBackward();
    // A key for the first responder and up its chain; without a first
    // responder, for the front screen's view (the top of the front
    // navigation, the selected tab, what is presented over them) and up its
    // chain. False when nothing takes it.
    bool sendKey(Key key);
    // A turn of the mouse wheel over `location`: the innermost scroll view
    // under it that scrolls that way moves as a drag would
    // (ScrollView::scrollWheel). False when none does.
    bool sendScrollWheel(Point location, Point steps);

    // --- Rotation ---
    void setRotationClient(std::shared_ptr<RotationClient> client) { client_ = std::move(client); }
    std::shared_ptr<RotationClient> rotationClient() const { return client_; }
    InterfaceOrientation interfaceOrientation() const {
        return Screen::main().interfaceOrientation();
    }
    // Asks the client, then resizes the window (its subviews follow their
    // autoresizing masks) inside the rotation's animation. False when the
    // client refuses or the orientation is the current one.
    bool rotateTo(InterfaceOrientation orientation, bool animated = true);

    // --- Status bar ---
    StatusBarView* statusBar() const { return statusBar_.get(); }
    void statusBarChanged(StatusBarAnimation animation);

    // Lays out what needs it; the hosts call it before drawing.
    void layoutPass() { layoutIfNeeded(); }

    // For View: a view (and everything in it) is leaving this window.
    void viewWillLeaveWindow(View* view);

    std::string typeName() const override { return "Window"; }

  protected:
    void didAddSubview(View* subview) override;

  private:
    void placeStatusBar();
    // A single finger put down and lifted inside the shown status bar taps
    // it; true when this phase ends such a tap.
    bool followStatusBarTouch(TouchPhase phase, const std::vector<TouchInput>& touches);
    // The one shown scroll view that scrolls to the top on a status-bar tap
    // goes there; with several, none does, as on the device.
    void scrollToTopFromStatusBar();

    TouchRouter router_;
    Responder* firstResponder_ = nullptr;
    std::shared_ptr<RotationClient> client_;
    std::shared_ptr<StatusBarView> statusBar_;
    bool statusBarTouch_ = false;
};

}  // namespace ui
