/*
 * Parses CSS text into rules and ranks the declarations that apply to an element. parse strips
 * comments, walks the text block by block, skips at-rules and hands each selector list and body to
 * addRules. addRules shares one parsed body among every selector of the list and numbers rules in
 * the order they are added. merge appends another sheet's rules with their numbers shifted past
 * the existing ones, so a merged sheet keeps one increasing order. matchingDeclarations filters
 * rules by subject tag and full match, then cascaded sorts their declarations weakest first.
 */
#include "platform/text/CssStyleSheet.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "platform/text/AsciiCase.h"

namespace text {

namespace {

std::string withoutComments(std::string_view css) {
    std::string out;
    out.reserve(css.size());
    std::size_t pos = 0;
    while (pos < css.size()) {
        auto open = css.find("/*", pos);
        if (open == std::string_view::npos) {
            out.append(css.substr(pos));
            break;
        }
        out.append(css.substr(pos, open - pos));
        auto close = css.find("*/", open + 2);
        if (close == std::string_view::npos) break;
        pos = close + 2;
    }
    return out;
}

// The position just after the block that opens at `open` (a '{'), honouring
// nested blocks and quoted strings; the end of the text when unbalanced.
std::size_t blockEnd(std::string_view css, std::size_t open) {
    // Depth counts the opening brace itself, so its matching close brings depth back to zero;
    // inside a string a backslash skips the next character, so an escaped quote does not end the
    // string.
    int depth = 0;
    char quote = 0;
    for (std::size_t i = open; i < css.size(); ++i) {
        char c = css[i];
        if (quote) {
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return css.size();
}

// Splits on a separator outside quotes and parentheses.
std::vector<std::string_view> splitTopLevel(std::string_view text, char separator) {
    // A stray ')' cannot drive depth below zero, and the last part is always pushed, so empty text
    // gives one empty part and "a,,b" gives an empty middle part; "a, b(c,d)" gives "a" and "
    // b(c,d)".
    std::vector<std::string_view> parts;
    int depth = 0;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            depth = std::max(0, depth - 1);
        } else if (c == separator && depth == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

CssDeclarations CssStyleSheet::parseDeclarations(std::string_view text) {
    CssDeclarations out;
    for (std::string_view part : splitTopLevel(text, ';')) {
        // Only the first colon splits, so a value such as "url(a:b)" keeps its own colons.
        auto colon = part.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = asciiTrimmed(part.substr(0, colon));
        std::string_view value = asciiTrimmed(part.substr(colon + 1));
        if (name.empty() || value.empty()) continue;
        CssDeclaration declaration;
        // Only the text after the last '!' is checked: "red ! IMPORTANT" becomes value "red"
        // marked important, while "a!b" stays as written because "b" is not the flag.
        auto bang = value.rfind('!');
        if (bang != std::string_view::npos) {
            std::string flag(asciiTrimmed(value.substr(bang + 1)));
            for (char& c : flag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (flag == "important") {
                declaration.important = true;
                value = asciiTrimmed(value.substr(0, bang));
            }
        }
        // Property names are lowercased for lookup; values keep their case.
        declaration.property = name;
        for (char& c : declaration.property) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        declaration.value = value;
        out.push_back(std::move(declaration));
    }
    return out;
}

void CssStyleSheet::addRules(std::string_view selectors, std::string_view body) {
    // A body with no usable declarations adds no rules at all, even for selectors that parse.
    auto declarations = std::make_shared<const CssDeclarations>(parseDeclarations(body));
    if (declarations->empty()) return;
    for (std::string_view text : splitTopLevel(selectors, ',')) {
        // A selector that cannot be parsed is dropped alone and the others in the list keep their
        // rules; order is the rule's index, so "h1, h2 {...}" gives two consecutive numbers in
        // source order.
        if (auto selector = CssSelector::parse(asciiTrimmed(text))) {
            rules_.push_back({std::move(*selector), declarations, rules_.size()});
        }
    }
}

CssStyleSheet CssStyleSheet::parse(std::string_view input) {
    CssStyleSheet sheet;
    // Comments go first so braces, semicolons and '@' inside them cannot mislead the scan.
    std::string css = withoutComments(input);
    std::string_view rest = css;
    std::size_t pos = 0;
    while (pos < rest.size()) {
        while (pos < rest.size() && std::isspace(static_cast<unsigned char>(rest[pos]))) ++pos;
        if (pos >= rest.size()) break;
        auto open = rest.find('{', pos);
        if (rest[pos] == '@') {
            // At-rules do not apply to a page of the reader: skip a statement
            // (ending with ';') or a whole block, whichever comes first.
            auto semicolon = rest.find(';', pos);
            if (semicolon != std::string_view::npos &&
                (open == std::string_view::npos || semicolon < open)) {
                pos = semicolon + 1;
            } else {
                pos = open == std::string_view::npos ? rest.size() : blockEnd(rest, open);
            }
            continue;
        }
        // Text with no further '{' cannot start a rule, so trailing stray text is ignored.
        if (open == std::string_view::npos) break;
        std::size_t end = blockEnd(rest, open);
        // The closing brace is left out of the body; for an unbalanced block blockEnd returns the
        // text's end and the body runs to there. For "a{b:c}" open is 1, end is 6, bodyEnd is 5
        // and the body is "b:c".
        std::size_t bodyEnd = end > open + 1 && rest[end - 1] == '}' ? end - 1 : end;
        sheet.addRules(rest.substr(pos, open - pos), rest.substr(open + 1, bodyEnd - open - 1));
        pos = end;
    }
    return sheet;
}

void CssStyleSheet::merge(const CssStyleSheet& later) {
    // Merging a sheet of 2 rules into one of 3 gives them orders 3 and 4, so on equal importance
    // and specificity the later sheet wins. Selectors are copied; declaration bodies are shared.
    std::size_t base = rules_.size();
    for (const Rule& rule : later.rules_) {
        rules_.push_back({rule.selector, rule.declarations, base + rule.order});
    }
}

std::vector<const CssDeclaration*> CssStyleSheet::matchingDeclarations(
    const CssElement& element) const {
    std::vector<const Rule*> matched;
    for (const Rule& rule : rules_) {
        // The rightmost tag rejects most rules before the ancestor walk in matches(); an empty tag
        // means any element. Matched rules stay in sheet order, as cascaded expects.
        const std::string& tag = rule.selector.subjectTag();
        if (!tag.empty() && tag != element.tag) continue;
        if (rule.selector.matches(element)) matched.push_back(&rule);
    }
    return cascaded(matched);
}

std::vector<const CssDeclaration*> CssStyleSheet::cascaded(
    const std::vector<const Rule*>& matched) {
    struct Hit {
        const CssDeclaration* declaration;
        bool important;
        CssSpecificity specificity;
        std::size_t order;
    };
    std::vector<Hit> hits;
    for (const Rule* rule : matched) {
        for (const auto& declaration : *rule->declarations) {
            hits.push_back(
                {&declaration, declaration.important, rule->selector.specificity(), rule->order});
        }
    }
    // Ascending: normal before important (false sorts first), then lower specificity (ids, then
    // classes, then types), then earlier order; the sort is stable so one rule's declarations keep
    // their written order. A caller applying them in sequence lets the last win: "p{color:red}"
    // then ".x{color:blue}" puts blue after red for a p of class x.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return std::tie(a.important, a.specificity, a.order) <
               std::tie(b.important, b.specificity, b.order);
    });
    std::vector<const CssDeclaration*> out;
    out.reserve(hits.size());
    for (const Hit& hit : hits) out.push_back(hit.declaration);
    return out;
}

}  // namespace text
