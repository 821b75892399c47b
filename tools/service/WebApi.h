/*
 * Maps recorded requests on the web API's paths to replies. Every endpoint is a member function
 * with the same signature, so handlerFor can pick one by path alone and return it as a Handler.
 * The catalog is held read-only, while the community is held by non-const reference, so handlers
 * may change it. JSON bodies come from views_, which is built over the same catalog.
 */
#pragma once
// The web API's paths and their replies.

#include <optional>
#include <string>

#include "tools/service/Catalog.h"
#include "tools/service/Community.h"
#include "tools/service/JsonViews.h"
#include "tools/service/RecordedRequest.h"
#include "tools/service/Reply.h"

namespace service {

class WebApi {
  public:
    // Stores references, so the catalog and community must outlive this object; baseUrl is moved
    // into the views.
    WebApi(const Catalog& catalog, Community& community, std::string baseUrl)
        : catalog_(catalog), community_(community), views_(catalog, std::move(baseUrl)) {}

    // Nothing for a path that is neither an API path nor a served file.
    std::optional<Reply> handle(const RecordedRequest& request);

  private:
    using Handler = Reply (WebApi::*)(const RecordedRequest&);
    // Static, so the choice depends only on the path and on no instance state.
    static Handler handlerFor(const std::string& path);

    Reply tags(const RecordedRequest& request);
    Reply tagBooks(const RecordedRequest& request);
    Reply signIn(const RecordedRequest& request);
    Reply snsSignIn(const RecordedRequest& request);
    Reply registerUser(const RecordedRequest& request);
    Reply focus(const RecordedRequest& request);
    Reply bookLists(const RecordedRequest& request);
    Reply relativeBooks(const RecordedRequest& request);
    Reply postComment(const RecordedRequest& request);
    Reply comments(const RecordedRequest& request);
    Reply bookDetail(const RecordedRequest& request);
    Reply bookListBooks(const RecordedRequest& request);
    Reply latestBooks(const RecordedRequest& request);
    Reply recommendedBooks(const RecordedRequest& request);
    Reply topBooks(const RecordedRequest& request);
    Reply shelf(const RecordedRequest& request);
    Reply addToShelf(const RecordedRequest& request);
    Reply epubAddress(const RecordedRequest& request);
    Reply createFeedback(const RecordedRequest& request);
    Reply getFeedback(const RecordedRequest& request);

    std::optional<Reply> servedFile(const std::string& path) const;
    // Const, like servedFile, so it cannot change the community.
    Reply bookPage(const Ids& ids, const RecordedRequest& request) const;

    const Catalog& catalog_;
    Community& community_;
    JsonViews views_;
};

}  // namespace service
