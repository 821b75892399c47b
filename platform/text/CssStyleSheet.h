#pragma once
// A parsed style sheet: rules in source order, each a selector and its
// declarations. Later sheets are merged over earlier ones by appending, so
// order decides between rules of equal specificity.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/CssSelector.h"

namespace text {

struct CssDeclaration {
    std::string property;  // lower case
    std::string value;
    bool important = false;
};

using CssDeclarations = std::vector<CssDeclaration>;

class CssStyleSheet {
  public:
    // Rules the reader cannot use (at-rules, unsupported selectors) are
    // skipped; malformed text never fails the sheet as a whole.
    static CssStyleSheet parse(std::string_view css);
    // The declarations of a style attribute or of one rule body.
    static CssDeclarations parseDeclarations(std::string_view text);

    void merge(const CssStyleSheet& later);
    bool empty() const { return rules_.empty(); }
    std::size_t ruleCount() const { return rules_.size(); }

    // The declarations that apply to an element, weakest first: ordered by
    // importance, then specificity, then source order.
    std::vector<const CssDeclaration*> matchingDeclarations(const CssElement& element) const;

  private:
    friend class CssMatcher;

    struct Rule {
        CssSelector selector;
        std::shared_ptr<const CssDeclarations> declarations;
        std::size_t order = 0;
    };

    void addRules(std::string_view selectors, std::string_view body);
    // The declarations of matched rules (given in sheet order) in cascade
    // order.
    static std::vector<const CssDeclaration*> cascaded(const std::vector<const Rule*>& matched);

    std::vector<Rule> rules_;
};

}  // namespace text
