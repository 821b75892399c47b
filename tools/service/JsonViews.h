#pragma once
// The JSON forms of catalogue and community records, as the web API sends
// them. Addresses of pictures are absolute, on the service itself.

#include <string>

#include "tools/service/Catalog.h"
#include "tools/service/Community.h"

namespace service {

class JsonViews {
  public:
    JsonViews(const Catalog& catalog, std::string baseUrl)
        : catalog_(catalog), baseUrl_(std::move(baseUrl)) {}

    const std::string& baseUrl() const { return baseUrl_; }
    std::string url(const std::string& path) const { return baseUrl_ + path; }

    // Nothing (null) for an id the catalogue does not know.
    Json book(const std::string& id, const Community& community) const;
    Json books(const Ids& ids, const Community& community) const;
    Json bookList(const Json& list) const;
    Json tag(const Json& tag) const;
    Json user(const User& user) const;
    Json snsUser(const User& user) const;
    Json comment(const Comment& comment, const Community& community) const;
    Json feedback(const FeedbackMessage& message, const Community& community) const;

  private:
    const Catalog& catalog_;
    std::string baseUrl_;
};

}  // namespace service
