#pragma once
// Moves and sizes made on a view's transform that can be taken back out:
// each view keeps the transition transform its transitions added, and
// removeTransition undoes exactly that, whatever else set the transform.

#include "platform/ui/View.h"

namespace UIViewTransition {

// Direction bits.
constexpr int kDirectionRight = 1;
constexpr int kDirectionLeft = 2;
constexpr int kDirectionUp = 4;
constexpr int kDirectionDown = 8;

// 0 to 3 flip both low bits; any other value flips the bits 4 and 8.
int oppositeSlideDirection(int direction);
// The centre that puts a view of `frame` just outside `screen` in `direction`.
ui::Point offscreenPointForDirection(const ui::Rect& screen, const ui::Rect& frame, int direction);

void transitionMoveTo(ui::View& view, const ui::Point& point);
void transitionMoveBy(ui::View& view, ui::Float dx, ui::Float dy);
void transitionMoveDirection(ui::View& view, int direction, ui::Float distance);
void transitionMoveOffscreenDirection(ui::View& view, int direction);
void transitionSizeTo(ui::View& view, const ui::Size& size);
void transitionSizeTo(ui::View& view, const ui::Size& size, const ui::Size& from);
void transitionTo(ui::View& view, const ui::Rect& rect);
void removeTransition(ui::View& view);

ui::AffineTransform transitionTransform(const ui::View& view);
void setTransitionTransform(ui::View& view, const ui::AffineTransform& transform);

}  // namespace UIViewTransition
