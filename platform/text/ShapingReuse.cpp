/*
 * Each thread keeps a chain of live scopes: a thread-local pointer to the innermost one, and in
 * each scope the one that was innermost when it was made. current walks outward for the first
 * scope holding the same string object.
 */
#include "platform/text/ShapingReuse.h"

namespace text {

namespace {

thread_local ShapingReuse* innermostReuse = nullptr;

}  // namespace

ShapingReuse::ShapingReuse(AttributedStringPtr string)
    : string_(std::move(string)), outer_(innermostReuse) {
    innermostReuse = this;
}

ShapingReuse::~ShapingReuse() {
    // Restores the scope that was innermost before this one, so scopes on a thread must end in the
    // reverse order of their making.
    innermostReuse = outer_;
}

ShapingReuse* ShapingReuse::current(const AttributedString& string) {
    for (ShapingReuse* reuse = innermostReuse; reuse; reuse = reuse->outer_) {
        if (reuse->string_.get() == &string) return reuse;
    }
    return nullptr;
}

// The entry is removed as it is handed out, so each thing kept has one owner at a time; keep then
// replaces anything under the same key.
KeptShapingPtr ShapingReuse::take(const Key& key) {
    auto found = kept_.find(key);
    if (found == kept_.end()) return nullptr;
    auto kept = std::move(found->second);
    kept_.erase(found);
    return kept;
}

void ShapingReuse::keep(const Key& key, KeptShapingPtr kept) {
    kept_[key] = std::move(kept);
}

}  // namespace text
