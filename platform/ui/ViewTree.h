#pragma once
// Walking and inspecting a view tree, for tests and diagnostics.
//
//   auto labels = ui::ViewTree::findAll<ui::Label>(*window);
//   ui::View* ok = ui::ViewTree::findByText(*window, "确定");
//   foundation::logDebug("%s", ui::ViewTree::dump(*window).c_str());

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class ViewTree {
  public:
    // Depth-first, parents before children, back to front.
    static void walk(View& root, const std::function<void(View&, int depth)>& visit);
    static std::vector<View*> findAll(View& root, const std::function<bool(View&)>& match);
    template <class T>
    static std::vector<T*> findAll(View& root) {
        std::vector<T*> out;
        walk(root, [&](View& v, int) {
            if (auto* t = dynamic_cast<T*>(&v)) out.push_back(t);
        });
        return out;
    }
    // The first view whose inspectText() equals the text.
    static View* findByText(View& root, const std::string& text);
    // Whether the view and all its ancestors are shown (not hidden, alpha above 0.01).
    static bool isVisible(const View& view);
    // One line per view: type, frame, flags and text, indented by depth.
    static std::string dump(View& root);
};

}  // namespace ui
