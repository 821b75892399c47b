/*
 * Turns catalogue entries and community records into the JSON the web API sends, with every
 * picture path prefixed by the base URL. Books copy a fixed set of catalogue keys, and their score
 * may be blended with reader ratings. Tags and feedback recurse into their children. The catalogue
 * is held by reference and must outlive the views.
 */
#include "tools/service/JsonViews.h"

namespace service {

namespace {

// Each key is copied only when the catalogue entry has it. Absent keys are left out, not sent as
// null.
const char* const kBookKeys[] = {"title", "keywords",   "author", "description", "score", "time",
                                 "ISBN",  "press_name", "price",  "is_serial",   "count"};

}  // namespace

Json JsonViews::book(const std::string& id, const Community& community) const {
    const Json* entry = catalog_.book(id);
    if (!entry) return nullptr;
    Json out = {{"id", id}};
    for (const char* key : kBookKeys) {
        if (entry->contains(key)) out[key] = (*entry)[key];
    }
    out["cover"] = url(Catalog::coverPath(id));
    if (auto rating = community.averageRating(id)) {
        // Star ratings run from 0 to 5, the store's score from 0 to 10.
        double base = entry->value("score", 0.0);
        // Averages the two on the 0 to 10 scale: a base of 6 and an average rating of 5 give (6 +
        // 10) / 2 = 8. Without ratings, the copied catalogue score stays.
        out["score"] = (base + *rating * 2) / 2;
    }
    out["type"] = 1;
    out["shelfType"] = entry->value("shelfType", 0);
    return out;
}

Json JsonViews::books(const Ids& ids, const Community& community) const {
    Json out = Json::array();
    for (const auto& id : ids) {
        Json entry = book(id, community);
        // Unknown ids come back null and are skipped, so the array may be shorter than `ids`.
        if (!entry.is_null()) out.push_back(std::move(entry));
    }
    return out;
}

Json JsonViews::bookList(const Json& list) const {
    std::string id = textField(list, "id");
    Json out = {{"id", id},
                {"title", textField(list, "title")},
                {"description", textField(list, "description")},
                {"cover", url(Catalog::bookListCoverPath(id))},
                {"type", 2}};
    // A list without books counts 0. firstBookId is left out when there are no books or the first
    // is not a string.
    const Json& books = list.contains("books") ? list["books"] : Json::array();
    out["count"] = books.size();
    if (!books.empty() && books[0].is_string()) out["firstBookId"] = books[0];
    return out;
}

Json JsonViews::tag(const Json& tag) const {
    std::string tagid = textField(tag, "tagid");
    Json out = {{"tagid", tagid},
                {"tagname", textField(tag, "tagname")},
                {"avatar", url(Catalog::tagPicturePath(tagid))},
                {"count", catalog_.tagBooks(tagid).size()},
                {"subtag", Json::array()}};
    if (tag.contains("subtag") && tag["subtag"].is_array()) {
        // Each sub-tag goes through the same method, so nesting of any depth keeps its shape, each
        // level with its own count.
        for (const auto& sub : tag["subtag"]) out["subtag"].push_back(this->tag(sub));
    }
    return out;
}

Json JsonViews::user(const User& user) const {
    return {{"id", user.id},
            {"username", user.nickname},
            {"screen_name", user.nickname},
            {"avatar", url(user.avatarPath)},
            {"email", user.email},
            {"description", user.description},
            {"doings_num", user.doings},
            {"fans_num", user.fans},
            {"follows_num", user.follows}};
}

Json JsonViews::snsUser(const User& user) const {
    return {{"sns_section_id", user.snsSectionId},
            {"avatar", url(user.avatarPath)},
            {"sns_section_type", user.snsType},
            {"title", "社交网络帐号"},
            {"id", user.id},
            {"screen_name", user.nickname},
            {"description", user.description},
            {"doings_num", user.doings},
            {"fans_num", user.fans},
            {"follows_num", user.follows}};
}

Json JsonViews::comment(const Comment& comment, const Community& community) const {
    Json out = {{"id", comment.id}, {"comment", comment.text}, {"time", comment.time}};
    // "beings" is present only when the community knows the author.
    if (auto author = community.user(comment.userId)) out["beings"] = user(*author);
    return out;
}

Json JsonViews::feedback(const FeedbackMessage& message, const Community& community) const {
    // A guest with the default avatar, replaced when the community knows the user.
    Json author = {{"avatar", url(Catalog::defaultAvatarPath())}, {"username", "游客"}};
    if (auto known = community.user(message.userId)) {
        author = {{"avatar", url(known->avatarPath)}, {"username", known->nickname}};
    }
    Json out = {{"id", message.id},
                {"content", message.content},
                {"time", message.time},
                {"user", author},
                {"reply", Json::array()}};
    for (const auto& reply : message.replies) {
        Json entry = feedback(reply, community);
        // Replies are rendered recursively, but their own reply lists are dropped, so one level of
        // replies is sent.
        entry.erase("reply");
        out["reply"].push_back(std::move(entry));
    }
    return out;
}

}  // namespace service
