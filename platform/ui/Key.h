#pragma once
// The keys of the desktop keyboard that stand for a touch somewhere in the
// application; the hosts hand only these to the window.

namespace ui {

enum class Key { Left, Right, Up, Down, PageUp, PageDown, Space, Escape };

}  // namespace ui
