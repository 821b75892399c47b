#pragma once
// What users change on the stand-in, kept in memory for the life of the
// service: accounts, comments and ratings, cloud shelves, feedback threads
// and uploaded pictures. Every member is safe to call from any thread.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tools/service/Catalog.h"

namespace service {

// The member `key` of a record as text: a string as it is, another value as
// JSON, nothing for a missing or null member.
std::string textField(const Json& value, const char* key);

struct User {
    std::string id;
    std::string email;
    std::string nickname;
    std::string password;
    std::string avatarPath;  // a path on the service
    std::string description;
    int doings = 0;
    int fans = 0;
    int follows = 0;
    int snsType = 0;
    std::string snsSecret;
    std::string snsSectionId;
};

struct Comment {
    std::string id;
    std::string text;
    std::int64_t time = 0;
    std::string userId;
};

struct FeedbackMessage {
    std::int64_t id = 0;
    std::string content;
    std::int64_t time = 0;
    std::string userId;  // empty for a guest
    std::vector<FeedbackMessage> replies;
};

struct Registration {
    std::string email;
    std::string nickname;
    std::string password;
    std::optional<ServedFile> picture;
};

class Community {
  public:
    explicit Community(const Catalog& catalog);
    // Back to the catalogue's users, comments, shelves and feedback: what
    // was registered, posted or uploaded since is forgotten.
    void reset(const Catalog& catalog);

    std::optional<User> signIn(std::string_view name, std::string_view password) const;
    // The new user, or the reason for refusing.
    std::variant<User, std::string> registerUser(const Registration& registration);
    // The user behind a social network's token, made on first sign-in.
    User snsSignIn(int type, std::string_view secret, std::string_view sectionId);
    std::optional<User> user(std::string_view id) const;

    void addComment(std::string_view bookId, std::string_view userId, std::string_view text);
    void addRating(std::string_view bookId, double score);
    std::vector<Comment> comments(std::string_view bookId) const;  // newest first
    // The mean of the star ratings (0 to 5) given since start-up.
    std::optional<double> averageRating(std::string_view bookId) const;

    void addToShelf(std::string_view userId, std::string_view bookId);
    Ids shelf(std::string_view userId) const;

    void addFeedback(std::string_view userId, std::string_view content);
    // Threads newest first, older than maxId / newer than sinceId when given.
    std::vector<FeedbackMessage> feedback(std::size_t count, std::optional<std::int64_t> maxId,
                                          std::optional<std::int64_t> sinceId) const;

    std::optional<ServedFile> upload(std::string_view path) const;

  private:
    void load(const Catalog& catalog);
    static std::int64_t now();
    std::string nextId(std::string_view prefix);

    mutable std::mutex mutex_;
    std::vector<User> users_;
    std::map<std::string, std::vector<Comment>, std::less<>> comments_;
    std::map<std::string, std::vector<double>, std::less<>> ratings_;
    std::map<std::string, Ids, std::less<>> shelves_;
    std::vector<FeedbackMessage> feedback_;
    std::map<std::string, ServedFile, std::less<>> uploads_;
    std::int64_t nextNumber_ = 1;
};

}  // namespace service
