// Accounts, comments, ratings, the cloud shelf and feedback: the replies
// that depend on what users did before.

#include <string>

#include "tests/tools/service/ServiceFixture.h"

namespace servicetest {
namespace {

// Builds the form fields for a registration. Every call uses the password "secret-1" that the
// sign-in requests send, along with a fixed time and security key.
httplib::Params registration(const std::string& email, const std::string& nickname) {
    return {{"email", email},
            {"nickname", nickname},
            {"password", "secret-1"},
            {"time", "1700000000"},
            {"securitykey", "0123456789abcdef0123456789abcdef"}};
}

// Accounts outlive a test (the stand-in is shared), so each run of a test
// registers names of its own.
std::string fresh(const std::string& name) {
    // The counter is shared by every name and lasts for the whole program. If these are the first
    // calls, fresh("a") followed by fresh("甲") gives "a1" and "甲2", so no two calls ever return
    // the same name.
    static int runs = 0;
    return name + std::to_string(++runs);
}

using AccountTest = ServiceTest;

TEST_F(AccountTest, RegisteredUserSignsInByEmailOrNickname) {
    const std::string email = fresh("a") + "@example.com";
    const std::string nickname = fresh("甲");
    Json made = post("/i/user/register.json", registration(email, nickname));
    ASSERT_TRUE(made.contains("id")) << made.dump();
    EXPECT_FALSE(made.contains("error"));
    EXPECT_EQ(made["screen_name"], nickname);

    // Both the email and the nickname must sign in to the same user id, and that user's username
    // must be the nickname.
    for (const std::string& name : {email, nickname}) {
        Json user = post("/i/user/login.json",
                         {{"username", name}, {"password", "secret-1"}, {"network", "2"}});
        EXPECT_EQ(user["id"], made["id"]) << name;
        EXPECT_EQ(user["username"], nickname);
        EXPECT_EQ(user["email"], email);
        EXPECT_TRUE(user.contains("fans_num"));
    }
    // A wrong password must give an error text and no id.
    Json refused = post("/i/user/login.json", {{"username", nickname}, {"password", "wrong"}});
    EXPECT_TRUE(refused["error"].is_string());
    EXPECT_FALSE(refused.contains("id"));
}

TEST_F(AccountTest, RegistrationRefusalsCarryAnErrorText) {
    const std::string email = fresh("b") + "@example.com";
    const std::string nickname = fresh("乙");
    // Registers this pair first, so that the first two refused cases below repeat its email or its
    // nickname.
    post("/i/user/register.json", registration(email, nickname));
    auto noKey = registration(fresh("c") + "@example.com", fresh("丙"));
    noKey.erase("securitykey");
    // The refused cases are a repeated email, a repeated nickname, a malformed email and a missing
    // security key. Each one must get an error text and no id.
    for (const auto& fields :
         {registration(email, fresh("丁")), registration(fresh("d") + "@example.com", nickname),
          registration("not-an-address", "戊"), noKey}) {
        Json reply = post("/i/user/register.json", fields);
        EXPECT_TRUE(reply["error"].is_string()) << reply.dump();
        EXPECT_FALSE(reply.contains("id"));
    }
}

TEST_F(AccountTest, RegistrationPictureBecomesTheAvatar) {
    httplib::MultipartFormDataItems items;
    // The registration is sent as multipart form data so that a file part can go with it. The text
    // fields have no file name and no content type.
    for (const auto& [name, value] : registration(fresh("e") + "@example.com", fresh("己"))) {
        items.push_back({name, value, "", ""});
    }
    const std::string picture("\xff\xd8\xff\xe0 jpeg bytes", 15);
    items.push_back({"picture", picture, "avatar.jpg", "image/jpeg"});
    auto res = client().Post("/i/user/register.json", items);
    ASSERT_TRUE(res);
    Json made = Json::parse(res->body);
    std::string avatar = made["avatar"];
    // The avatar must come back byte for byte, with the content type given at upload.
    auto image = client().Get(avatar.substr(svc().baseUrl().size()).c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->body, picture);
    EXPECT_EQ(image->get_header_value("Content-Type"), "image/jpeg");
}

TEST_F(AccountTest, SocialSignInKeepsOneUserPerToken) {
    httplib::Params fields = {
        {"secret", "token-1"}, {"secretkey", "token-secret"}, {"sectiontype", "3"}};
    Json first = post("/i/user/snslogin.json", fields);
    Json again = post("/i/user/snslogin.json", fields);
    // Signing in twice with the same secret must give the same user id both times, not a second
    // account.
    EXPECT_EQ(first["id"], again["id"]);
    EXPECT_EQ(first["sns_section_type"], 3);
    for (const char* key : {"sns_section_id", "avatar", "title", "screen_name"}) {
        EXPECT_TRUE(first.contains(key)) << key;
    }
    // Sending the same token without secretkey and sectiontype is refused.
    EXPECT_TRUE(post("/i/user/snslogin.json", {{"secret", "token-1"}})["error"].is_string());
}

using CommentTest = ServiceTest;

TEST_F(CommentTest, PostedCommentsListNewestFirstWithTheirAuthor) {
    // Every comment in this test is posted by account u2 on book 1002.
    auto comment = [](const std::string& text) {
        return post("/i/books/comment.json",
                    {{"zentavoaccount", "u2"}, {"bookid", "1002"}, {"content", text}});
    };
    EXPECT_EQ(comment("第一条")["result"], true);
    EXPECT_EQ(comment("第二条")["result"], true);
    // With one comment per page, page 0 holds the newest comment and page 1 the one before it. So
    // the comment posted second comes first.
    Json page = post("/i/books/comments.json", {{"bookid", "1002"}, {"pi", "0"}, {"count", "1"}});
    ASSERT_EQ(page["list"].size(), 1u);
    EXPECT_EQ(page["list"][0]["comment"], "第二条");
    EXPECT_EQ(page["list"][0]["beings"]["username"], "夜读客");
    Json next = post("/i/books/comments.json", {{"bookid", "1002"}, {"pi", "1"}, {"count", "1"}});
    EXPECT_EQ(next["list"][0]["comment"], "第一条");
}

TEST_F(CommentTest, CommentsNeedAKnownUserAndBook) {
    // Posting with no account, or about an unknown book, gives result false rather than an error
    // text.
    EXPECT_EQ(post("/i/books/comment.json", {{"bookid", "1002"}, {"content", "x"}})["result"],
              false);
    EXPECT_EQ(post("/i/books/comment.json",
                   {{"zentavoaccount", "u1"}, {"bookid", "9999"}, {"content", "x"}})["result"],
              false);
}

TEST_F(CommentTest, RatingMovesTheBookScore) {
    // This is book 1006's score in the catalogue. The test checks only that a rating of 5 raises
    // the score and keeps it at or below 10, not the new value.
    const double catalogueScore = 8.4;
    Json rated = post("/i/books/comment.json",
                      {{"zentavoaccount", "u1"}, {"bookid", "1006"}, {"score", "5.000000"}});
    EXPECT_EQ(rated["result"], true);
    double after = post("/i/books/getbookdetail.json", {{"bookid", "1006"}})["score"];
    EXPECT_GT(after, catalogueScore);
    EXPECT_LE(after, 10.0);
}

TEST_F(CommentTest, AddedBookAppearsOnTheShelf) {
    EXPECT_EQ(
        post("/i/books/addshelf.json", {{"zentavoaccount", "u2"}, {"bookid", "1005"}})["result"],
        true);
    Json shelf = post("/i/books/shelf.json", {{"zentavoaccount", "u2"}, {"type", "0"}});
    // Account u2's shelf must hold exactly this one book. Because the service is shared, any other
    // test that adds to u2's shelf would break this check.
    ASSERT_EQ(shelf.size(), 1u);
    EXPECT_EQ(shelf[0]["id"], "1005");
}

TEST_F(CommentTest, FeedbackPagesNewestFirstBelowMaxId) {
    EXPECT_EQ(post("/i/feedback/create.json", {{"content", "字体能再大些吗"},
                                               {"zentavoaccount", "u1"},
                                               {"os", "linux"},
                                               {"platname", "desktop"}})["result"],
              true);
    // Feedback with empty content is refused.
    EXPECT_EQ(post("/i/feedback/create.json", {{"content", ""}})["result"], false);

    auto get = [](const std::string& query) {
        // Feedback is read with a GET and a query string, unlike the form POSTs elsewhere. A body
        // that cannot be parsed becomes discarded JSON, and a failed request becomes null.
        auto res = client().Get(("/i/feedback/get.json?" + query).c_str());
        return res ? Json::parse(res->body, nullptr, false) : Json();
    };
    Json first = get("count=10");
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0]["content"], "字体能再大些吗");
    EXPECT_EQ(first[0]["user"]["username"], "读书人");
    // maxid excludes its own id, so asking below the newest thread's id must start at the second
    // thread of the first page.
    Json older = get("count=10&maxid=" + first[0]["id"].dump());
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(older[0]["id"], first[1]["id"]);
    // The catalogue's first thread, with the service's reply.
    Json oldest = get("count=10&maxid=3");
    // maxid=3 yields one thread and maxid=1 yields none, so the catalogue's oldest thread lies
    // below 3 and nothing lies below 1.
    ASSERT_EQ(oldest.size(), 1u);
    ASSERT_EQ(oldest[0]["reply"].size(), 1u);
    EXPECT_EQ(oldest[0]["reply"][0]["user"]["username"], "客服");
    EXPECT_TRUE(get("count=10&maxid=1").empty());
}

}  // namespace
}  // namespace servicetest
