// What the stand-in records of each request, and how it misbehaves on
// request.

#include <zlib.h>

#include <thread>

#include "tests/support/TestSupport.h"
#include "tests/tools/service/ServiceFixture.h"

namespace servicetest {
namespace {

// Inflates gzip into a 64 KiB buffer in a single Z_FINISH call. Input that is not complete gzip,
// or that inflates to more than 64 KiB, gives "<not gzip>".
std::string gunzip(const std::string& bytes) {
    z_stream stream{};
    inflateInit2(&stream, 15 + 16);
    std::string out(64 * 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return rc == Z_STREAM_END ? out : "<not gzip>";
}

using RecordingTest = ServiceTest;

TEST_F(RecordingTest, QueryAndFormFieldsAreDecodedAndKeptApart) {
    // "中&=/?#" and "a+b c" percent-encoded, "+" standing for a space.
    auto cli = client();
    // URL encoding is turned off so the hand-encoded query reaches the service byte for byte.
    cli.set_url_encode(false);
    // The query and the form body each carry their own fields, and the recording must keep them in
    // separate maps; both "empty=" and the bare "flag" are recorded with empty values.
    auto res =
        cli.Post("/i/books/tags.json?q=%E4%B8%AD%26%3D%2F%3F%23&n=a%2Bb+c",
                 "pi=0&title=%E5%94%90%E8%AF%97&empty=&flag", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    // Only requests to this path are returned, and SetUp cleared the earlier ones, so exactly one
    // is expected.
    auto recorded = svc().requests("/i/books/tags.json");
    ASSERT_EQ(recorded.size(), 1u);
    const auto& r = recorded[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.query, (service::Fields{{"q", "中&=/?#"}, {"n", "a+b c"}}));
    EXPECT_EQ(r.form,
              (service::Fields{{"pi", "0"}, {"title", "唐诗"}, {"empty", ""}, {"flag", ""}}));
    EXPECT_FALSE(r.multipart);
    // The header is looked up by its lower-case name.
    EXPECT_EQ(r.header("content-type"), "application/x-www-form-urlencoded");
}

TEST_F(RecordingTest, MultipartFieldsAndFilesArrive) {
    // The explicit length keeps the leading NUL byte, which would otherwise end the string at
    // once.
    std::string bytes("\x00\x01\xff binary", 10);
    httplib::MultipartFormDataItems items = {
        {"bookid", "1001", "", ""},
        {"picture", bytes, "p.bin", "application/octet-stream"},
    };
    // Only the recording is checked, not the reply.
    ASSERT_TRUE(client().Post("/i/books/comment.json", items));
    auto recorded = svc().requests("/i/books/comment.json");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_TRUE(recorded[0].multipart);
    EXPECT_EQ(recorded[0].field("bookid"), "1001");
    const service::FilePart* file = recorded[0].file("picture");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->content, bytes);
    EXPECT_EQ(file->fileName, "p.bin");
}

using BehaviourTest = ServiceTest;

TEST_F(BehaviourTest, StatusBodyAndGzipAreAppliedPerPath) {
    struct Case {
        service::Behaviour behaviour;
        int status;
        std::string body;  // after gunzip when gzipped
    };
    // Each behaviour changes one thing: the status, the body or gzip. gzippedHtml copies html and
    // adds gzip, which tests a replaced body and compression together.
    service::Behaviour failing;
    failing.status = 503;
    service::Behaviour html;
    html.body = "<html>不是JSON</html>";
    service::Behaviour gzipped;
    gzipped.gzip = true;
    service::Behaviour gzippedHtml = html;
    gzippedHtml.gzip = true;
    // Without a body override the endpoint gives its normal reply, the EPUB URL of book 1001,
    // which is expected whether or not it is gzipped.
    const std::string epubReply = "{\"url\":\"" + svc().url("/books/1001.epub") + "\"}";
    // A failing status still gets a JSON body whose error names that status.
    const Case cases[] = {
        {failing, 503, "{\"error\":\"status 503\"}"},
        {html, 200, "<html>不是JSON</html>"},
        {gzipped, 200, epubReply},
        {gzippedHtml, 200, "<html>不是JSON</html>"},
    };
    for (const auto& c : cases) {
        svc().setBehaviour("/i/books/epub.json", c.behaviour);
        auto cli = client();
        // Decompression is turned off so the raw gzip bytes and the Content-Encoding header can be
        // checked.
        cli.set_decompress(false);
        // Accept-Encoding gzip is sent in every case, so only the behaviour decides whether the
        // reply is compressed.
        auto res = cli.Post("/i/books/epub.json", {{"Accept-Encoding", "gzip"}}, "bookid=1001",
                            "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        bool gzip = c.behaviour.gzip;
        EXPECT_EQ(res->get_header_value("Content-Encoding"), gzip ? "gzip" : "");
        EXPECT_EQ(gzip ? gunzip(res->body) : res->body, c.body);
    }
    svc().clearBehaviours();
    // Once the behaviours are cleared, the endpoint answers normally again.
    EXPECT_EQ(post("/i/books/epub.json", {{"bookid", "1001"}}).dump(), epubReply);
}

TEST_F(BehaviourTest, StalledRequestsWaitForRelease) {
    service::Behaviour stall;
    stall.stall = true;
    svc().setBehaviour("/i/books/tags.json", stall);
    // Each thread writes only its own slot, and the slots are read only after join; -1 marks a
    // request that failed.
    int answered[2] = {0, 0};
    auto ask = [](int& status) {
        auto res = client().Post("/i/books/tags.json");
        status = res ? res->status : -1;
    };
    std::thread first(ask, std::ref(answered[0]));
    std::thread second(ask, std::ref(answered[1]));
    // Both requests must be held at the same time before release, and the peak concurrency of 2
    // shows they were served side by side, not one after the other.
    EXPECT_TRUE(waitUntil([] { return svc().heldCount() == 2; }));
    EXPECT_EQ(svc().peakConcurrency(), 2);
    svc().releaseStalled();
    first.join();
    second.join();
    EXPECT_EQ(answered[0], 200);
    EXPECT_EQ(answered[1], 200);
    EXPECT_EQ(svc().heldCount(), 0);
}

TEST(ServiceLifeTest, StoppingAnswersHeldRequests) {
    // This test uses its own service, not the shared one, so stopping it leaves the other tests
    // unaffected.
    service::Service own;
    ASSERT_TRUE(own.start());
    service::Behaviour stall;
    stall.stall = true;
    own.setBehaviour("/i/books/tags.json", stall);
    int status = 0;
    std::thread waiting([&] {
        httplib::Client cli("127.0.0.1", own.port());
        auto res = cli.Post("/i/books/tags.json");
        status = res ? res->status : -1;
    });
    ASSERT_TRUE(waitUntil([&] { return own.heldCount() == 1; }));
    // stop is called only once the request is held, so this covers stopping with a request still
    // in flight.
    own.stop();
    waiting.join();
    EXPECT_FALSE(own.running());
    // The held request is answered, or its connection closed, but never
    // left hanging.
    EXPECT_TRUE(status == 503 || status == -1) << status;
}

TEST(ServiceLifeTest, PortsAndCatalogueErrors) {
    service::Service first;
    ASSERT_TRUE(first.start());
    EXPECT_GT(first.port(), 0);
    service::Service second;
    // A second service cannot take the port the first one holds, so start fails and error is
    // filled in.
    EXPECT_FALSE(second.start(first.port()));
    EXPECT_FALSE(second.error().empty());

    testsupport::TempDir empty;
    // A catalogue directory without books.json makes start fail, with an error that names that
    // file.
    service::Service missing(empty.path());
    EXPECT_FALSE(missing.start());
    EXPECT_NE(missing.error().find("books.json"), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace servicetest
