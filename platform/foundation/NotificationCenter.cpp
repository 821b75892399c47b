/*
 * Keeps observations as shared Entry records in one mutex-guarded vector. A post takes a snapshot
 * of the matching entries under the lock and calls them outside it, so callbacks may post, add or
 * remove. Removal goes through removeIf, which flags each entry and hands it back, so it is
 * destroyed after the lock is released; a delivery in progress checks that flag before each call.
 * Entries whose observer has expired are purged lazily: on each add and after a post that met one.
 */
#include "platform/foundation/NotificationCenter.h"

#include <exception>

#include "platform/foundation/Log.h"

namespace foundation {

NotificationCenter& NotificationCenter::defaultCenter() {
    // Leaked on purpose: threads may still post while the process exits.
    static auto* center = new NotificationCenter();
    return *center;
}

ObservationId NotificationCenter::add(const void* observerId, std::weak_ptr<const void> observer,
                                      std::string name, const void* object,
                                      std::function<void(const void*, const Notification&)> fn) {
    auto entry = std::make_shared<Entry>();
    entry->observerId = observerId;
    entry->observer = std::move(observer);
    entry->name = std::move(name);
    entry->object = object;
    entry->fn = std::move(fn);
    // This must run before the lock below: removeIf takes mutex_ itself, and std::mutex is not
    // recursive.
    purgeExpired();
    std::lock_guard lock(mutex_);
    // Ids start at 1, so the zero ObservationId stays free to mean "no observation"; they are
    // assigned under the lock, so two concurrent adds never get the same id.
    entry->id = nextId_++;
    entries_.push_back(entry);
    return ObservationId{entry->id};
}

template <class Pred>
std::vector<std::shared_ptr<NotificationCenter::Entry>> NotificationCenter::removeIf(Pred pred) {
    std::vector<std::shared_ptr<Entry>> removed;
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](std::shared_ptr<Entry>& e) {
        if (!pred(*e)) return false;
        // The flag is set before the entry leaves the vector, so a post that has already copied
        // this entry into its snapshot skips it.
        e->removed.store(true);
        removed.push_back(std::move(e));
        return true;
    });
    return removed;
}

void NotificationCenter::purgeExpired() {
    removeIf([](const Entry& e) { return e.observer.expired(); });
}

void NotificationCenter::removeObserver(const void* observer) {
    if (!observer) return;
    removeIf([&](const Entry& e) { return e.observerId == observer; });
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name,
                                        NotificationObject object) {
    if (!observer) return;
    removeIf([&](const Entry& e) {
        // Example: removing (p, "A") drops p's observations of "A" under any object filter, but
        // keeps p's observations registered with an empty name.
        return e.observerId == observer && (name.empty() || e.name == name) &&
               (!object || e.object == object.get());
    });
}

void NotificationCenter::removeObservation(ObservationId id) {
    if (!id) return;
    removeIf([&](const Entry& e) { return e.id == id.value; });
}

void NotificationCenter::post(std::string name, NotificationObject object, Dictionary userInfo) {
    post(Notification{std::move(name), std::move(object), std::move(userInfo)});
}

void NotificationCenter::post(const Notification& n) {
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_) {
            if (!e->name.empty() && e->name != n.name) continue;
            if (e->object && e->object != n.object.get()) continue;
            targets.push_back(e);
        }
    }
    bool sawExpired = false;
    for (const auto& e : targets) {
        if (e->removed.load()) continue;
        // Holding the lock keeps the observer alive for the whole callback, even if its last other
        // owner releases it on another thread.
        std::shared_ptr<const void> observer = e->observer.lock();
        if (!observer) {
            sawExpired = true;
            continue;
        }
        try {
            e->fn(observer.get(), n);
        } catch (const std::exception& ex) {
            logError("notification %s: an observer threw: %s", n.name.c_str(), ex.what());
        } catch (...) {
            logError("notification %s: an observer threw an unknown exception", n.name.c_str());
        }
    }
    // The snapshot's references go first, so entries removed by the purge are destroyed inside it
    // rather than at the end of this function.
    targets.clear();
    if (sawExpired) purgeExpired();
}

std::size_t NotificationCenter::observationCount() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& e : entries_) {
        // Expired entries that have not yet been purged stay in the vector but are not counted.
        if (!e->observer.expired()) ++n;
    }
    return n;
}

}  // namespace foundation
