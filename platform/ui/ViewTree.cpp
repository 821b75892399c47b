/*
 * Inspection helpers for a view tree. walk visits pre-order, parent before children, passing each
 * view's depth below the root, and findAll, findByText and dump are built on it. isVisible instead
 * climbs the superview chain using model values, not values being animated.
 */
#include "platform/ui/ViewTree.h"

#include <sstream>

namespace ui {

namespace {
void walkFrom(View& v, int depth, const std::function<void(View&, int)>& visit) {
    visit(v, depth);
    // Iterating a copy keeps the walk valid if a visit changes the children.
    auto subs = v.subviews();
    for (auto& s : subs) walkFrom(*s, depth + 1, visit);
}
}  // namespace

void ViewTree::walk(View& root, const std::function<void(View&, int)>& visit) {
    walkFrom(root, 0, visit);
}

std::vector<View*> ViewTree::findAll(View& root, const std::function<bool(View&)>& match) {
    std::vector<View*> out;
    walk(root, [&](View& v, int) {
        if (match(v)) out.push_back(&v);
    });
    return out;
}

View* ViewTree::findByText(View& root, const std::string& text) {
    auto found = findAll(root, [&](View& v) { return v.inspectText() == text; });
    // Returns the first match in pre-order, or null when nothing matches.
    return found.empty() ? nullptr : found.front();
}

bool ViewTree::isVisible(const View& view) {
    for (const View* v = &view; v; v = v->superview()) {
        // Any hidden ancestor, or any ancestor with alpha below 0.01, makes the view count as
        // invisible.
        if (v->isHidden() || v->alpha() < 0.01) return false;
    }
    return true;
}

std::string ViewTree::dump(View& root) {
    std::ostringstream out;
    walk(root, [&](View& v, int depth) {
        // Indents two spaces per level, so a view at depth 2 gets 4 spaces.
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << v.typeName() << ' '
            << graphics::toString(v.frame());
        if (v.tag() != 0) out << " tag=" << v.tag();
        if (v.isHidden()) out << " hidden";
        if (v.alpha() < 1) out << " alpha=" << v.alpha();
        if (!v.isUserInteractionEnabled()) out << " no-touch";
        if (!v.transform().isIdentity()) out << " transformed";
        if (const std::string text = v.inspectText(); !text.empty()) out << " \"" << text << '"';
        out << '\n';
    });
    return out.str();
}

}  // namespace ui
