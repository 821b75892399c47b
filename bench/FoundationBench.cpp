// Data formats of the foundation: JSON replies and keyed-archive caches.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/KeyedArchive.h"

using namespace foundation;

namespace {

// One page of a book list reply, as the service sends it: 24 book dictionaries.
std::string bookListReply(bool withBrokenText) {
    // Builds a JSON array of 24 book objects by concatenation. Ids run from 100200 and
    // firstBookIds from 100000, so book 5 has id "100205" and firstBookId "100005". Titles, ISBNs
    // and counts carry the index.
    std::string out = "[";
    for (int i = 0; i < 24; ++i) {
        if (i) out += ",";
        std::string n = std::to_string(i);
        out +=
            R"({"id":")" + std::to_string(100200 + i) + R"(","title":"三体 第)" + n +
            R"(部","keywords":"科幻,小说,刘慈欣","cover":"http://127.0.0.1/covers/)" + n +
            R"(.jpg","author":"刘慈欣","description":"文化大革命如火如荼进行的同时，军方探寻外星文明的绝秘计划“红岸工程”取得了突破性进展。但在按下发射键的那一刻，历经劫难的叶文洁没有意识到，她彻底改变了人类的命运。)";
        if (withBrokenText && i == 12) out += "\xFF\\ud800";
        out += R"(","score":4.5,"time":"2012-06-01 12:00:00","ISBN":"978753275)" + n +
               R"(","press_name":"重庆出版社","price":"23.00","is_serial":0,"count":)" + n +
               R"(,"type":1,"shelfType":0,"firstBookId":")" + std::to_string(100000 + i) + "\"}";
    }
    return out + "]";
}

// Arg 0 parses the clean reply and arg 1 the broken one. The reply is built once, outside the
// timed loop.
void BM_JsonLenientBookList(benchmark::State& state) {
    std::string reply = bookListReply(state.range(0) != 0);
    for (auto _ : state) {
        auto value = json::parse(reply, json::Mode::Lenient);
        benchmark::DoNotOptimize(value);
    }
    // Throughput counts the full reply text once per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_JsonLenientBookList)->ArgName("broken")->Arg(0)->Arg(1);

// A store-book record with the keys and kinds of the list caches.
struct BenchBook : Coding {
    // Each entry holds the value for the key at the same index in names.
    std::string fields[15];
    float score = 0;
    Date time;
    int counts[5] = {};
    static constexpr const char* names[15] = {"id",     "title",        "catalog", "keywords",
                                              "cover",  "author_intro", "author",  "description",
                                              "detail", "comment",      "ISBN",    "press_name",
                                              "price",  "firstBookId",  "tagid"};
    static constexpr const char* countNames[5] = {"is_serial", "count", "type", "shelfType",
                                                  "rank"};

    BenchBook() = default;
    // A key that is absent or not a string leaves its field empty. A missing or non-date time
    // falls back to Date{}.
    explicit BenchBook(KeyedUnarchiver& coder) {
        for (int i = 0; i < 15; ++i) {
            if (auto s = coder.decodeObject(names[i]).string()) fields[i] = *s;
        }
        score = coder.decodeFloat("score");
        if (auto d = coder.decodeObject("time").value()) time = d->date().value_or(Date{});
        for (int i = 0; i < 5; ++i) counts[i] = coder.decodeInt(countNames[i]);
    }
    std::string className() const override { return "BenchBook"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        // The key order here mirrors the decoding constructor above, so a round trip restores
        // every field.
        for (int i = 0; i < 15; ++i) coder.encodeObject(names[i], fields[i]);
        coder.encodeFloat("score", score);
        coder.encodeObject("time", Value(time));
        for (int i = 0; i < 5; ++i) coder.encodeInt(countNames[i], counts[i]);
    }
};

// Every field differs per book except keywords, so the archive has 1000 records with mostly unique
// text and one string repeated 1000 times.
ArchiveObject thousandBooks() {
    std::vector<std::shared_ptr<BenchBook>> books;
    for (int i = 0; i < 1000; ++i) {
        auto book = std::make_shared<BenchBook>();
        for (int f = 0; f < 15; ++f) {
            book->fields[f] = std::string(BenchBook::names[f]) + " 书 " + std::to_string(i);
        }
        book->fields[3] = "科幻,小说";  // shared texts are stored once
        book->score = 4.5f;
        book->time = Date{1.7e9 + i};
        for (int c = 0; c < 5; ++c) book->counts[c] = i + c;
        books.push_back(book);
    }
    return ArchiveObject::array(books, true);
}

// Range 0 selects XML and any other value selects binary, matching the "binary" argument name.
PropertyListFormat formatOf(const benchmark::State& state) {
    return state.range(0) ? PropertyListFormat::Binary : PropertyListFormat::Xml;
}

void BM_KeyedArchiveWrite1000Books(benchmark::State& state) {
    ArchiveObject root = thousandBooks();
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = KeyedArchiver::archivedData(root, formatOf(state));
        size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    // Reports the archive size of the last iteration. It is the same each time, since the root
    // does not change.
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_KeyedArchiveWrite1000Books)
    ->ArgName("binary")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_KeyedArchiveRead1000Books(benchmark::State& state) {
    // The archive stores records under className(), so the unarchiver needs BenchBook registered
    // under that same name to rebuild them.
    KeyedUnarchiver::registerClass<BenchBook>("BenchBook");
    // The archive is built once before timing, so only decoding is measured.
    Bytes bytes = *KeyedArchiver::archivedData(thousandBooks(), formatOf(state));
    for (auto _ : state) {
        ArchiveObject root = KeyedUnarchiver::unarchiveObjectWithData(bytes);
        // A root that is not an array of exactly 1000 entries marks the run as failed instead of
        // timing a broken read.
        if (!root.array() || root.array()->size() != 1000) state.SkipWithError("not read back");
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_KeyedArchiveRead1000Books)
    ->ArgName("binary")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
