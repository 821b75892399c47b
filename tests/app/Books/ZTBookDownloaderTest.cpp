// The EPUB downloader against the local stand-in: the address request, the
// download with and without a length, the stored file, the opened book on
// the shelf, and every way it can fail without leaving anything behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/Books/ZTBookDownloader.h"
#include "app/Books/ZTBookshelfManager.h"
#include "app/Books/ZTDownloadManager.h"
#include "app/DataProvider/ZTAPIClient.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HttpQueue.h"
#include "tests/app/Books/EpubFixture.h"
#include "tests/app/Books/PlainHttpServer.h"
#include "tests/support/TestSupport.h"
#include "tools/service/HostileReplies.h"
#include "tools/service/Service.h"

namespace {

namespace fs = std::filesystem;
using foundation::RunLoop;

// One service serves all tests. stub() starts it on first use, and StopStub deletes it after the
// last test.
service::Service* sharedService = nullptr;

service::Service& stub() {
    if (!sharedService) {
        sharedService = new service::Service();
        sharedService->start();
    }
    return *sharedService;
}

// Registered as a global environment, so TearDown runs once, after every test has finished.
class StopStub : public ::testing::Environment {
  public:
    void TearDown() override {
        delete sharedService;
        sharedService = nullptr;
    }
};
::testing::Environment* const stopStub = ::testing::AddGlobalTestEnvironment(new StopStub);

// What the overlay was asked to show, and when it hid.
struct OverlayLog {
    // The number of calls to show.
    int shows = 0;
    // Each text from show and setText, in call order.
    std::vector<std::string> texts;
    // The delay and tag of each hideAfterDelay call.
    std::vector<std::pair<double, int>> hides;
};

// Records every overlay call into a shared log. Hiding is delayed through the main run loop, which
// the fixture drives with a manual clock.
class RecordingOverlay : public ZTBookDownloaderOverlay,
                         public std::enable_shared_from_this<RecordingOverlay> {
  public:
    explicit RecordingOverlay(std::shared_ptr<OverlayLog> log) : log_(std::move(log)) {}
    void show(const std::string& text) override {
        ++log_->shows;
        log_->texts.push_back(text);
    }
    void setText(const std::string& text) override { log_->texts.push_back(text); }
    void hideAfterDelay(double delay, int tag) override {
        log_->hides.emplace_back(delay, tag);
        // The hidden callback runs only once the main run loop reaches the delay. The overlay
        // passes itself as a shared pointer, hence enable_shared_from_this.
        RunLoop::main().performAfterDelay(shared_from_this(), delay, [this, tag] {
            if (hidden_) hidden_(tag);
        });
    }
    void setHiddenCallback(std::function<void(int)> callback) override {
        hidden_ = std::move(callback);
    }

  private:
    std::shared_ptr<OverlayLog> log_;
    std::function<void(int)> hidden_;
};

// Does what the book detail page does: puts the book on the shelf and lets
// go of the downloader.
class DetailPage : public ZTBookDownloaderDelegate {
  public:
    // Puts the finished book on a new shelf manager, which writes the shelf file. It then drops
    // the page's reference to the downloader from inside the downloader's own callback.
    void didBookDownloaderFinished(ZTBookDownloader& downloader) override {
        ++finished;
        book = downloader.genedBook();
        ZTBookshelfManager shelf;
        shelf.insertNewBook(book);
        downloader_.reset();
    }
    void didBookDownloaderFailed(ZTBookDownloader& downloader) override {
        ++failed;
        downloader_.reset();
    }
    // Either callback ends the wait in download.
    bool done() const { return finished + failed > 0; }

    std::shared_ptr<ZTBookDownloader> downloader_;
    std::shared_ptr<ZTBook> book;
    int finished = 0;
    int failed = 0;
};

// nullopt makes an item with no book id.
std::shared_ptr<ZTBookItem> item(std::optional<std::string> id) {
    auto i = std::make_shared<ZTBookItem>();
    i->setBookId(std::move(id));
    return i;
}

// Writes the book to a temporary file and returns its bytes; the folder is removed on return.
std::string epubBytes(const epubfixture::Book& book) {
    testsupport::TempDir dir;
    epubfixture::writeEpub(dir.path() / "b.epub", book);
    return testsupport::readFile(dir.path() / "b.epub");
}

class BookDownloader : public ::testing::Test {
  protected:
    // Each test starts with the stub's default behaviours, no recorded requests, and a reset main
    // loop on a manual clock. A Settings.plist in the sandbox bundle points both hosts at the
    // stub.
    void SetUp() override {
        ASSERT_TRUE(stub().running()) << stub().error();
        stub().clearBehaviours();
        stub().clearRequests();
        auto& loop = RunLoop::main();
        loop.reset();
        loop.setClock(std::make_shared<foundation::ManualClock>());
        foundation::Dictionary settings{{"MainAPIHost", stub().baseUrl()},
                                        {"ConversionHost", stub().baseUrl()}};
        ASSERT_TRUE(foundation::propertylist::writeFile(sandbox_.bundle() + "/Settings.plist",
                                                        foundation::Value(settings)));
        // The factory captures the shared log, so every overlay the downloader makes writes into
        // the same log_.
        ZTBookDownloader::setOverlayFactory(
            [log = log_] { return std::make_shared<RecordingOverlay>(log); });
    }
    void TearDown() override {
        ZTBookDownloader::setOverlayFactory(nullptr);
        auto& http = net::HttpQueue::shared();
        auto& loop = RunLoop::main();
        // Lets HTTP requests still queued finish within 30 seconds of loop time, so none of them
        // completes inside the next test.
        loop.runUntil([&] { return http.runningCount() + http.waitingCount() == 0; },
                      loop.now() + 30);
        loop.reset();
    }

    // Runs one download to its end; the page holds the only reference.
    std::shared_ptr<DetailPage> download(
        const std::shared_ptr<ZTBookItem>& bookItem,
        const std::function<void(ZTBookDownloader&)>& configure = nullptr) {
        // configure runs before the delegate is set and the download begins. The loop then runs
        // until a callback arrives or 60 seconds of loop time have passed.
        auto page = std::make_shared<DetailPage>();
        page->downloader_ = ZTBookDownloader::initWithBookItem(bookItem);
        if (configure) configure(*page->downloader_);
        page->downloader_->set_delegate(page);
        page->downloader_->beginDownload();
        auto& loop = RunLoop::main();
        EXPECT_TRUE(loop.runUntil([&] { return page->done(); }, loop.now() + 60));
        return page;
    }

    void replyToAddressRequest(const std::string& body) {
        // Replaces the reply to the address request with the given JSON body.
        stub().setBehaviour("/i/books/epub.json",
                            {.body = body, .contentType = "application/json"});
    }

    std::string documents() const { return foundation::Sandbox::documents(); }

    // Entries of Documents that are not the downloader's two folders, and
    // whatever is inside those.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(documents())) {
            auto name = fs::relative(entry.path(), documents()).string();
            // The two folders are excluded only by their exact names, so paths inside them, such
            // as "bookInfo/x.epub", are still listed.
            if (name != "bookInfo" && name != "UnzippedEpub") out.push_back(name);
        }
        return out;
    }

    std::vector<std::string> downloadLabels() const {
        std::vector<std::string> out;
        for (const auto& text : log_->texts) {
            // rfind at position 0 tests whether the text starts with the download-label prefix.
            if (text.rfind("正在下载图书(", 0) == 0) out.push_back(text);
        }
        return out;
    }

    testsupport::SandboxScope sandbox_;
    std::shared_ptr<OverlayLog> log_ = std::make_shared<OverlayLog>();
};

TEST_F(BookDownloader, DownloadsOpensAndShelvesTheBook) {
    auto own = std::make_shared<ZTUser>();
    own->setUserId("u1");
    // The signed-in account supplies the zentavoaccount field. It is removed right after the
    // download, so later tests run signed out.
    ZTAccountManager::sharedManager().setZentavoSnsAccount(own);
    auto bookItem = item("1001");
    auto page = download(bookItem);
    ZTAccountManager::sharedManager().deleteZentavoSnsAccount();

    ASSERT_EQ(page->finished, 1);
    EXPECT_EQ(page->failed, 0);
    EXPECT_FALSE(page->downloader_);
    EXPECT_TRUE(bookItem->isDownloaded());

    auto asked = stub().requests("/i/books/epub.json");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "POST");
    EXPECT_EQ(asked[0].field("bookid"), "1001");
    EXPECT_EQ(asked[0].field("zentavoaccount"), "u1");
    // Every device parameter must arrive in its text form.
    for (const auto& [key, value] : ZTAPIClient::generateParamsForCurrentDevice()) {
        EXPECT_EQ(asked[0].field(key), value.textForm()) << key;
    }

    EXPECT_EQ(log_->shows, 1);
    ASSERT_GE(log_->texts.size(), 4u);
    // The labels come in order: the conversion label, the download label starting at 0KB,
    // percentages no higher than 100, the parsing label, then the done label.
    EXPECT_EQ(log_->texts.front(), "正在转换图书为epub...");
    EXPECT_EQ(log_->texts[1], "正在下载图书(0KB)");
    const std::regex percent("正在下载图书\\((\\d+)%\\)");
    auto labels = downloadLabels();
    for (std::size_t i = 1; i < labels.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(labels[i], m, percent)) << labels[i];
        EXPECT_LE(std::stoi(m[1]), 100);
    }
    EXPECT_EQ(log_->texts[log_->texts.size() - 2], "正在解析图书...");
    EXPECT_EQ(log_->texts.back(), "下载完成...");
    // Success hides after 1.0 seconds with tag 1001; each failure case below hides with tag 1000.
    EXPECT_EQ(log_->hides, (std::vector<std::pair<double, int>>{{1.0, 1001}}));

    // The stored file is named after the MD5 hex of the book id, inside bookInfo.
    const std::string stored = documents() + "/bookInfo/" + foundation::md5Hex("1001") + ".epub";
    EXPECT_TRUE(fs::is_regular_file(stored));
    ASSERT_TRUE(page->book);
    EXPECT_EQ(page->book->bookId(), "1001");
    EXPECT_GE(page->book->numberOfChapters(), 1);

    ZTBookshelfManager reread;
    ASSERT_EQ(reread.getBookCount(), 1);
    EXPECT_EQ(reread.localBookList()[0]->bookId(), "1001");
    EXPECT_TRUE(fs::exists(ZTBookshelfManager::localBookListFilePath()));
}

TEST_F(BookDownloader, WithoutALengthTheLabelCountsKilobytes) {
    epubfixture::Book book;
    // 600 KiB of filler, with one byte in seven set to a changing letter, makes the download long
    // enough for several progress labels.
    std::string filler(600 * 1024, 'x');
    for (std::size_t i = 0; i < filler.size(); i += 7) filler[i] = static_cast<char>('a' + i % 23);
    book.files.push_back({"filler.txt", filler});
    const std::string bytes = epubBytes(book);
    // PlainHttpServer replies with no Content-Length, so the downloader cannot know the total.
    plainhttp::PlainHttpServer server(bytes);
    ASSERT_NE(server.port(), 0);
    replyToAddressRequest(R"({"url":")" + server.url("/b.epub") + R"("})");

    auto page = download(item("7"));
    ASSERT_EQ(page->finished, 1);
    EXPECT_EQ(page->downloader_, nullptr);
    const std::regex kilobytes("正在下载图书\\((\\d+)KB\\)");
    auto labels = downloadLabels();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0], "正在下载图书(0KB)");
    int previous = 0;
    for (const auto& label : labels) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(label, m, kilobytes)) << label;
        int kb = std::stoi(m[1]);
        EXPECT_GE(kb, previous);
        // Kilobyte labels never decrease and never pass the file's size in whole kilobytes.
        EXPECT_LE(kb, static_cast<int>(bytes.size() / 1024));
        previous = kb;
    }
    EXPECT_EQ(testsupport::readFile(documents() + "/bookInfo/" + foundation::md5Hex("7") + ".epub"),
              bytes);
}

// Exposes the progress step.
class ProgressProbe : public ZTBookDownloader {
  public:
    // Built directly rather than through initWithBookItem, with the recording overlay put into
    // downloadHud_.
    explicit ProgressProbe(std::shared_ptr<ZTBookDownloaderOverlay> overlay)
        : ZTBookDownloader(item("1")) {
        downloadHud_ = std::move(overlay);
    }
    using ZTBookDownloader::connectionDidReceiveData;
};

TEST_F(BookDownloader, ProgressLabels) {
    ProgressProbe probe(std::make_shared<RecordingOverlay>(log_));
    // Traced: 333333 of 1000000 is 33.3%, shown as 33%. With a total of -1 or 0 the label counts
    // kilobytes rounded down, so 1023 bytes show 0KB, 2047 show 1KB and 5 MiB show 5120KB.
    probe.connectionDidReceiveData(333333, 1000000);
    probe.connectionDidReceiveData(1000000, 1000000);
    probe.connectionDidReceiveData(1023, -1);
    probe.connectionDidReceiveData(2047, -1);
    probe.connectionDidReceiveData(5 * 1024 * 1024, 0);
    EXPECT_EQ(log_->texts, (std::vector<std::string>{"正在下载图书(33%)", "正在下载图书(100%)",
                                                     "正在下载图书(0KB)", "正在下载图书(1KB)",
                                                     "正在下载图书(5120KB)"}));
    // Progress labels alone leave totalSize at 0.
    EXPECT_EQ(probe.totalSize(), 0);
}

struct DownloadFailure {
    const char* what;
    std::string bookId;
    // The reply to the address request; empty: the service's own.
    std::function<std::string()> addressReply;
    // The HTTP status given with a case's own address reply.
    int addressStatus;
    // The last overlay text the case must end in.
    const char* message;
};

TEST_F(BookDownloader, FailuresEndInTheirMessageAndLeaveNothingBehind) {
    // An EPUB whose spine is empty, served without a length.
    epubfixture::Book noChapters;
    noChapters.spine.clear();
    plainhttp::PlainHttpServer chapterless(epubBytes(noChapters));
    // A port nothing listens on, for the refused connection.
    const int refused = plainhttp::closedPort();
    // Turns an address into a reply producer whose JSON url is that address.
    const auto url = [](const std::string& address) {
        return [address] { return R"({"url":")" + address + R"("})"; };
    };
    // Failures before an EPUB address is known end in the conversion message; failures once an
    // address is in hand end in the download message.
    const DownloadFailure cases[] = {
        {"address request fails", "1001", [] { return std::string(R"({"url":"x"})"); }, 500,
         "转换Epub失败"},
        {"reply is not JSON", "1001", [] { return std::string("<html>busy</html>"); }, 0,
         "转换Epub失败"},
        {"url is not text", "1001", [] { return std::string(R"({"url":5})"); }, 0, "转换Epub失败"},
        {"url is not a web address", "1001", url("file:///etc/hosts"), 0, "转换Epub失败"},
        {"book unknown to the service", "9999", nullptr, 0, "转换Epub失败"},
        {"EPUB not found", "1001",
         [] { return R"({"url":")" + stub().url("/books/none.epub") + "\"}"; }, 0, "下载Epub失败"},
        {"file is not an EPUB", "1001",
         [] { return R"({"url":")" + stub().url("/i/books/tags.json") + "\"}"; }, 0,
         "下载Epub失败"},
        {"EPUB without chapters", "1001", url(chapterless.url("/b.epub")), 0, "下载Epub失败"},
        {"connection refused", "1001",
         url("http://127.0.0.1:" + std::to_string(refused) + "/b.epub"), 0, "下载Epub失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stub().clearBehaviours();
        // A case without a reply of its own gets the service's own reply to the address request.
        if (c.addressReply) {
            stub().setBehaviour("/i/books/epub.json", {.status = c.addressStatus,
                                                       .body = c.addressReply(),
                                                       .contentType = "application/json"});
        }
        *log_ = OverlayLog();
        auto bookItem = item(c.bookId);
        auto page = download(bookItem);
        EXPECT_EQ(page->failed, 1);
        EXPECT_EQ(page->finished, 0);
        EXPECT_FALSE(page->downloader_);
        EXPECT_FALSE(bookItem->isDownloaded());
        ASSERT_FALSE(log_->texts.empty());
        EXPECT_EQ(log_->texts.back(), c.message);
        EXPECT_EQ(log_->hides, (std::vector<std::pair<double, int>>{{1.0, 1000}}));
        // Nothing at all may remain in Documents beyond the downloader's two folders themselves.
        EXPECT_EQ(leftovers(), std::vector<std::string>());
    }
    // No case finished, so no shelf file was written.
    EXPECT_FALSE(fs::exists(ZTBookshelfManager::localBookListFilePath()));
}

// A file that cannot be stored is no download, whatever the reply was.
TEST_F(BookDownloader, AFileThatCannotBeStoredIsAFailure) {
    auto page = std::make_shared<DetailPage>();
    page->downloader_ = ZTBookDownloader::initWithBookItem(item("1001"));
    // After the downloader is made, a plain file takes the place of the bookInfo folder, so the
    // downloaded bytes have nowhere to be stored. fs::remove deletes a folder only when it is
    // empty.
    fs::remove(documents() + "/bookInfo");
    testsupport::writeFile(documents() + "/bookInfo", "in the way");
    page->downloader_->set_delegate(page);
    page->downloader_->beginDownload();
    auto& loop = RunLoop::main();
    ASSERT_TRUE(loop.runUntil([&] { return page->done(); }, loop.now() + 60));
    EXPECT_EQ(page->failed, 1);
    EXPECT_EQ(log_->texts.back(), "下载Epub失败");
    // Nothing was unpacked either.
    EXPECT_TRUE(fs::is_empty(documents() + "/UnzippedEpub"));
}

TEST_F(BookDownloader, ABookWithoutAnIdAsksForNothing) {
    auto page = download(item(std::nullopt));
    EXPECT_EQ(page->failed, 1);
    EXPECT_EQ(log_->texts.back(), "转换Epub失败");
    // With no id, not a single request reaches the service.
    EXPECT_TRUE(stub().requests().empty());
}

TEST_F(BookDownloader, TheSameBookTwiceReplacesItsFile) {
    EXPECT_EQ(download(item("1002"))->finished, 1);
    EXPECT_EQ(download(item("1002"))->finished, 1);
    std::vector<std::string> stored;
    for (const auto& entry : fs::directory_iterator(documents() + "/bookInfo")) {
        stored.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(stored, std::vector<std::string>{foundation::md5Hex("1002") + ".epub"});
    // The file is replaced, but each finish puts the book on the shelf again, giving two shelf
    // entries.
    EXPECT_EQ(ZTBookshelfManager().getBookCount(), 2);
}

TEST_F(BookDownloader, ADelegateThatListensToNothing) {
    // The base delegate's callbacks do nothing; the test's own variable keeps the downloader
    // alive.
    auto silent = std::make_shared<ZTBookDownloaderDelegate>();
    auto downloader = ZTBookDownloader::initWithBookItem(item("1003"));
    downloader->set_delegate(silent);
    downloader->beginDownload();
    auto& loop = RunLoop::main();
    ASSERT_TRUE(loop.runUntil([&] { return log_->hides.size() == 1; }, loop.now() + 60));
    // Two more seconds of loop time let the 1.0-second hide run while the delegate ignores
    // everything.
    loop.runUntil([] { return false; }, loop.now() + 2);  // the overlay hides
    EXPECT_TRUE(downloader->genedBook());
    EXPECT_EQ(log_->texts.back(), "下载完成...");
}

// The queue that nothing starts: each cloud-shelf book missing from the
// shelf is fetched without an overlay and put on the shelf at once; the
// first failure stops it.
TEST_F(BookDownloader, TheDormantQueue) {
    auto& shelf = ZTBookshelfManager::sharedManager();
    // Clears the shared shelf's list.
    shelf.setBookList(std::nullopt);
    // Builds a cloud-shelf list of books with the given ids.
    auto cloud = [](std::initializer_list<const char*> ids) {
        ZTAPIBookList books;
        for (const char* id : ids) {
            auto b = std::make_shared<ZTAPIBook>();
            b->setBookId(id);
            books.push_back(b);
        }
        return books;
    };
    auto& queue = ZTDownloadManager::sharedManager();
    auto& loop = RunLoop::main();
    ZTPersonalShelfManager::sharedManager().setBooksArray(cloud({"1001", "1003"}));
    queue.beginDownLoad();
    EXPECT_TRUE(queue.isDownloading());
    ASSERT_TRUE(loop.runUntil([&] { return !queue.isDownloading(); }, loop.now() + 60));
    // Both cloud books are fetched and shelved, and no overlay is shown.
    EXPECT_EQ(ZTBookshelfManager().getBookCount(), 2);
    EXPECT_EQ(log_->shows, 0);

    // 1003 is already on the shelf; 1004 is fetched, and 9999 fails and stops the queue before
    // 1005. The wait ends once the queue lets go of its downloader.
    ZTPersonalShelfManager::sharedManager().setBooksArray(cloud({"1003", "1004", "9999", "1005"}));
    queue.beginDownLoad();
    ASSERT_TRUE(loop.runUntil([&] { return !queue.bookDownloader(); }, loop.now() + 60));
    EXPECT_EQ(ZTBookshelfManager().getBookCount(), 3);
    // The failed book and the one after it stay queued, the failed one with dlState 1.
    ASSERT_EQ(queue.booksArray().size(), 2u);
    EXPECT_EQ(queue.booksArray()[0]->bookId(), "9999");
    EXPECT_EQ(queue.booksDLInfo()[0].dlState, 1);
    // Empties the cloud shelf and refreshes, so the shared queue holds nothing for later tests.
    ZTPersonalShelfManager::sharedManager().setBooksArray({});
    queue.refreshDLInfo();
}

// Downloads a slow, broken or hostile server sends: each ends in the
// download failure within its bound, with nothing left on disk and the
// downloader let go.
TEST_F(BookDownloader, HostileDownloadsFailWithinTheirBoundsAndLeaveNothing) {
    namespace hostile = service::hostile;
    using std::chrono::milliseconds;
    // The default fixture book, which the streams send cut, trickled or not at all.
    const std::string book = epubBytes(epubfixture::Book());
    struct Case {
        const char* what;
        hostile::Stream stream;
        std::uint64_t maxBytes;
        double deadline;
    };
    // Every case allows 1 MiB. The trickle sends the book with 20 ms pauses against a 0.3-second
    // deadline; the others run against 60 seconds.
    const Case cases[] = {
        {"cut short", hostile::truncated(book, book.size() / 2), 1 << 20, 60},
        {"never ending", hostile::endless(), 1 << 20, 60},
        {"a gzip bomb", hostile::gzipBomb(64 << 20), 1 << 20, 60},
        {"a trickle past the deadline", hostile::trickle(book, milliseconds(20)), 1 << 20, 0.3},
    };
    replyToAddressRequest(R"({"url":")" + stub().url("/hostile/b.epub") + R"("})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stub().setBehaviour("/hostile/b.epub", {.stream = c.stream});
        *log_ = OverlayLog();
        std::weak_ptr<ZTBookDownloader> downloader;
        // The downloader is seen only through a weak pointer, so the test's reference never keeps
        // it alive.
        auto page = download(item("1001"), [&](ZTBookDownloader& d) {
            d.setDownloadBounds(c.maxBytes, c.deadline);
            downloader = d.shared_from_this();
        });
        EXPECT_EQ(page->failed, 1);
        ASSERT_FALSE(log_->texts.empty());
        EXPECT_EQ(log_->texts.back(), "下载Epub失败");
        EXPECT_EQ(leftovers(), std::vector<std::string>());
        // The page dropped its reference on failure, and nothing else may still hold the
        // downloader.
        EXPECT_TRUE(downloader.expired());
    }
}

// A download cancelled half-way: what it had written beside the stored
// file goes, the stored file of an earlier download stays, and the
// downloader holds nothing once let go.
TEST_F(BookDownloader, ACancelledDownloadLeavesNoFileAndHoldsNothing) {
    const std::string stored = documents() + "/bookInfo/" + foundation::md5Hex("1001") + ".epub";
    fs::create_directories(documents() + "/bookInfo");
    // A file from an earlier download, which the cancelled download must leave untouched.
    testsupport::writeFile(stored, "an earlier download");
    const std::string book = epubBytes(epubfixture::Book());
    // 5 ms pauses keep the download running long enough to cancel it half-way.
    stub().setBehaviour("/hostile/b.epub",
                        {.stream = service::hostile::trickle(book, std::chrono::milliseconds(5))});
    replyToAddressRequest(R"({"url":")" + stub().url("/hostile/b.epub") + R"("})");

    auto page = std::make_shared<DetailPage>();
    page->downloader_ = ZTBookDownloader::initWithBookItem(item("1001"));
    page->downloader_->set_delegate(page);
    page->downloader_->beginDownload();
    auto& loop = RunLoop::main();
    // Lists the files in bookInfo other than the stored one, that is, the download's temporary
    // file.
    auto temporaries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(documents() + "/bookInfo")) {
            auto name = entry.path().filename().string();
            if (name != fs::path(stored).filename().string()) names.push_back(name);
        }
        return names;
    };
    // Two download labels mean bytes have arrived, and the temporary file exists by then.
    ASSERT_TRUE(loop.runUntil([&] { return downloadLabels().size() >= 2; }, loop.now() + 60));
    EXPECT_EQ(temporaries().size(), 1u);
    page->downloader_->cancel();
    auto& http = net::HttpQueue::shared();
    ASSERT_TRUE(loop.runUntil([&] { return http.runningCount() + http.waitingCount() == 0; },
                              loop.now() + 60));
    // One more second of loop time for any work left after the queue empties.
    loop.runUntil([] { return false; }, loop.now() + 1);
    EXPECT_EQ(temporaries(), std::vector<std::string>());
    EXPECT_EQ(testsupport::readFile(stored), "an earlier download");
    // Cancelling calls neither delegate callback.
    EXPECT_EQ(page->finished + page->failed, 0);
    std::weak_ptr<ZTBookDownloader> downloader = page->downloader_;
    page->downloader_.reset();
    EXPECT_TRUE(downloader.expired());
}

// A book whose file unpacks far beyond any proportion to its size: the
// opener refuses what is over and opens the rest, and no more than its
// bound ever reaches the disk.
TEST_F(BookDownloader, AnInflatingBookOpensWithoutWhatIsOutOfProportion) {
    // An EPUB that would inflate to 64 MiB.
    auto bytes = service::hostile::inflatingEpub(64 << 20);
    ASSERT_TRUE(bytes);
    stub().setBehaviour("/hostile/b.epub", {.body = *bytes, .contentType = "application/epub+zip"});
    replyToAddressRequest(R"({"url":")" + stub().url("/hostile/b.epub") + R"("})");
    auto page = download(item("1001"));
    ASSERT_EQ(page->finished, 1);
    ASSERT_TRUE(page->book);
    // Only the one chapter opens; filler.bin, the inflating entry, is never written.
    EXPECT_EQ(page->book->numberOfChapters(), 1);
    EXPECT_TRUE(fs::exists(page->book->bookFolderPath() + "/ch1.xhtml"));
    EXPECT_FALSE(fs::exists(page->book->bookFolderPath() + "/filler.bin"));
    std::uintmax_t onDisk = 0;
    for (const auto& entry : fs::recursive_directory_iterator(documents())) {
        if (entry.is_regular_file()) onDisk += entry.file_size();
    }
    // Everything under Documents, the downloaded file included, stays under 1 MiB.
    EXPECT_LT(onDisk, 1u << 20);
}

}  // namespace
