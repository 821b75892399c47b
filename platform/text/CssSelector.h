#pragma once
// CSS selectors: type, class, id, universal, descendant and child
// combinators, and the link pseudo-classes. Selectors with anything else
// (siblings, attributes, other pseudo-classes and pseudo-elements) never match,
// so a rule the reader cannot honour is ignored rather than misapplied.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The view of an HTML element that selectors match against.
struct CssElement {
    std::string_view tag;  // lower case
    std::string_view id;
    std::string_view classes;  // the class attribute, space separated
    bool isLink = false;       // an a element with an href
    const CssElement* parent = nullptr;

    bool hasClass(std::string_view name) const;
};

struct CssSpecificity {
    int ids = 0;
    int classes = 0;
    int types = 0;
    auto operator<=>(const CssSpecificity&) const = default;
};

class CssSelector {
  public:
    // Nothing when the text is not a selector this reader can match.
    static std::optional<CssSelector> parse(std::string_view text);

    bool matches(const CssElement& element) const;
    const CssSpecificity& specificity() const { return specificity_; }
    // The type name of the rightmost part, empty for any.
    const std::string& subjectTag() const { return compounds_.back().tag; }
    // Whether the rightmost part matches the element itself; matches() can
    // hold only then.
    bool subjectMatches(const CssElement& element) const {
        return matchesCompound(compounds_.back(), element);
    }
    // Whether the selector looks at the element's ancestors.
    bool hasCombinators() const { return !combinators_.empty(); }

  private:
    struct Compound {
        std::string tag;  // empty: any
        std::string id;
        std::vector<std::string> classes;
        bool linkOnly = false;
    };
    enum class Combinator { Descendant, Child };

    static bool matchesCompound(const Compound& compound, const CssElement& element);
    bool matchesFrom(std::size_t index, const CssElement& element) const;

    std::vector<Compound> compounds_;
    std::vector<Combinator> combinators_;  // combinators_[i] joins compounds_[i] and [i + 1]
    CssSpecificity specificity_;
};

}  // namespace text
