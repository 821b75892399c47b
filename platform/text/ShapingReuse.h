#pragma once
// While a ShapingReuse lives on a thread, the paragraphs of its string that
// the thread lays out keep their text as itemized and shaped, so that laying
// one out again in a frame of another size only breaks its lines again:
// counting a chapter's pages for two page sizes itemizes and shapes it once.
// A paragraph holding a picture, which is sized to the frame, is shaped for
// each size.
//
// It belongs to the thread that makes it, which must end it, and it holds
// that thread's font context while it lives (what it keeps is made in that
// context). Scopes nest; the innermost one for a string serves it.

#include <cstddef>
#include <map>
#include <memory>
#include <tuple>

#include "platform/graphics/FontSystem.h"
#include "platform/text/AttributedString.h"

namespace text {

// What a paragraph keeps, made and let go of where paragraphs are shaped.
struct KeptShaping;
struct KeptShapingDeleter {
    void operator()(KeptShaping* kept) const;
};
using KeptShapingPtr = std::unique_ptr<KeptShaping, KeptShapingDeleter>;

class ShapingReuse {
  public:
    explicit ShapingReuse(AttributedStringPtr string);
    ~ShapingReuse();
    ShapingReuse(const ShapingReuse&) = delete;
    ShapingReuse& operator=(const ShapingReuse&) = delete;

    // The innermost scope of this thread for `string`, or null.
    static ShapingReuse* current(const AttributedString& string);

    // A paragraph's text from a place in it: the paragraph's start and
    // length, and the place.
    using Key = std::tuple<std::size_t, std::size_t, std::size_t>;
    // What was kept for the key, taken out; null if nothing was.
    KeptShapingPtr take(const Key& key);
    void keep(const Key& key, KeptShapingPtr kept);

    // The context what is kept was made in.
    PangoContext* context() const { return lease_.context(); }
    // The paragraphs kept now.
    std::size_t keptParagraphs() const { return kept_.size(); }

  private:
    graphics::FontSystem::ContextLease lease_;  // outlives what is kept
    AttributedStringPtr string_;
    ShapingReuse* outer_;
    std::map<Key, KeptShapingPtr> kept_;
};

}  // namespace text
