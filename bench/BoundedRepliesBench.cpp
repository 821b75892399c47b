// Peak memory against hostile replies: how far the resident set grows while
// one request meets a reply that never ends, a gzip bomb or a huge JSON
// array, or while an inflating archive unpacks. Each run starts from a reset
// high-water mark (/proc/self/clear_refs), so the counters are that run's
// own: "peak_MiB" above the resident set at its start, and "body_MiB" kept.
//
//   bench_bounded_replies --benchmark_filter=Bomb

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

// What parsing the longest reply the bound lets through costs: a JSON array
// of empty arrays just under 8 MiB.
void HugeArrayParsedUnderTheApiBound(benchmark::State& state) {
    auto pieces = hostile::hugeJsonArray(8 * kMiB)->start();
    std::string text;
    while (auto piece = pieces()) text += *piece;
    for (auto _ : state) {
        long start = resetPeakKb();
        auto value = foundation::json::parse(text, foundation::json::Mode::Lenient);
        benchmark::DoNotOptimize(value);
        state.counters["elements"] = value && value->array() ? value->array()->size() : 0;
        reportPeak(state, start);
    }
}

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
BENCHMARK(HugeArrayParsedUnderTheApiBound)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(InflatingArchiveUnpacked)->Arg(256)->Iterations(1)->Unit(benchmark::kMillisecond);
