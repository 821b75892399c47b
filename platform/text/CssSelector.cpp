/*
 * Parses and matches a small selector language: compounds of a tag or '*', '#id', '.class' and
 * ':link' or ':visited', joined by whitespace (descendant) or '>' (child). parse fills compounds_,
 * fills combinators_ between them and counts specificity. Matching starts at the rightmost
 * compound and walks up parent pointers. Tags are lower-cased when parsed, while ids and classes
 * are compared exactly as written.
 */
#include "platform/text/CssSelector.h"

#include <cctype>

#include "platform/text/AsciiCase.h"

namespace text {

namespace {

bool isNameChar(char c) {
    // Bytes from 0x80 up count as name characters, so UTF-8 names are read whole.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Moves `pos` past the name and may return an empty view when no name character follows.
std::string_view readName(std::string_view text, std::size_t& pos) {
    std::size_t start = pos;
    while (pos < text.size() && isNameChar(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

}  // namespace

bool CssElement::hasClass(std::string_view name) const {
    // Checks each whitespace-separated token for an exact, case-sensitive match.
    std::size_t pos = 0;
    while (pos < classes.size()) {
        while (pos < classes.size() && std::isspace(static_cast<unsigned char>(classes[pos])))
            ++pos;
        std::size_t start = pos;
        while (pos < classes.size() && !std::isspace(static_cast<unsigned char>(classes[pos])))
            ++pos;
        if (pos > start && classes.substr(start, pos - start) == name) return true;
    }
    return false;
}

std::optional<CssSelector> CssSelector::parse(std::string_view text) {
    CssSelector selector;
    std::size_t pos = 0;
    bool pendingChild = false;
    while (true) {
        bool sawSpace = false;
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) {
            ++pos;
            sawSpace = true;
        }
        if (pos < text.size() && text[pos] == '>') {
            // A leading '>' or two '>' in a row make the selector invalid.
            if (pendingChild || selector.compounds_.empty()) return std::nullopt;
            pendingChild = true;
            ++pos;
            continue;
        }
        if (pos >= text.size()) break;
        // Two compounds must be separated by whitespace or '>'.
        if (!selector.compounds_.empty() && !sawSpace && !pendingChild) return std::nullopt;
        if (!selector.compounds_.empty()) {
            // combinators_[i] joins compounds i and i+1, so it always holds one entry fewer than
            // compounds_.
            selector.combinators_.push_back(pendingChild ? Combinator::Child
                                                         : Combinator::Descendant);
        }
        pendingChild = false;

        Compound compound;
        bool any = false;
        // '*' matches any tag and adds nothing to specificity.
        if (text[pos] == '*') {
            ++pos;
            any = true;
        } else if (isNameChar(text[pos])) {
            compound.tag = asciiLowered(readName(text, pos));
            selector.specificity_.types++;
            any = true;
        }
        while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos])) &&
               text[pos] != '>') {
            char c = text[pos++];
            std::string_view name = readName(text, pos);
            if (name.empty()) return std::nullopt;
            if (c == '#') {
                compound.id = name;
                selector.specificity_.ids++;
            } else if (c == '.') {
                compound.classes.emplace_back(name);
                selector.specificity_.classes++;
            } else if (c == ':' &&
                       (asciiLowered(name) == "link" || asciiLowered(name) == "visited")) {
                compound.linkOnly = true;
                selector.specificity_.classes++;
            } else {
                // Anything else is rejected: attribute selectors such as "a[href]", other
                // pseudo-classes such as ":hover", and a '#' or '.' with no name. As an example of
                // counting, "ul > li.x:link" counts 2 types and 2 classes.
                return std::nullopt;
            }
            any = true;
        }
        if (!any) return std::nullopt;
        selector.compounds_.push_back(std::move(compound));
    }
    // A trailing '>' and a blank selector are rejected.
    if (selector.compounds_.empty() || pendingChild) return std::nullopt;
    return selector;
}

bool CssSelector::matchesCompound(const Compound& compound, const CssElement& element) {
    // An empty tag or id places no constraint. Since parsed tags are lower-case, an element tag in
    // any other case never matches.
    if (!compound.tag.empty() && compound.tag != element.tag) return false;
    if (!compound.id.empty() && compound.id != element.id) return false;
    if (compound.linkOnly && !element.isLink) return false;
    for (const auto& name : compound.classes) {
        if (!element.hasClass(name)) return false;
    }
    return true;
}

bool CssSelector::matchesFrom(std::size_t index, const CssElement& element) const {
    if (!matchesCompound(compounds_[index], element)) return false;
    if (index == 0) return true;
    if (combinators_[index - 1] == Combinator::Child) {
        // A child combinator tries only the direct parent.
        return element.parent && matchesFrom(index - 1, *element.parent);
    }
    // A descendant combinator tries every ancestor in turn and backtracks on failure. In "div p
    // span", each candidate p restarts the search for a div above it.
    for (const CssElement* up = element.parent; up; up = up->parent) {
        if (matchesFrom(index - 1, *up)) return true;
    }
    return false;
}

bool CssSelector::matches(const CssElement& element) const {
    // Starts at the last compound. parse never produces a selector with no compounds.
    return matchesFrom(compounds_.size() - 1, element);
}

}  // namespace text
