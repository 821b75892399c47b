#pragma once
// Extra ways for a navigation controller to change screens: sideways
// slides in any direction, pushes and pops inside a view transition, and
// transitions in which the leaving and entering controllers animate
// themselves (the navigation controller keeps the stack to install until
// animationComplete is called).

#include <memory>
#include <vector>

#include "platform/ui/NavigationController.h"

namespace UINavigationControllerCustomAnimation {

using ControllerPtr = std::shared_ptr<ui::ViewController>;
using NavPtr = std::shared_ptr<ui::NavigationController>;

// Controllers that animate their own leaving or arriving.
class TransitionExitAnimating {
  public:
    virtual ~TransitionExitAnimating() = default;
    virtual void animateTransitionExitTo(const ControllerPtr& next) = 0;
};
class TransitionEnterAnimating {
  public:
    virtual ~TransitionEnterAnimating() = default;
    virtual void animateTransitionEnterFrom(const ControllerPtr& previous) = 0;
};

constexpr double kSlideDuration = 0.4;

void setViewControllersSlide(const NavPtr& nav, std::vector<ControllerPtr> stack, int direction);
// A null controller slides back to the one under the top and pops.
void pushViewControllerSlide(const NavPtr& nav, ControllerPtr controller, int direction);
void popViewControllerSlide(const NavPtr& nav, int direction);
// Options are ui::ViewTransitionOptions.
void pushViewControllerAnimation(const NavPtr& nav, ControllerPtr controller, unsigned options);
void popViewControllerAnimation(const NavPtr& nav, unsigned options);
void pushViewControllerCustomAnimation(const NavPtr& nav, ControllerPtr controller);
void popViewControllerCustomAnimation(const NavPtr& nav);
void animationComplete(const NavPtr& nav);

// Puts the view into a new empty holder (kept until cleanupView).
void prepareView(const ui::ViewPtr& view);
// Frees the view's holder when the holder is in no superview.
void cleanupView(const ui::ViewPtr& view);

ControllerPtr newViewController(const NavPtr& nav);
void setNewViewController(const NavPtr& nav, ControllerPtr controller);
std::vector<ControllerPtr> newViewControllers(const NavPtr& nav);
bool hasNewViewControllers(const NavPtr& nav);
// An empty list clears the stored stack.
void setNewViewControllers(const NavPtr& nav, std::vector<ControllerPtr> controllers);

}  // namespace UINavigationControllerCustomAnimation
