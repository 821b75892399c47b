/*
 * Finds the declarations for each element while sharing work between alike elements. The
 * constructor sorts rule pointers by the tag their rightmost part requires. kindOf remembers, for
 * each tag, id, class and link combination, the rules whose rightmost part fits it, and the
 * cascaded list when none of them looks at ancestors. match numbers each pair of parent context
 * and kind, and caches its declarations. interned stores each distinct list once, so equal lists
 * share one address.
 */
#include "platform/text/CssMatcher.h"

#include <algorithm>

namespace text {

CssMatcher::CssMatcher(const CssStyleSheet& sheet) : sheet_(sheet) {
    for (const CssStyleSheet::Rule& rule : sheet_.rules_) {
        // The map's keys view the tag strings inside the sheet's rules, which is why the sheet
        // must stay alive and unchanged.
        const std::string& tag = rule.selector.subjectTag();
        (tag.empty() ? anyTagRules_ : rulesByTag_[tag]).push_back(&rule);
    }
}

const CssMatcher::Kind& CssMatcher::kindOf(const CssElement& element) {
    for (const Kind* kind : recent_) {
        if (kind && kind->fits(element)) return *kind;
    }
    // The '\0' separators keep fields apart, so tag "ab" with no id gives a different key from tag
    // "a" with id "b". The last character records the link flag.
    key_.assign(element.tag);
    key_ += '\0';
    key_ += element.id;
    key_ += '\0';
    key_ += element.classes;
    key_ += element.isLink ? '1' : '0';
    auto [it, added] = kinds_.try_emplace(key_);
    Kind& kind = it->second;
    // Pointers to map values stay valid when the unordered_map rehashes. The ring of recent kinds
    // is refreshed even on a hit in kinds_.
    recent_[nextRecent_++ % recent_.size()] = &kind;
    // A kind already in the map was filled in when it was first met.
    if (!added) return kind;
    kind.tag = element.tag;
    kind.id = element.id;
    kind.classes = element.classes;
    kind.isLink = element.isLink;
    // The rules for the tag and those for any tag, in sheet order (they all
    // lie in one vector).
    std::vector<const CssStyleSheet::Rule*> rules;
    auto tagged = rulesByTag_.find(element.tag);
    if (tagged != rulesByTag_.end()) {
        std::merge(tagged->second.begin(), tagged->second.end(), anyTagRules_.begin(),
                   anyTagRules_.end(), std::back_inserter(rules));
    } else {
        rules = anyTagRules_;
    }
    bool contextFree = true;
    for (const CssStyleSheet::Rule* rule : rules) {
        if (!rule->selector.subjectMatches(element)) continue;
        kind.candidates.push_back(rule);
        contextFree = contextFree && !rule->selector.hasCombinators();
    }
    if (contextFree) kind.declarations = &interned(CssStyleSheet::cascaded(kind.candidates));
    return kind;
}

CssMatcher::Match CssMatcher::match(const CssElement& element, Context parent) {
    const Kind& kind = kindOf(element);
    // A new chain is numbered by the map's size after insertion, so numbers start at 1 and 0 stays
    // free for "no parent".
    auto [it, added] = chains_.try_emplace({parent, &kind});
    Chain& chain = it->second;
    if (added) {
        chain.context = chains_.size();
        if (kind.declarations) {
            chain.declarations = kind.declarations;
        } else {
            matched_.clear();
            for (const CssStyleSheet::Rule* rule : kind.candidates) {
                // Rules without combinators already matched the subject in kindOf. Only the others
                // walk up element.parent.
                if (!rule->selector.hasCombinators() || rule->selector.matches(element))
                    matched_.push_back(rule);
            }
            chain.declarations = &interned(CssStyleSheet::cascaded(matched_));
        }
    }
    return {chain.declarations, chain.context};
}

const CssMatcher::Declarations& CssMatcher::interned(Declarations declarations) {
    // An equal list already in the set is returned instead of the new one. Set nodes never move,
    // so the address stays valid for the matcher's life.
    return *interned_.insert(std::move(declarations)).first;
}

}  // namespace text
