// Peak memory against hostile replies: how far the resident set grows while
// one request meets a reply that never ends, a gzip bomb or a huge JSON
// array, or while an inflating archive unpacks. Each run starts from a reset
// high-water mark (/proc/self/clear_refs), so the counters are that run's
// own: "peak_MiB" above the resident set at its start, and "body_MiB" kept.
//
//   bench_bounded_replies --benchmark_filter=Bomb

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/Books/EpubArchive.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpRequest.h"
#include "tools/service/HostileReplies.h"
#include "tools/service/Service.h"

namespace {

namespace fs = std::filesystem;
namespace hostile = service::hostile;

constexpr std::uint64_t kMiB = 1 << 20;

service::Service& stub() {
    static service::Service* svc = [] {
        auto* s = new service::Service();
        if (!s->start()) std::abort();
        return s;
    }();
    return *svc;
}

// kB from /proc/self/status.
long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return 0;
}

// The resident set now, after the high-water mark is set back to it.
long resetPeakKb() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusKb("VmRSS");
}

void reportPeak(benchmark::State& state, long startKb) {
    state.counters["peak_MiB"] = static_cast<double>(statusKb("VmHWM") - startKb) / 1024.0;
}

// One request to `stream`, bounded at `maxBytes` (0: unbounded), to memory
// or to a file; the body's size is reported.
void fetch(benchmark::State& state, hostile::Stream stream, std::uint64_t maxBytes, bool toFile) {
    stub().setBehaviour("/bench", {.stream = std::move(stream)});
    const fs::path file = fs::temp_directory_path() / "bench-bounded-download.bin";
    for (auto _ : state) {
        long start = resetPeakKb();
        auto request = net::HttpRequest::create(stub().url("/bench"));
        request->setMaxResponseBytes(maxBytes);
        if (toFile) request->setDownloadDestinationPath(file.string());
        request->start();
        auto& loop = foundation::RunLoop::main();
        loop.runUntil([&] { return request->isFinished(); }, loop.now() + 120);
        state.counters["body_MiB"] = static_cast<double>(request->responseData().size()) / kMiB;
        state.counters["failed"] = request->result().succeeded() ? 0 : 1;
        reportPeak(state, start);
    }
    fs::remove(file);
}

void EndlessReplyApiBound(benchmark::State& state) {
    fetch(state, hostile::endless(), 8 * kMiB, false);
}
void GzipBombApiBound(benchmark::State& state) {
    fetch(state, hostile::gzipBomb(1ull << 30), 8 * kMiB, false);
}
void GzipBombImageBound(benchmark::State& state) {
    fetch(state, hostile::gzipBomb(1ull << 30), 16 * kMiB, false);
}
// For comparison: what the same kind of reply costs without a bound.
void GzipBombUnbounded(benchmark::State& state) {
    fetch(state, hostile::gzipBomb(static_cast<std::uint64_t>(state.range(0)) * kMiB), 0, false);
}
void EndlessDownloadToFile(benchmark::State& state) {
    fetch(state, hostile::endless(), static_cast<std::uint64_t>(state.range(0)) * kMiB, true);
}

// What parsing a reply of range(0) bytes costs, made of the values that
// cost most for their text: empty arrays, "[[],[],...]", and objects holding
// one, "[{"":[]},...]". 8 MiB, the web API's bound, holds more values than
// the JSON reader admits and is refused ("parsed" 0); the other lengths are
// the longest of each kind that it admits.
std::string emptyArrays(std::uint64_t bytes) {
    auto pieces = hostile::hugeJsonArray(bytes)->start();
    std::string text;
    while (auto piece = pieces()) text += *piece;
    return text;
}

std::string objectsOfEmptyArrays(std::uint64_t bytes) {
    constexpr std::string_view kElement = R"({"":[]},)";
    std::string text = "[";
    while (text.size() + kElement.size() + 1 <= bytes) text += kElement;
    if (text.size() > 1) text.pop_back();
    text += "]";
    return text;
}

void parseCosts(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        long start = resetPeakKb();
        auto value = foundation::json::parse(text, foundation::json::Mode::Lenient);
        benchmark::DoNotOptimize(value);
        state.counters["parsed"] = value ? 1 : 0;
        state.counters["elements"] = value && value->array() ? value->array()->size() : 0;
        reportPeak(state, start);
    }
    state.counters["text_MiB"] = static_cast<double>(text.size()) / kMiB;
}

void EmptyArraysParsed(benchmark::State& state) {
    parseCosts(state, emptyArrays(static_cast<std::uint64_t>(state.range(0))));
}

void ObjectsOfEmptyArraysParsed(benchmark::State& state) {
    parseCosts(state, objectsOfEmptyArrays(static_cast<std::uint64_t>(state.range(0))));
}

// "[" then "[]" and ",[]" for every value but the outer array, and "]".
constexpr std::int64_t kLongestAdmittedEmptyArrays = 3 * foundation::json::maxValues - 2;
// "[", one "{"":[]}," for every two values but the outer array, "]".
constexpr std::int64_t kLongestAdmittedObjects = 1 + 8 * (foundation::json::maxValues - 1) / 2;

// An archive of a few dozen kilobytes that inflates to range(0) MiB,
// unpacked without the proportion bound: entries stream to disk.
void InflatingArchiveUnpacked(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "bench-bounded-unpack";
    fs::create_directories(dir);
    auto bytes = hostile::inflatingEpub(static_cast<std::uint64_t>(state.range(0)) * kMiB);
    if (!bytes) return state.SkipWithError("the archive could not be made");
    std::ofstream(dir / "b.epub", std::ios::binary) << *bytes;
    epubarchive::Limits limits;
    limits.maxBytesPerArchiveByte = 1 << 20;
    for (auto _ : state) {
        fs::remove_all(dir / "out");
        long start = resetPeakKb();
        auto result =
            epubarchive::unzipInto((dir / "b.epub").string(), (dir / "out").string(), limits);
        state.counters["complete"] = result == epubarchive::UnzipResult::Complete ? 1 : 0;
        reportPeak(state, start);
    }
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(EndlessReplyApiBound)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GzipBombApiBound)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GzipBombImageBound)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GzipBombUnbounded)->Arg(256)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EndlessDownloadToFile)->Arg(256)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyArraysParsed)
    ->Arg(8 * kMiB)
    ->Arg(kLongestAdmittedEmptyArrays)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectsOfEmptyArraysParsed)
    ->Arg(8 * kMiB)
    ->Arg(kLongestAdmittedObjects)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(InflatingArchiveUnpacked)->Arg(256)->Iterations(1)->Unit(benchmark::kMillisecond);
