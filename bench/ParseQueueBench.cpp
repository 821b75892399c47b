// Pages of 24 store books through the parse queue: the reply parsed on the
// queue's thread, the list's cache written, the notification delivered on
// the main thread. items_per_second is pages per second.
//
// A batch of 1 waits for each page before queueing the next, as a screen's
// first page does; a batch of 16 queues them back to back, as replies
// arriving together do. "More" pages read the cache and append to it.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DataProvider/ZTThreadPoolManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

namespace {

namespace fs = std::filesystem;
using foundation::Value;

constexpr int kBooksPerPage = 24;

foundation::Bytes pageOfBooks(int firstId) {
    foundation::Array books;
    for (int i = firstId; i < firstId + kBooksPerPage; ++i) {
        books.push_back(Value(foundation::Dictionary{
            {"id", std::to_string(i)},
            {"title", "唐诗三百首（第" + std::to_string(i) + "卷）"},
            {"keywords", "唐诗 古典 诗歌"},
            {"cover", "http://127.0.0.1/images/cover/" + std::to_string(i) + ".png"},
            {"author", "蘅塘退士 编"},
            {"description", "清代以来流传最广的唐诗选本，选诗三百余首，兼收各体，雅俗共赏。"},
            {"score", 9.1},
            {"time", 1325376000 + i},
            {"ISBN", "978-7-00-000000-0"},
            {"press_name", "古籍示例出版社"},
            {"price", "12.00"},
            {"is_serial", 0},
            {"count", 310},
            {"type", 1},
            {"shelfType", 0}}));
    }
    std::string text = foundation::json::write(Value(std::move(books))).value();
    return foundation::Bytes(text.begin(), text.end());
}

// A temporary home for the caches, removed at exit.
struct BenchSandbox {
    BenchSandbox() {
        std::string pattern = (fs::temp_directory_path() / "parse_queue-XXXXXX").string();
        if (::mkdtemp(pattern.data())) home = pattern;
        foundation::Sandbox::setHome(home);
    }
    ~BenchSandbox() {
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    std::string home;
};

struct Counter {
    std::atomic<long> delivered{0};
    void count(const foundation::Notification&) { delivered.fetch_add(1); }
};

void runPages(benchmark::State& state, bool more) {
    static BenchSandbox sandbox;
    auto counter = std::make_shared<Counter>();
    const char* name = more ? "kLatestBooksLoadMoreNotification" : "kLatestBooksLoadNotification";
    foundation::NotificationCenter::defaultCenter().addObserver(counter, name, nullptr,
                                                                &Counter::count);
    auto& pool = ZTThreadPoolManager::sharedManager();
    auto& loop = foundation::RunLoop::main();
    const auto batch = state.range(0);
    ZTListJob first;
    first.list = ZTListJob::List::Latest;
    first.body = pageOfBooks(1);
    first.params = foundation::Dictionary{{"count", "24"}};
    ZTListJob later = first;
    later.laterPage = true;
    // More pages append; start each run from one page so the cache size stays bounded.
    pool.parseListPage(first);
    for (auto _ : state) {
        long target = counter->delivered.load() + batch;
        for (long i = 0; i < batch; ++i) pool.parseListPage(more ? later : first);
        loop.runUntil([&] { return counter->delivered.load() >= target; }, loop.now() + 60);
        if (more) {
            state.PauseTiming();
            pool.parseListPage(first);
            loop.runUntil([&] { return pool.operationQueue().operationCount() == 0; },
                          loop.now() + 60);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
    foundation::NotificationCenter::defaultCenter().removeObserver(counter);
}

void BM_ParseQueueFirstPages(benchmark::State& state) {
    runPages(state, false);
}
void BM_ParseQueueMorePages(benchmark::State& state) {
    runPages(state, true);
}

BENCHMARK(BM_ParseQueueFirstPages)->Arg(1)->Arg(16)->UseRealTime();
BENCHMARK(BM_ParseQueueMorePages)->Arg(1)->Arg(16)->UseRealTime();

}  // namespace
