// The HTTP client against the local stand-in on 127.0.0.1: requests per
// second through the shared queue (four transfers at a time), and how long
// a reply waits between the network thread having it and the callback
// running on the main loop.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpQueue.h"
#include "platform/net/HttpRequest.h"
#include "tools/service/Service.h"

namespace {

using Clock = std::chrono::steady_clock;

service::Service& stub() {
    static service::Service* svc = [] {
        auto* s = new service::Service();
        s->setKeepAlive(true);
        if (!s->start()) std::abort();
        return s;
    }();
    return *svc;
}

struct Delivery {
    int done = 0;
    int failed = 0;
    double waitedMicros = 0;
};

std::shared_ptr<net::HttpRequest> listRequest(Delivery& delivery) {
    auto request = net::HttpRequest::create(stub().url("/i/books/getlatestbook.json"));
    request->setMethod("POST");
    request->addPostValue("pi", 0);
    request->addPostValue("count", 2);
    auto finished = [&delivery](net::HttpRequest& r) {
        auto waited = Clock::now() - r.result().receivedAt;
        delivery.waitedMicros += std::chrono::duration<double, std::micro>(waited).count();
        ++delivery.done;
        if (!r.result().succeeded()) ++delivery.failed;
    };
    request->setOnFinished(finished);
    request->setOnFailed(finished);
    return request;
}

// Runs the main loop until `count` requests have been delivered.
void deliver(Delivery& delivery, int count) {
    auto& loop = foundation::RunLoop::main();
    loop.runUntil([&] { return delivery.done >= count; }, loop.now() + 30);
}

void report(benchmark::State& state, const Delivery& delivery) {
    state.SetItemsProcessed(delivery.done);
    state.counters["delivery_us"] = delivery.done ? delivery.waitedMicros / delivery.done : 0;
    if (delivery.failed) state.SkipWithError("some requests failed");
}

// Batches of requests, the queue keeping four on the wire.
void BM_RequestsFourInFlight(benchmark::State& state) {
    foundation::RunLoop::main().reset();
    const int batch = static_cast<int>(state.range(0));
    Delivery delivery;
    for (auto _ : state) {
        int target = delivery.done + batch;
        for (int i = 0; i < batch; ++i) listRequest(delivery)->start();
        deliver(delivery, target);
    }
    state.counters["in_flight"] = net::HttpQueue::shared().maxConcurrent();
    report(state, delivery);
}
BENCHMARK(BM_RequestsFourInFlight)->Arg(64)->UseRealTime()->Unit(benchmark::kMillisecond);

// One request at a time: the main loop is idle when the reply arrives, so
// the delivery time is the wake-up of the loop.
void BM_OneRequestAtATime(benchmark::State& state) {
    foundation::RunLoop::main().reset();
    Delivery delivery;
    for (auto _ : state) {
        listRequest(delivery)->start();
        deliver(delivery, delivery.done + 1);
    }
    report(state, delivery);
}
BENCHMARK(BM_OneRequestAtATime)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
