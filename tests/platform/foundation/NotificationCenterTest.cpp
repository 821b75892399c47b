/*
 * Exercises NotificationCenter. Observers are registered by shared or weak pointer for a name,
 * where empty means any name, and for an optional sender object; post calls them synchronously on
 * the posting thread in registration order. The tests fix the lifetime rules: a destroyed observer
 * is never called and its entry stops counting, while a live one stays valid through its own
 * callback and the posted object stays alive during delivery. They also cover removal by observer,
 * by name or by returned token, adding, removing and posting from inside a callback, a throwing
 * callback, and use from several threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/platform/foundation/Gate.h"

using namespace foundation;

namespace {

// Test observer whose onNote counts calls and, when given a log, records "name:notification" so
// tests can check order; log may be null.
struct Observer {
    explicit Observer(std::string n, std::vector<std::string>* log = nullptr)
        : name(std::move(n)), log(log) {}
    void onNote(const Notification& n) {
        ++calls;
        if (log) log->push_back(name + ":" + n.name);
    }
    std::string name;
    std::vector<std::string>* log;
    int calls = 0;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST(NotificationCenterTest, DeliversInRegistrationOrderWithNameAndUserInfo) {
    NotificationCenter center;
    Strings log;
    auto a = std::make_shared<Observer>("a", &log);
    auto b = std::make_shared<Observer>("b", &log);
    auto c = std::make_shared<Observer>("c", &log);
    // b is registered before a, so b must be called first although a was made first; c's "other"
    // observation must not fire.
    center.addObserver(b, "kChangeUserNotification", nullptr, &Observer::onNote);
    center.addObserver(a, "kChangeUserNotification", nullptr, &Observer::onNote);
    center.addObserver(c, "other", nullptr, &Observer::onNote);
    std::string tagid;
    // A lambda registration gets the observer itself as its first argument; the Dictionary value
    // 12 reads back as the text "12".
    center.addObserver(c, "kChangeUserNotification", nullptr,
                       [&](Observer& self, const Notification& n) {
                           log.push_back(self.name + " lambda");
                           tagid = n.userInfo.get("tagid").textForm();
                       });
    center.post("kChangeUserNotification", nullptr, Dictionary{{"tagid", 12}});
    EXPECT_EQ(log, (Strings{"b:kChangeUserNotification", "a:kChangeUserNotification", "c lambda"}));
    EXPECT_EQ(tagid, "12");
}

TEST(NotificationCenterTest, AnObjectFilterPassesOnlyThatObject) {
    NotificationCenter center;
    auto job1 = std::make_shared<int>(1);
    auto job2 = std::make_shared<int>(2);
    auto any = std::make_shared<Observer>("any");
    auto only1 = std::make_shared<Observer>("only1");
    // A null object filter accepts posts from any sender and posts with none, so any sees both
    // posts while only1 sees only job1.
    center.addObserver(any, "kTagBooksLoadNotification", nullptr, &Observer::onNote);
    center.addObserver(only1, "kTagBooksLoadNotification", job1, &Observer::onNote);
    center.post("kTagBooksLoadNotification", job2);
    center.post("kTagBooksLoadNotification");
    EXPECT_EQ(any->calls, 2);
    EXPECT_EQ(only1->calls, 0);
    center.post("kTagBooksLoadNotification", job1);
    EXPECT_EQ(only1->calls, 1);
    // A raw identity matches a shared pointer to the same object.
    center.post("kTagBooksLoadNotification", static_cast<const void*>(job1.get()));
    EXPECT_EQ(only1->calls, 2);
}

TEST(NotificationCenterTest, TheObjectIsDeliveredAndKeptAlive) {
    NotificationCenter center;
    auto sender = std::make_shared<std::string>("manager");
    auto obs = std::make_shared<Observer>("o");
    const void* seen = nullptr;
    long refsDuringDelivery = 0;
    center.addObserver(obs, "kGetFocusRecommendNotification", nullptr,
                       [&](Observer&, const Notification& n) {
                           seen = n.object.get();
                           refsDuringDelivery = sender.use_count();
                       });
    center.post("kGetFocusRecommendNotification", sender);
    EXPECT_EQ(seen, sender.get());
    // The center holds its own reference to the posted object during delivery, so the count is 2
    // inside the callback and back to 1 once post returns.
    EXPECT_EQ(refsDuringDelivery, 2);
    EXPECT_EQ(sender.use_count(), 1);
}

TEST(NotificationCenterTest, AnEmptyNameObservesEveryName) {
    NotificationCenter center;
    auto obs = std::make_shared<Observer>("all");
    center.addObserver(obs, "", nullptr, &Observer::onNote);
    center.post("x");
    center.post("y");
    EXPECT_EQ(obs->calls, 2);
}

TEST(NotificationCenterTest, ADestroyedObserverGetsNoCall) {
    NotificationCenter center;
    int calls = 0;
    auto obs = std::make_shared<Observer>("gone");
    center.addObserver(obs, "n", nullptr, [&](Observer&, const Notification&) { ++calls; });
    center.post("n");
    EXPECT_EQ(calls, 1);
    // Observers are held weakly: after the last shared_ptr is gone the callback is skipped and the
    // dead entry no longer counts.
    obs.reset();
    center.post("n");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observationCount(), 0u);
}

TEST(NotificationCenterTest, AnObserverDestroyedByAnEarlierObserverDuringAPostGetsNoCall) {
    NotificationCenter center;
    auto first = std::make_shared<Observer>("first");
    auto second = std::make_shared<Observer>("second");
    // second is registered through a weak_ptr, and first drops the test's only strong reference to
    // it during the same post.
    std::weak_ptr<Observer> weakSecond = second;
    center.addObserver(first, "n", nullptr,
                       [&](Observer&, const Notification&) { second.reset(); });
    int secondCalls = 0;
    center.addObserver(weakSecond, "n", nullptr,
                       [&](Observer&, const Notification&) { ++secondCalls; });
    center.post("n");
    EXPECT_EQ(secondCalls, 0);
    // The center must not keep second alive for the whole post, or it would have been called and
    // would still exist here.
    EXPECT_TRUE(weakSecond.expired());
}

TEST(NotificationCenterTest, AnObserverStaysAliveThroughItsOwnCallback) {
    NotificationCenter center;
    auto obs = std::make_shared<Observer>("self");
    std::weak_ptr<Observer> weak = obs;
    bool aliveInside = false;
    // The callback drops the last outside reference, yet self must stay valid inside it; the
    // center's own strong reference ends with the call.
    center.addObserver(obs, "n", nullptr, [&](Observer& self, const Notification&) {
        obs.reset();
        aliveInside = !weak.expired() && self.name == "self";
    });
    center.post("n");
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(weak.expired());
}

TEST(NotificationCenterTest, RemoveObserverAllOrByNameOrByObservation) {
    NotificationCenter center;
    auto obs = std::make_shared<Observer>("o");
    center.addObserver(obs, "a", nullptr, &Observer::onNote);
    center.addObserver(obs, "b", nullptr, &Observer::onNote);
    // addObserver returns a token that tests true when registered and can later remove just that
    // one observation.
    auto idC = center.addObserver(obs, "c", nullptr, &Observer::onNote);
    EXPECT_TRUE(idC);
    center.removeObserver(obs, "a");
    center.post("a");
    center.post("b");
    EXPECT_EQ(obs->calls, 1);
    center.removeObservation(idC);
    center.post("c");
    EXPECT_EQ(obs->calls, 1);
    // Removing by raw pointer drops every remaining observation of obs, here "b", so the count
    // reaches 0.
    center.removeObserver(obs.get());
    center.post("b");
    EXPECT_EQ(obs->calls, 1);
    EXPECT_EQ(center.observationCount(), 0u);
}

TEST(NotificationCenterTest, ReentrantPostFromACallbackIsDelivered) {
    NotificationCenter center;
    Strings log;
    auto obs = std::make_shared<Observer>("o", &log);
    center.addObserver(obs, "outer", nullptr, [&](Observer&, const Notification&) {
        log.push_back("outer begins");
        // The nested post runs to completion before outer continues, so the center cannot hold its
        // lock while calling observers.
        center.post("inner");
        log.push_back("outer ends");
    });
    center.addObserver(obs, "inner", nullptr, &Observer::onNote);
    center.post("outer");
    EXPECT_EQ(log, (Strings{"outer begins", "o:inner", "outer ends"}));
}

TEST(NotificationCenterTest, RemovingDuringADeliverySkipsTheRemovedObserver) {
    NotificationCenter center;
    auto first = std::make_shared<Observer>("first");
    auto second = std::make_shared<Observer>("second");
    center.addObserver(first, "n", nullptr,
                       [&](Observer&, const Notification&) { center.removeObserver(second); });
    center.addObserver(second, "n", nullptr, &Observer::onNote);
    center.post("n");
    EXPECT_EQ(second->calls, 0);
}

TEST(NotificationCenterTest, AddingDuringADeliveryTakesEffectOnTheNextPost) {
    NotificationCenter center;
    auto first = std::make_shared<Observer>("first");
    auto late = std::make_shared<Observer>("late");
    bool added = false;
    center.addObserver(first, "n", nullptr, [&](Observer&, const Notification&) {
        // An observer added from inside a callback joins from the next post on; the added flag
        // keeps the second post from adding late again.
        if (!added) center.addObserver(late, "n", nullptr, &Observer::onNote);
        added = true;
    });
    center.post("n");
    EXPECT_EQ(late->calls, 0);
    center.post("n");
    EXPECT_EQ(late->calls, 1);
}

TEST(NotificationCenterTest, AThrowingObserverIsLoggedAndTheNextStillRuns) {
    NotificationCenter center;
    int logged = 0;
    setLogSink([&](LogLevel, std::string_view) { ++logged; });
    auto bad = std::make_shared<Observer>("bad");
    auto good = std::make_shared<Observer>("good");
    center.addObserver(bad, "n", nullptr,
                       [](Observer&, const Notification&) { throw std::runtime_error("x"); });
    center.addObserver(good, "n", nullptr, &Observer::onNote);
    center.post("n");
    setLogSink(nullptr);
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(good->calls, 1);
}

TEST(NotificationCenterTest, TheDefaultCenterIsOneInstance) {
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

// ---- threads (ctest label "tsan") ------------------------------------------

TEST(NotificationCenterThreadsTest, DeliveryHappensOnThePostingThread) {
    NotificationCenter center;
    auto obs = std::make_shared<Observer>("o");
    std::thread::id deliveredOn;
    center.addObserver(obs, "n", nullptr, [&](Observer&, const Notification&) {
        // Written on the poster thread and read after join, which orders the two accesses.
        deliveredOn = std::this_thread::get_id();
    });
    std::thread::id poster;
    std::thread t([&] {
        poster = std::this_thread::get_id();
        center.post("n");
    });
    t.join();
    EXPECT_EQ(deliveredOn, poster);
    EXPECT_NE(deliveredOn, std::this_thread::get_id());
}

namespace {
// Records its own destruction so that a call arriving after the destructor shows up in a counter
// living outside the object.
struct Fragile {
    std::atomic<bool> destroyed{false};
    std::atomic<int>* callsAfterDestruction;
    explicit Fragile(std::atomic<int>* c) : callsAfterDestruction(c) {}
    ~Fragile() { destroyed = true; }
    void onNote(const Notification&) {
        if (destroyed) ++*callsAfterDestruction;
    }
};
}  // namespace

TEST(NotificationCenterThreadsTest,
     AnObserverDestroyedOnAnotherThreadDuringPostsIsNeverCalledAfter) {
    NotificationCenter center;
    std::atomic<int> callsAfter{0};
    std::atomic<int> calls{0};
    for (int round = 0; round < 50; ++round) {
        auto obs = std::make_shared<Fragile>(&callsAfter);
        std::weak_ptr<Fragile> weak = obs;
        // The callback reaches the object only through f, so after the move below the destroyer
        // thread holds the sole strong reference.
        center.addObserver(obs, "n", nullptr, [&](Fragile& f, const Notification& n) {
            ++calls;
            f.onNote(n);
        });
        // The gate releases poster and destroyer together, so the last reference dies while posts
        // are in flight.
        testsupport::Gate go;
        std::thread poster([&] {
            go.wait();
            for (int i = 0; i < 200; ++i) center.post("n");
        });
        std::thread destroyer([&, o = std::move(obs)]() mutable {
            go.wait();
            o.reset();
        });
        go.open();
        poster.join();
        destroyer.join();
        EXPECT_TRUE(weak.expired());
        int before = calls.load();
        // Once the observer has expired, a further post must not reach its callback at all.
        center.post("n");
        EXPECT_EQ(calls.load(), before);
    }
    EXPECT_EQ(callsAfter.load(), 0);
    // All 50 expired observations have been dropped from the center.
    EXPECT_EQ(center.observationCount(), 0u);
}

TEST(NotificationCenterThreadsTest, ConcurrentAddRemoveAndPostAreSafe) {
    NotificationCenter center;
    std::atomic<int> delivered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Even threads observe "n0" and post "n1", odd ones the reverse, so posts meet
        // observations that other threads are adding and removing; odd and even iterations
        // alternate the two removal paths.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                auto obs = std::make_shared<int>(i);
                auto id = center.addObserver(obs, "n" + std::to_string(t % 2), nullptr,
                                             [&](int&, const Notification&) { ++delivered; });
                center.post("n" + std::to_string((t + 1) % 2));
                if (i % 2)
                    center.removeObservation(id);
                else
                    center.removeObserver(obs);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(center.observationCount(), 0u);
}
