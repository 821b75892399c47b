// What a request sends and what it hands back, against the stand-in.

#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlEncoding.h"
#include "tests/platform/net/NetFixture.h"
#include "tests/support/TestSupport.h"

namespace nettest {
namespace {

using foundation::Bytes;
using foundation::Dictionary;
using net::HttpErrorKind;
using net::HttpRequest;

using HttpRequestTest = NetTest;

// Query values go through appendQuery, so the service must decode each one back to the exact text
// given. The names must also arrive in the Dictionary's order (count, q, sp, maxid), which is not
// alphabetical.
TEST_F(HttpRequestTest, GetQueryCarriesChineseAndReservedCharactersIntact) {
    // Numbers go in as numbers and must arrive as decimal text. q mixes CJK with characters that
    // would otherwise split the query, and sp holds both a space and a plus sign.
    Dictionary params{{"count", 10}, {"q", "中文&=/?#"}, {"sp", "a b+c"}, {"maxid", 5}};
    auto request = HttpRequest::create(net::appendQuery(svc().url("/i/feedback/get.json"), params));
    perform(request);
    EXPECT_EQ(request->error(), HttpErrorKind::None) << request->result().errorMessage;
    EXPECT_EQ(request->responseStatusCode(), 200);
    EXPECT_TRUE(nlohmann::json::parse(request->responseString()).is_array());
    auto recorded = svc().requests("/i/feedback/get.json");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "GET");
    EXPECT_EQ(
        recorded[0].query,
        (service::Fields{{"count", "10"}, {"q", "中文&=/?#"}, {"sp", "a b+c"}, {"maxid", "5"}}));
    // A GET carries its parameters only in the query, so no form fields are recorded.
    EXPECT_TRUE(recorded[0].form.empty());
}

TEST_F(HttpRequestTest, UrlEncodedPostFieldsArriveAsTheirTextForms) {
    auto request = HttpRequest::create(svc().url("/i/books/comment.json"));
    request->setMethod("POST");
    request->addPostValue("content", "好书 & 好诗 = 100%");
    // The double 4.0 arrives as "4", with no fraction, and the integer 2 arrives as "2".
    request->addPostValue("score", 4.0);
    request->addPostValue("pi", 2);
    request->addPostValue("bookid", "1001");
    perform(request);
    auto recorded = svc().requests("/i/books/comment.json");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "POST");
    // With only plain values added, the body is URL-encoded rather than multipart, and the fields
    // must keep the order they were added in.
    EXPECT_FALSE(recorded[0].multipart);
    EXPECT_EQ(
        recorded[0].form,
        (service::Fields{
            {"content", "好书 & 好诗 = 100%"}, {"score", "4"}, {"pi", "2"}, {"bookid", "1001"}}));
    EXPECT_TRUE(recorded[0].query.empty());
}

TEST_F(HttpRequestTest, MultipartCarriesFieldsAndFilePartsFromPathOrBytes) {
    testsupport::TempDir dir;
    // The length is passed because the literal contains NUL bytes; a string built from a plain
    // char pointer would stop at the first NUL, after two bytes.
    const std::string fileBytes("\xff\xd8\x00 picture \x00\x01", 14);
    testsupport::writeFile(dir.path() / "avatar.jpg", fileBytes);
    const Bytes dataBytes = {0, 1, 2, 255, 'x'};

    auto request = HttpRequest::create(svc().url("/i/user/register.json"));
    request->setMethod("POST");
    request->addPostValue("nickname", "读者");
    request->addFile((dir.path() / "avatar.jpg").string(), "picture", "image/jpeg");
    // Adding a file or raw bytes makes the body multipart, and the plain field still arrives
    // alongside the parts.
    request->addData(dataBytes, "pictureData");
    perform(request);

    auto recorded = svc().requests("/i/user/register.json");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_TRUE(recorded[0].multipart);
    EXPECT_EQ(recorded[0].field("nickname"), "读者");
    const service::FilePart* file = recorded[0].file("picture");
    ASSERT_NE(file, nullptr);
    // The file part carries the file's bytes unchanged, NULs included, and its file name is the
    // last path component.
    EXPECT_EQ(file->content, fileBytes);
    EXPECT_EQ(file->fileName, "avatar.jpg");
    EXPECT_EQ(file->contentType, "image/jpeg");
    const service::FilePart* data = recorded[0].file("pictureData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->content, std::string(dataBytes.begin(), dataBytes.end()));
    // Bytes added with no file name of their own arrive under the file name "file".
    EXPECT_EQ(data->fileName, "file");
}

TEST_F(HttpRequestTest, GzipReplyIsDecoded) {
    service::Behaviour gzip;
    gzip.gzip = true;
    svc().setBehaviour("/i/books/epub.json", gzip);
    auto request = HttpRequest::create(svc().url("/i/books/epub.json"));
    request->setMethod("POST");
    request->addPostValue("bookid", "1001");
    perform(request);
    EXPECT_EQ(request->error(), HttpErrorKind::None);
    auto reply = nlohmann::json::parse(request->responseString(), nullptr, false);
    EXPECT_EQ(reply["url"], svc().url("/books/1001.epub"));
    auto recorded = svc().requests("/i/books/epub.json");
    ASSERT_EQ(recorded.size(), 1u);
    // The request must advertise gzip in Accept-Encoding; a missing header reads as an empty
    // string and fails the search.
    EXPECT_NE(recorded[0].header("Accept-Encoding").value_or("").find("gzip"), std::string::npos);
}

TEST_F(HttpRequestTest, OutcomesReachTheRightCallbackOnTheMainThread) {
    // error, status and bodyPrefix describe what the finished request must report; an empty prefix
    // matches any body.
    struct Case {
        std::string path;  // on the stand-in, or a whole address
        service::Behaviour behaviour;
        HttpErrorKind error;
        int status;
        std::string bodyPrefix;
    };
    service::Behaviour normal;
    service::Behaviour unavailable;
    unavailable.status = 503;
    service::Behaviour html;
    html.body = "<html>oops</html>";
    service::Behaviour toTags;
    toTags.status = 302;
    // A relative Location is followed on the same service, so the request ends as a plain 200
    // carrying the tags reply.
    toTags.headers = {{"Location", "/i/books/tags.json"}};
    service::Behaviour toFile;
    toFile.status = 302;
    // A redirect to a non-HTTP scheme is not followed: the request fails with UnsupportedUrl,
    // still reports the 302 it received, and has no body.
    toFile.headers = {{"Location", "file:///etc/passwd"}};
    const Case cases[] = {
        {"/i/books/tags.json", normal, HttpErrorKind::None, 200, "{\"list\""},
        {"/no/such/path", normal, HttpErrorKind::HttpStatus, 404, "{\"error\""},
        {"/unavailable", unavailable, HttpErrorKind::HttpStatus, 503, "{\"error\""},
        // A reply that is not JSON is still a success for the client.
        {"/html", html, HttpErrorKind::None, 200, "<html>"},
        {"/moved", toTags, HttpErrorKind::None, 200, "{\"list\""},
        {"/moved-to-file", toFile, HttpErrorKind::UnsupportedUrl, 302, ""},
        {"ftp://127.0.0.1/file", normal, HttpErrorKind::UnsupportedUrl, 0, ""},
    };
    const auto mainThread = std::this_thread::get_id();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        svc().setBehaviour(c.path, c.behaviour);
        auto request = HttpRequest::create(c.path[0] == '/' ? svc().url(c.path) : c.path);
        // The callbacks capture these locals by reference, which works because perform runs the
        // loop until this request finishes, inside the same iteration.
        int finished = 0;
        int failed = 0;
        bool onMain = true;
        request->setOnFinished([&](HttpRequest&) {
            ++finished;
            onMain = onMain && std::this_thread::get_id() == mainThread;
        });
        request->setOnFailed([&](HttpRequest&) {
            ++failed;
            onMain = onMain && std::this_thread::get_id() == mainThread;
        });
        perform(request);
        EXPECT_EQ(request->error(), c.error) << request->result().errorMessage;
        // Exactly one callback fires per request: onFinished on success, and onFailed for every
        // error kind, HTTP 404 and 503 included.
        EXPECT_EQ(finished + failed, 1);
        EXPECT_EQ(finished, c.error == HttpErrorKind::None ? 1 : 0);
        EXPECT_TRUE(onMain);
        EXPECT_EQ(request->responseStatusCode(), c.status);
        // A failed status still leaves the reply body readable, as the JSON error bodies of the
        // 404 and 503 cases show.
        EXPECT_EQ(request->responseString().substr(0, c.bodyPrefix.size()), c.bodyPrefix);
    }
}

TEST_F(HttpRequestTest, DownloadReportsProgressAndContentLengthOnTheMainThread) {
    auto request = HttpRequest::create(svc().url("/books/1001.epub"));
    request->setTimeOutSeconds(15);
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    bool onMain = true;
    const auto mainThread = std::this_thread::get_id();
    request->setOnProgress([&](HttpRequest&, std::int64_t received, std::int64_t expected) {
        progress.emplace_back(received, expected);
        onMain = onMain && std::this_thread::get_id() == mainThread;
    });
    perform(request);
    ASSERT_EQ(request->error(), HttpErrorKind::None);
    ASSERT_FALSE(progress.empty());
    auto size = static_cast<std::int64_t>(request->responseData().size());
    EXPECT_GT(size, 1000);
    // contentLength must equal the body actually received, and the last progress report must show
    // the whole body as both received and expected.
    EXPECT_EQ(request->contentLength(), size);
    EXPECT_EQ(progress.back(), std::make_pair(size, size));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(request->responseString().substr(30, 8), "mimetype");
}

TEST_F(HttpRequestTest, FormFieldsNeverReachTheLog) {
    std::string logged;
    foundation::setLogLevel(foundation::LogLevel::Debug);
    foundation::setLogSink(
        [&](foundation::LogLevel, std::string_view message) { logged += message; });
    service::Behaviour unavailable;
    unavailable.status = 500;
    svc().setBehaviour("/i/user/login.json", unavailable);
    // One path fails with the 500 set above and the other is unknown to the service. Each request
    // carries a secret in its query, its form and its credentials.
    for (const char* path : {"/i/user/login.json", "/no/such/path"}) {
        auto request = HttpRequest::create(svc().url(path) + "?token=query-secret-1");
        request->setMethod("POST");
        request->addPostValue("password", "form-secret-2");
        request->setCredentials("user", "auth-secret-3");
        perform(request);
        EXPECT_FALSE(request->result().succeeded());
    }
    // The sink refers to the local logged, so it is removed before the test returns.
    foundation::setLogSink(nullptr);
    foundation::setLogLevel(foundation::LogLevel::Info);
    // No secret may appear anywhere in the collected log text, whichever failure produced it.
    for (const char* secret : {"query-secret-1", "form-secret-2", "auth-secret-3"}) {
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace nettest
