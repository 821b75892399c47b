/*
 * Answers the web API paths. handlerFor() maps an exact request path to a member handler. Any
 * other path is served as a file from the catalogue or from the community's uploads, and nullopt
 * tells the caller that neither knows it. Handlers read request values through field() and
 * number(), take ids from the catalogue or community, page them with pageOf() and render them as
 * JSON through views_. Failures are reported inside a 200 reply, as {"error": ...} or {"result":
 * false}, never by an HTTP status.
 */
#include "tools/service/WebApi.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>

namespace service {

namespace {

constexpr std::size_t kDefaultPageSize = 24;
constexpr std::size_t kLargestPageSize = 100;

// Every JSON reply carries status 200; a caller sees failure only in the body.
Reply json(const Json& value) {
    return {200, value.dump()};
}
Reply error(const std::string& message) {
    return json({{"error", message}});
}
Reply result(bool ok) {
    return json({{"result", ok}});
}

// A missing field reads as empty, so handlers using this cannot tell absent from empty.
std::string field(const RecordedRequest& request, std::string_view name) {
    return request.field(name).value_or(std::string());
}

// Only a whole-text integer counts: "12" gives 12, while "", "12abc" or "1.5" give nullopt, and so
// do values outside the int64 range.
std::optional<std::int64_t> number(const RecordedRequest& request, std::string_view name) {
    std::string text = field(request, name);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The "pi"-th page of "count" items; missing or silly values fall back to
// the first page of the usual size.
template <class T>
std::vector<T> pageOf(const std::vector<T>& items, const RecordedRequest& request) {
    // Example: count=10 and pi=2 with 25 items give size 10 and first 20, so items 20 to 24 are
    // returned. count=500 is cut to 100, and a count of 0 or less becomes 24. A negative pi reads
    // as page 0, and a page starting past the end is empty.
    auto count = number(request, "count").value_or(kDefaultPageSize);
    auto pageIndex = number(request, "pi").value_or(0);
    std::size_t size =
        count > 0 ? std::min<std::size_t>(count, kLargestPageSize) : kDefaultPageSize;
    std::size_t first = pageIndex > 0 ? static_cast<std::size_t>(pageIndex) * size : 0;
    if (first >= items.size()) return {};
    return std::vector<T>(items.begin() + first,
                          items.begin() + std::min(items.size(), first + size));
}

}  // namespace

WebApi::Handler WebApi::handlerFor(const std::string& path) {
    // Built once on first use; initialising a function-local static is thread-safe, so concurrent
    // workers share one table.
    static const std::map<std::string, Handler> routes = {
        {"/i/books/tags.json", &WebApi::tags},
        {"/i/books/gettags.json", &WebApi::tagBooks},
        {"/i/user/login.json", &WebApi::signIn},
        {"/i/user/snslogin.json", &WebApi::snsSignIn},
        {"/i/user/register.json", &WebApi::registerUser},
        {"/i/books/focusrecommend.json", &WebApi::focus},
        {"/i/books/booklist.json", &WebApi::bookLists},
        {"/i/books/relativebooks.json", &WebApi::relativeBooks},
        {"/i/books/comment.json", &WebApi::postComment},
        {"/i/books/comments.json", &WebApi::comments},
        {"/i/books/getbookdetail.json", &WebApi::bookDetail},
        {"/i/books/booklistbooks.json", &WebApi::bookListBooks},
        {"/i/books/getlatestbook.json", &WebApi::latestBooks},
        {"/i/books/getrecommend.json", &WebApi::recommendedBooks},
        {"/i/books/topbooks.json", &WebApi::topBooks},
        {"/i/books/shelf.json", &WebApi::shelf},
        {"/i/books/addshelf.json", &WebApi::addToShelf},
        {"/i/books/epub.json", &WebApi::epubAddress},
        {"/i/feedback/create.json", &WebApi::createFeedback},
        {"/i/feedback/get.json", &WebApi::getFeedback},
    };
    auto it = routes.find(path);
    return it == routes.end() ? nullptr : it->second;
}

std::optional<Reply> WebApi::handle(const RecordedRequest& request) {
    // A routed path always gets a reply; only unrouted paths can yield nullopt.
    if (Handler handler = handlerFor(request.path)) return (this->*handler)(request);
    return servedFile(request.path);
}

std::optional<Reply> WebApi::servedFile(const std::string& path) const {
    // Catalogue files are checked first, so they hide an upload at the same path.
    if (const ServedFile* file = catalog_.file(path)) {
        return Reply{200, file->bytes, file->contentType};
    }
    if (auto upload = community_.upload(path)) {
        return Reply{200, upload->bytes, upload->contentType};
    }
    return std::nullopt;
}

Reply WebApi::bookPage(const Ids& ids, const RecordedRequest& request) const {
    return json(views_.books(pageOf(ids, request), community_));
}

Reply WebApi::tags(const RecordedRequest&) {
    Json list = Json::array();
    // All tags are listed at once; this listing ignores paging fields.
    for (const auto& tag : catalog_.tags()) list.push_back(views_.tag(tag));
    return json({{"list", list}});
}

Reply WebApi::tagBooks(const RecordedRequest& request) {
    return bookPage(catalog_.tagBooks(field(request, "tagid")), request);
}

Reply WebApi::signIn(const RecordedRequest& request) {
    auto user = community_.signIn(field(request, "username"), field(request, "password"));
    if (!user) return error("邮箱或密码错误");
    return json(views_.user(*user));
}

Reply WebApi::snsSignIn(const RecordedRequest& request) {
    std::string secret = field(request, "secret");
    // A missing or non-numeric sectiontype reads as 0, which is not one of the two OAuth 2 types,
    // so such a request needs secretkey too.
    int type = static_cast<int>(number(request, "sectiontype").value_or(0));
    // The OAuth 2 networks (Renren 9, Sina Weibo 41) have no token secret.
    const bool oauth2 = type == 9 || type == 41;
    if (secret.empty() || (!oauth2 && field(request, "secretkey").empty())) {
        return error("授权信息不完整");
    }
    return json(views_.snsUser(community_.snsSignIn(type, secret, field(request, "sectionid"))));
}

Reply WebApi::registerUser(const RecordedRequest& request) {
    // Both values only have to be present and non-empty; nothing else about them is checked here.
    if (field(request, "securitykey").empty() || field(request, "time").empty()) {
        return error("请求无效");
    }
    Registration registration;
    registration.email = field(request, "email");
    registration.nickname = field(request, "nickname");
    registration.password = field(request, "password");
    // The picture is optional, and it counts only as a multipart part named picture that carries a
    // file name, since decode() files only such parts.
    if (const FilePart* picture = request.file("picture")) {
        registration.picture = ServedFile{picture->contentType, picture->content};
    }
    auto outcome = community_.registerUser(registration);
    // The outcome holds either a message, returned as an error reply, or the new user.
    if (auto* message = std::get_if<std::string>(&outcome)) return error(*message);
    const User& user = std::get<User>(outcome);
    return json(
        {{"id", user.id}, {"screen_name", user.nickname}, {"avatar", views_.url(user.avatarPath)}});
}

Reply WebApi::focus(const RecordedRequest&) {
    Json out = Json::array();
    for (const auto& entry : catalog_.focus()) {
        // An entry naming a book is rendered as a book, and one naming a booklist as a list. An
        // entry with both is taken as a book. Unknown ids and entries with neither are left out.
        if (entry.contains("book") && entry["book"].is_string()) {
            Json book = views_.book(entry["book"].get<std::string>(), community_);
            if (!book.is_null()) out.push_back(std::move(book));
        } else if (entry.contains("booklist") && entry["booklist"].is_string()) {
            if (const Json* list = catalog_.bookList(entry["booklist"].get<std::string>())) {
                out.push_back(views_.bookList(*list));
            }
        }
    }
    return json(out);
}

Reply WebApi::bookLists(const RecordedRequest& request) {
    Ids ids;
    // A list without an id contributes an empty id.
    for (const auto& list : catalog_.bookLists()) ids.push_back(list.value("id", ""));
    Json out = Json::array();
    for (const auto& id : pageOf(ids, request))
        out.push_back(views_.bookList(*catalog_.bookList(id)));
    return json(out);
}

Reply WebApi::relativeBooks(const RecordedRequest& request) {
    std::string bookId = field(request, "bookid");
    const Json* book = catalog_.book(bookId);
    Ids related;
    if (book && book->contains("tags")) {
        // Related books are those sharing any tag with the book, in order of first appearance,
        // without the book itself or repeats. An unknown book gives an empty list, and the result
        // is not paged.
        for (const auto& tag : (*book)["tags"]) {
            if (!tag.is_string()) continue;
            for (const auto& id : catalog_.tagBooks(tag.get<std::string>())) {
                if (id != bookId &&
                    std::find(related.begin(), related.end(), id) == related.end()) {
                    related.push_back(id);
                }
            }
        }
    }
    return json(views_.books(related, community_));
}

Reply WebApi::postComment(const RecordedRequest& request) {
    std::string bookId = field(request, "bookid");
    std::string userId = field(request, "zentavoaccount");
    // Both ids must name a known book and a known user, or nothing is stored.
    if (!catalog_.book(bookId) || !community_.user(userId)) return result(false);
    std::string content = field(request, "content");
    if (!content.empty()) community_.addComment(bookId, userId, content);
    if (auto score = request.field("score")) {
        // strtod reads a non-number as 0, so only scores above 0 and up to 5 are stored: "4.5"
        // adds a rating, while "0", "6" or "abc" do not. The reply is true even when neither a
        // comment nor a rating was added.
        double stars = std::strtod(score->c_str(), nullptr);
        if (stars > 0 && stars <= 5) community_.addRating(bookId, stars);
    }
    return result(true);
}

Reply WebApi::comments(const RecordedRequest& request) {
    Json list = Json::array();
    // Comments of an unknown book page as an empty list; paging works as in pageOf().
    for (const auto& comment : pageOf(community_.comments(field(request, "bookid")), request)) {
        list.push_back(views_.comment(comment, community_));
    }
    return json({{"list", list}});
}

Reply WebApi::bookDetail(const RecordedRequest& request) {
    Json book = views_.book(field(request, "bookid"), community_);
    if (book.is_null()) return error("没有这本书");
    return json(book);
}

Reply WebApi::bookListBooks(const RecordedRequest& request) {
    const Json* list = catalog_.bookList(field(request, "booklistid"));
    Ids ids;
    if (list && list->contains("books")) {
        for (const auto& id : (*list)["books"]) {
            // Non-string entries in the list's books are skipped, and an unknown list gives an
            // empty page.
            if (id.is_string()) ids.push_back(id.get<std::string>());
        }
    }
    return bookPage(ids, request);
}

Reply WebApi::latestBooks(const RecordedRequest& request) {
    return bookPage(catalog_.list("latest"), request);
}

Reply WebApi::recommendedBooks(const RecordedRequest& request) {
    return bookPage(catalog_.list("recommend"), request);
}

// A ranking of the catalogue's own, else the books of a category of that
// id; the overall ranking when no category is given.
Reply WebApi::topBooks(const RecordedRequest& request) {
    // request.field() is used so that only a missing cid means the overall ranking; an empty cid
    // is looked up as it is.
    std::string cid = request.field("cid").value_or("totalRank");
    // An id that names no ranking is tried as a tag, so a category id pages that tag's books.
    if (auto ids = catalog_.ranking(cid)) return bookPage(*ids, request);
    return bookPage(catalog_.tagBooks(cid), request);
}

Reply WebApi::shelf(const RecordedRequest& request) {
    return bookPage(community_.shelf(field(request, "zentavoaccount")), request);
}

Reply WebApi::addToShelf(const RecordedRequest& request) {
    std::string bookId = field(request, "bookid");
    std::string userId = field(request, "zentavoaccount");
    if (!catalog_.book(bookId) || !community_.user(userId)) return result(false);
    // The same checks as in postComment() guard this.
    community_.addToShelf(userId, bookId);
    return result(true);
}

Reply WebApi::epubAddress(const RecordedRequest& request) {
    std::string bookId = field(request, "bookid");
    if (!catalog_.book(bookId)) return error("没有这本书");
    return json({{"url", views_.url(Catalog::epubPath(bookId))}});
}

Reply WebApi::createFeedback(const RecordedRequest& request) {
    std::string content = field(request, "content");
    if (content.empty()) return result(false);
    // The account id is passed on without being checked; only the content must be non-empty.
    community_.addFeedback(field(request, "zentavoaccount"), content);
    return result(true);
}

Reply WebApi::getFeedback(const RecordedRequest& request) {
    // Paging here defaults and falls back to 10 instead of 24, with the same cap of 100; maxid and
    // sinceid stay nullopt when missing or non-numeric.
    auto count = number(request, "count").value_or(10);
    std::size_t size = count > 0 ? std::min<std::size_t>(count, kLargestPageSize) : 10;
    Json out = Json::array();
    for (const auto& message :
         community_.feedback(size, number(request, "maxid"), number(request, "sinceid"))) {
        out.push_back(views_.feedback(message, community_));
    }
    return json(out);
}

}  // namespace service
