#pragma once
// A stack of controllers under a navigation bar: push and pop, with or
// without the sideways slide, pop to the root or to a given controller,
// replace the whole stack, hide the bar, and a toolbar along the bottom
// (hidden unless asked for). While the navigation controller is on screen,
// the leaving top controller hears will/did disappear and the arriving one
// will/did appear, in that order.

#include <memory>
#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"

namespace ui {

class NavigationController;

class NavigationControllerDelegate {
  public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& nav, ViewController& controller,
                                        bool animated) {}
    virtual void didShowViewController(NavigationController& nav, ViewController& controller,
                                       bool animated) {}
};

class NavigationController : public ViewController {
  public:
    static constexpr double kTransitionDuration = 0.35;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                            bool animated = false);
    std::shared_ptr<ViewController> topViewController() const;
    // The presented controller of the top one, else the top one.
    std::shared_ptr<ViewController> visibleViewController() const;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The controller taken off, or null at the root.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* target,
                                                                     bool animated);

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    Toolbar& toolbar();
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated = false);

    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // The area a child's view takes (below the bar when it is shown).
    Rect contentFrame() const;
    // The area a given child takes: when this controller lays out full
    // screen with its bar hidden, a child that does not want full-screen
    // layout starts below the status bar, as one that does lies under it.
    Rect contentFrameFor(const ViewController& child) const;

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) override;

  private:
    void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                    int direction, bool animated);
    void updateBar();
    void layoutChrome();
    // Lays the bars out again (sliding them when animated), then calls done
    // unless the controller has gone meanwhile.
    void slideChrome(bool animated, void (*done)(NavigationController&));

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<Toolbar> toolbar_;
    bool barHidden_ = false;
    bool toolbarHidden_ = true;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
};

}  // namespace ui
