#pragma once
// Reading and replacing single parts of a view's frame.

#include "platform/ui/View.h"

namespace UIViewFrameEditing {

using ui::Float;

Float frameWidth(const ui::View& view);
Float frameHeight(const ui::View& view);
Float frameLeft(const ui::View& view);
Float frameTop(const ui::View& view);
// Left plus width; top plus height.
Float frameRight(const ui::View& view);
Float frameBottom(const ui::View& view);
ui::Point frameCenter(const ui::View& view);

void setFrameWidth(ui::View& view, Float width);
void setFrameHeight(ui::View& view, Float height);
void setFrameX(ui::View& view, Float x);
void setFrameY(ui::View& view, Float y);
// Moves the left (top) edge and keeps the right (bottom) edge where it is.
void setFrameLeft(ui::View& view, Float left);
void setFrameTop(ui::View& view, Float top);
// The height that puts the bottom edge at `bottom`.
void setFrameBottom(ui::View& view, Float bottom);
// Every part truncated toward zero.
ui::Rect intFrame(const ui::View& view);

}  // namespace UIViewFrameEditing
