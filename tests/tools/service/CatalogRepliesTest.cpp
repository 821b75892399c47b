// The store's list and detail replies, built from the project's catalogue.

#include <string>
#include <vector>

#include "tests/tools/service/ServiceFixture.h"

namespace servicetest {
namespace {

// Turns a reply into its books' ids, in order, so that a mismatch prints as a readable list. A
// reply that is not an array gives the single entry "<not a list>", and a book without an id gives
// "?", so neither can pass for an empty or a matching list.
std::vector<std::string> idsOf(const Json& books) {
    std::vector<std::string> ids;
    if (!books.is_array()) return {"<not a list>"};
    for (const auto& book : books) ids.push_back(book.value("id", "?"));
    return ids;
}

using StoreListTest = ServiceTest;

TEST_F(StoreListTest, ListPathsAnswerTheirBooksInPages) {
    struct Case {
        const char* path;
        httplib::Params fields;
        std::vector<std::string> ids;
    };
    // Each case posts its fields to its path and expects exactly these ids in this order. An empty
    // list means the reply must be an empty array, because a reply that is not an array becomes
    // "<not a list>". The getlatestbook cases expect pi to number pages from zero: at four per
    // page, page 1 holds the last two books and page 2 holds none.
    const std::vector<Case> cases = {
        // A category holds its sub-categories' books.
        {"/i/books/gettags.json",
         {{"tagid", "1"}, {"pi", "0"}, {"count", "24"}},
         {"1001", "1004", "1005", "1002", "1006"}},
        {"/i/books/gettags.json", {{"tagid", "12"}}, {"1002", "1006"}},
        {"/i/books/gettags.json", {{"tagid", "22"}}, {}},
        {"/i/books/getlatestbook.json", {{"pi", "1"}, {"count", "4"}}, {"1002", "1001"}},
        {"/i/books/getlatestbook.json", {{"pi", "2"}, {"count", "4"}}, {}},
        {"/i/books/getrecommend.json", {{"pi", "0"}, {"count", "2"}}, {"1003", "1001"}},
        // Without "cid" the overall ranking.
        {"/i/books/topbooks.json", {{"count", "3"}}, {"1001", "1003", "1002"}},
        {"/i/books/topbooks.json", {{"cid", "score"}, {"count", "2"}}, {"1003", "1001"}},
        {"/i/books/topbooks.json", {{"cid", "new"}}, {"1006", "1005", "1004"}},
        {"/i/books/topbooks.json", {{"cid", "21"}}, {"1003"}},
        {"/i/books/booklistbooks.json", {{"booklistid", "5002"}}, {"1002", "1006"}},
        {"/i/books/booklistbooks.json", {{"booklistid", "nope"}}, {}},
        {"/i/books/relativebooks.json", {{"bookid", "1002"}}, {"1006"}},
        {"/i/books/shelf.json", {{"zentavoaccount", "u1"}}, {"1001", "1003"}},
        {"/i/books/shelf.json", {}, {}},
    };
    for (const auto& c : cases) {
        // The message names the path and the field count, since several cases share a path.
        EXPECT_EQ(idsOf(post(c.path, c.fields)), c.ids) << c.path << " " << c.fields.size();
    }
}

TEST_F(StoreListTest, BookDictionariesCarryTheRecordKeysAndAWorkingCover) {
    Json books = post("/i/books/getlatestbook.json", {{"count", "1"}});
    ASSERT_EQ(books.size(), 1u);
    const Json& book = books[0];
    // Only the presence of each key is checked here; the values of two of them are checked below.
    for (const char* key :
         {"id", "title", "keywords", "cover", "author", "description", "score", "time", "ISBN",
          "press_name", "price", "is_serial", "count", "type", "shelfType"}) {
        EXPECT_TRUE(book.contains(key)) << key;
    }
    EXPECT_EQ(book["title"], "李清照词集");
    EXPECT_EQ(book["type"], 1);

    std::string cover = book["cover"];
    // rfind with position 0 only tests whether the cover URL starts with the service's base URL.
    // The rest of the URL is then fetched as a path through the same client.
    ASSERT_EQ(cover.rfind(svc().baseUrl(), 0), 0u) << cover;
    auto res = client().Get(cover.substr(svc().baseUrl().size()).c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
    // The body must begin with the eight-byte PNG file signature, so the cover has to be real
    // image data and not just labelled as one.
    EXPECT_EQ(res->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(StoreListTest, TagTreeHasSubTagsCountsAndPictures) {
    Json reply = post("/i/books/tags.json");
    ASSERT_TRUE(reply["list"].is_array());
    // The counts must agree with the gettags cases above: the first tag is expected to count five
    // books, like tag 1's five ids, and its second sub-tag is expected to count two, like tag 12's
    // two ids.
    ASSERT_EQ(reply["list"].size(), 3u);
    const Json& poetry = reply["list"][0];
    EXPECT_EQ(poetry["tagname"], "古典诗词");
    EXPECT_EQ(poetry["count"], 5);
    ASSERT_EQ(poetry["subtag"].size(), 2u);
    EXPECT_EQ(poetry["subtag"][1]["tagid"], "12");
    EXPECT_EQ(poetry["subtag"][1]["count"], 2);
    std::string avatar = poetry["avatar"];
    // The avatar URL is taken to start with the base URL, and only its path is fetched.
    auto res = client().Get(avatar.substr(svc().baseUrl().size()).c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST_F(StoreListTest, FocusMixesBooksAndBookLists) {
    Json focus = post("/i/books/focusrecommend.json");
    // The second focus entry has type 2 and names both its list id and its first book, while the
    // first entry has type 1.
    ASSERT_EQ(focus.size(), 3u);
    EXPECT_EQ(focus[0]["type"], 1);
    EXPECT_EQ(focus[1]["type"], 2);
    EXPECT_EQ(focus[1]["id"], "5001");
    EXPECT_EQ(focus[1]["firstBookId"], "1001");
    Json lists = post("/i/books/booklist.json", {{"pi", "0"}, {"count", "24"}});
    EXPECT_EQ(idsOf(lists), (std::vector<std::string>{"5001", "5002"}));
}

TEST_F(StoreListTest, BookDetailAndUnknownBook) {
    Json detail = post("/i/books/getbookdetail.json", {{"bookid", "1003"}});
    EXPECT_EQ(detail["title"], "论语选读");
    EXPECT_DOUBLE_EQ(detail["score"].get<double>(), 9.5);
    // An unknown book id is expected to give a JSON reply that carries an error string, not a
    // failed request.
    EXPECT_TRUE(post("/i/books/getbookdetail.json", {{"bookid", "9999"}})["error"].is_string());
}

}  // namespace
}  // namespace servicetest
