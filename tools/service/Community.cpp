/*
 * Holds the changeable copy of the catalogue's users, comments, shelves and feedback, filled at
 * construction and again on reset, plus ratings and uploads that exist only in memory. Every
 * member except the constructor takes mutex_ for its whole body and returns values rather than
 * references into the state. A single counter, nextNumber_, numbers new users ("u"), social users
 * ("s"), comments ("c") and feedback threads, and it is raised past every feedback id that is
 * loaded.
 */
#include "tools/service/Community.h"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace service {

// Unlike catalogText in Catalog.cpp, a null member gives an empty string here rather than "null".
std::string textField(const Json& value, const char* key) {
    auto it = value.find(key);
    if (it == value.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

namespace {

// A missing or non-numeric member counts as 0.
int number(const Json& value, const char* key) {
    auto it = value.find(key);
    return it != value.end() && it->is_number() ? it->get<int>() : 0;
}

// Replies are read recursively, so nested reply lists keep their depth.
FeedbackMessage messageFrom(const Json& entry) {
    FeedbackMessage message;
    message.id = entry.value("id", std::int64_t{0});
    message.content = textField(entry, "content");
    message.time = entry.value("time", std::int64_t{0});
    message.userId = textField(entry, "user");
    if (entry.contains("reply") && entry["reply"].is_array()) {
        for (const auto& reply : entry["reply"]) message.replies.push_back(messageFrom(reply));
    }
    return message;
}

}  // namespace

Community::Community(const Catalog& catalog) {
    // No lock is taken here, since no other thread can see the object while it is being built.
    load(catalog);
}

// Ids keep counting up across resets, so none is handed out twice.
void Community::reset(const Catalog& catalog) {
    // Everything is cleared before load because load only appends; without this, catalogue records
    // would appear twice. Ratings and uploads are emptied and not refilled, since the catalogue
    // holds neither.
    std::lock_guard lock(mutex_);
    users_.clear();
    comments_.clear();
    ratings_.clear();
    shelves_.clear();
    feedback_.clear();
    uploads_.clear();
    load(catalog);
}

// Takes no lock itself; the caller either holds mutex_ or is the constructor. Catalogue users get
// the default avatar and no social sign-in data.
void Community::load(const Catalog& catalog) {
    for (const auto& entry : catalog.accounts()) {
        User user;
        user.id = textField(entry, "id");
        user.email = textField(entry, "email");
        user.nickname = textField(entry, "nickname");
        user.password = textField(entry, "password");
        user.avatarPath = Catalog::defaultAvatarPath();
        user.description = textField(entry, "description");
        user.doings = number(entry, "doings_num");
        user.fans = number(entry, "fans_num");
        user.follows = number(entry, "follows_num");
        users_.push_back(std::move(user));
    }
    for (const auto& [bookId, list] : catalog.comments().items()) {
        for (const auto& entry : list) {
            comments_[bookId].push_back({textField(entry, "id"), textField(entry, "comment"),
                                         entry.value("time", std::int64_t{0}),
                                         textField(entry, "user")});
        }
    }
    for (const auto& [userId, ids] : catalog.shelves().items()) {
        for (const auto& id : ids) {
            if (id.is_string()) shelves_[userId].push_back(id.get<std::string>());
        }
    }
    // The counter is raised past each thread id and each direct reply id, so a thread with id 3
    // and a reply with id 7 make the next number 8.
    for (const auto& entry : catalog.feedback()) {
        feedback_.push_back(messageFrom(entry));
        nextNumber_ = std::max(nextNumber_, feedback_.back().id + 1);
        for (const auto& reply : feedback_.back().replies) {
            nextNumber_ = std::max(nextNumber_, reply.id + 1);
        }
    }
}

// Whole seconds since the Unix epoch by the system clock, used as the time of comments and
// feedback.
std::int64_t Community::now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Takes no lock itself; every caller already holds mutex_. Because the counter is shared, a user
// registered right after comment "c8" gets "u9".
std::string Community::nextId(std::string_view prefix) {
    return std::string(prefix) + std::to_string(nextNumber_++);
}

std::optional<User> Community::signIn(std::string_view name, std::string_view password) const {
    std::lock_guard lock(mutex_);
    // Empty credentials are refused first because social users have an empty email and password,
    // and would otherwise match an empty name and password.
    if (name.empty() || password.empty()) return std::nullopt;
    for (const auto& user : users_) {
        if ((user.email == name || user.nickname == name) && user.password == password) {
            return user;
        }
    }
    return std::nullopt;
}

std::variant<User, std::string> Community::registerUser(const Registration& registration) {
    std::lock_guard lock(mutex_);
    // Checks run in this order and the first failure's message is returned; an email address only
    // needs to contain an "@".
    if (registration.email.find('@') == std::string::npos) return std::string("邮箱格式不正确");
    if (registration.nickname.empty()) return std::string("昵称不能为空");
    if (registration.password.size() < 6) return std::string("密码至少六位");
    for (const auto& user : users_) {
        if (user.email == registration.email) return std::string("该邮箱已被注册");
        if (user.nickname == registration.nickname) return std::string("该昵称已被使用");
    }
    User user;
    user.id = nextId("u");
    user.email = registration.email;
    user.nickname = registration.nickname;
    user.password = registration.password;
    user.avatarPath = Catalog::defaultAvatarPath();
    // The uploaded picture is stored under a path built from the new id, such as
    // "/images/upload/u8", which upload() serves later.
    if (registration.picture) {
        user.avatarPath = "/images/upload/" + user.id;
        uploads_[user.avatarPath] = *registration.picture;
    }
    users_.push_back(user);
    return user;
}

User Community::snsSignIn(int type, std::string_view secret, std::string_view sectionId) {
    std::lock_guard lock(mutex_);
    // An existing user is matched by type and secret alone; sectionId is neither compared nor
    // updated.
    for (const auto& user : users_) {
        if (user.snsType == type && user.snsSecret == secret) return user;
    }
    User user;
    user.id = nextId("s");
    user.nickname = "读者" + user.id;
    user.avatarPath = Catalog::defaultAvatarPath();
    user.snsType = type;
    user.snsSecret = secret;
    user.snsSectionId = sectionId.empty() ? user.id : std::string(sectionId);
    users_.push_back(user);
    return user;
}

std::optional<User> Community::user(std::string_view id) const {
    std::lock_guard lock(mutex_);
    for (const auto& user : users_) {
        if (user.id == id) return user;
    }
    return std::nullopt;
}

void Community::addComment(std::string_view bookId, std::string_view userId,
                           std::string_view text) {
    std::lock_guard lock(mutex_);
    // The book's list is created on its first comment.
    auto& list = comments_[std::string(bookId)];
    list.push_back({nextId("c"), std::string(text), now(), std::string(userId)});
}

void Community::addRating(std::string_view bookId, double score) {
    std::lock_guard lock(mutex_);
    // Every score is kept, so repeated ratings all count toward the mean.
    ratings_[std::string(bookId)].push_back(score);
}

std::vector<Comment> Community::comments(std::string_view bookId) const {
    std::lock_guard lock(mutex_);
    auto it = comments_.find(bookId);
    if (it == comments_.end()) return {};
    // Comments are stored oldest first (catalogue comments, then new ones), so copying them in
    // reverse gives newest first.
    std::vector<Comment> list(it->second.rbegin(), it->second.rend());
    return list;
}

std::optional<double> Community::averageRating(std::string_view bookId) const {
    std::lock_guard lock(mutex_);
    auto it = ratings_.find(bookId);
    // The empty check keeps the mean from dividing by zero; ratings 4 and 5 give 4.5.
    if (it == ratings_.end() || it->second.empty()) return std::nullopt;
    return std::accumulate(it->second.begin(), it->second.end(), 0.0) / it->second.size();
}

void Community::addToShelf(std::string_view userId, std::string_view bookId) {
    std::lock_guard lock(mutex_);
    auto& shelf = shelves_[std::string(userId)];
    // A book already on the shelf is not added again, so the shelf keeps the order in which books
    // were first added.
    if (std::find(shelf.begin(), shelf.end(), bookId) == shelf.end()) {
        shelf.emplace_back(bookId);
    }
}

Ids Community::shelf(std::string_view userId) const {
    std::lock_guard lock(mutex_);
    auto it = shelves_.find(userId);
    return it == shelves_.end() ? Ids() : it->second;
}

void Community::addFeedback(std::string_view userId, std::string_view content) {
    std::lock_guard lock(mutex_);
    // A new thread takes the shared counter directly as a plain number, with no prefix, and starts
    // with no replies.
    feedback_.push_back({nextNumber_++, std::string(content), now(), std::string(userId), {}});
}

std::vector<FeedbackMessage> Community::feedback(std::size_t count,
                                                 std::optional<std::int64_t> maxId,
                                                 std::optional<std::int64_t> sinceId) const {
    std::lock_guard lock(mutex_);
    std::vector<FeedbackMessage> page;
    // Walks from the last stored thread, which is the newest. Both bounds are exclusive, and the
    // walk stops once count threads are taken. For example, with ids 1 to 10, count 3 and maxId 8
    // the result is 7, 6, 5; a count of 0 gives nothing.
    for (auto it = feedback_.rbegin(); it != feedback_.rend() && page.size() < count; ++it) {
        if (maxId && it->id >= *maxId) continue;
        if (sinceId && it->id <= *sinceId) continue;
        page.push_back(*it);
    }
    return page;
}

std::optional<ServedFile> Community::upload(std::string_view path) const {
    std::lock_guard lock(mutex_);
    auto it = uploads_.find(path);
    if (it == uploads_.end()) return std::nullopt;
    return it->second;
}

}  // namespace service
