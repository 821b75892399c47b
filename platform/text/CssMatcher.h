#pragma once
// The declarations that apply to each element of a document, as
// CssStyleSheet::matchingDeclarations gives them, without trying every rule
// on every element. Which rules can match depends only on an element's kind
// (its tag, id, classes and being a link), and whether they do only on the
// kinds of the element and its ancestors: both are worked out once and
// remembered. One conversion, one thread.

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text/CssStyleSheet.h"

namespace text {

class CssMatcher {
  public:
    using Declarations = std::vector<const CssDeclaration*>;
    // An element's kind together with the kinds of its ancestors; 0 stands
    // for no parent.
    using Context = std::size_t;

    struct Match {
        // Equal lists are one object, which lives as long as the matcher: its
        // address tells lists apart.
        const Declarations* declarations;
        Context context;  // to give for the element's children
    };

    // The sheet must outlive the matcher and stay unchanged.
    explicit CssMatcher(const CssStyleSheet& sheet);

    // `parent` is what matching the element's parent gave (its CssElement
    // must be element.parent), or 0 for the root.
    Match match(const CssElement& element, Context parent);

  private:
    struct Kind {
        std::string tag, id, classes;
        bool isLink = false;
        std::vector<const CssStyleSheet::Rule*> candidates;  // in sheet order
        // Set when no candidate looks at ancestors: the answer for every
        // element of the kind.
        const Declarations* declarations = nullptr;

        bool fits(const CssElement& element) const {
            return element.isLink == isLink && element.tag == tag && element.id == id &&
                   element.classes == classes;
        }
    };
    struct ChainHash {
        std::size_t operator()(const std::pair<Context, const Kind*>& key) const {
            return key.first * 0x9E3779B97F4A7C15ULL ^ std::hash<const Kind*>()(key.second);
        }
    };
    struct Chain {
        Context context;
        const Declarations* declarations;
    };

    const Kind& kindOf(const CssElement& element);
    const Declarations& interned(Declarations declarations);

    const CssStyleSheet& sheet_;
    // The rules by the tag of their rightmost part, and those for any tag.
    std::unordered_map<std::string_view, std::vector<const CssStyleSheet::Rule*>> rulesByTag_;
    std::vector<const CssStyleSheet::Rule*> anyTagRules_;
    std::unordered_map<std::string, Kind> kinds_;
    // The kinds met last: neighbouring elements are mostly of a few kinds.
    std::array<const Kind*, 8> recent_{};
    std::size_t nextRecent_ = 0;
    std::unordered_map<std::pair<Context, const Kind*>, Chain, ChainHash> chains_;
    std::set<Declarations> interned_;
    std::string key_;
    std::vector<const CssStyleSheet::Rule*> matched_;
};

}  // namespace text
