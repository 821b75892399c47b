#pragma once
// Named notifications, delivered on the posting thread in registration order.
//
//   auto& center = foundation::NotificationCenter::defaultCenter();
//   // in a class held by shared_ptr (e.g. from its set-up, with shared_from_this()):
//   center.addObserver(self, "kChangeUserNotification", nullptr,
//                      &SettingsPage::changeUserNotif);
//   center.addObserver(self, "kTagBooksLoadNotification", nullptr,
//                      [](SettingsPage& page, const foundation::Notification& n) { ... });
//   center.post("kChangeUserNotification");
//   center.post("kTagBooksLoadNotification", operation, {{"tagid", "12"}});
//   center.removeObserver(this);                          // or by name
//
// Observers are held weakly (std::weak_ptr): an observer that is gone is
// never called, and the callback receives the observer itself, locked for
// the call, so it needs no captured `this`. An observer destroyed on another
// thread while a post is under way is either called before its destruction
// begins (kept alive meanwhile) or not at all. Observations of a destroyed
// observer are dropped on their own; removeObserver is still tidy in a
// destructor.
//
// An empty name observes every name; a null object observes every object.
// An object filter compares identities only (the address), so pass the same
// pointer when posting. Posting from a callback works; observers added
// during a delivery get the next posts; an observation removed during a
// delivery on the posting thread gets no further call. Exceptions thrown by
// a callback are logged, and the next observer still runs.
// Safe from any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/foundation/Value.h"

namespace foundation {

// A notification's object: an identity, plus a strong reference when posted
// with a shared pointer (kept alive during the delivery).
class NotificationObject {
  public:
    NotificationObject() = default;
    NotificationObject(std::nullptr_t) {}
    NotificationObject(const void* identity) : id_(identity) {}
    template <class T>
    NotificationObject(const std::shared_ptr<T>& object)
        : id_(static_cast<const void*>(object.get())), ref_(object) {}

    const void* get() const { return id_; }
    // Set only when posted with a shared pointer.
    const std::shared_ptr<const void>& ref() const { return ref_; }
    explicit operator bool() const { return id_ != nullptr; }
    friend bool operator==(const NotificationObject& a, const NotificationObject& b) {
        return a.id_ == b.id_;
    }

  private:
    const void* id_ = nullptr;
    std::shared_ptr<const void> ref_;
};

struct Notification {
    std::string name;
    NotificationObject object;
    Dictionary userInfo;
};

// Names one observation, for removeObservation.
struct ObservationId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(ObservationId, ObservationId) = default;
};

class NotificationCenter {
  public:
    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    template <class T>
    using Callback = std::function<void(T&, const Notification&)>;

    template <class T>
    ObservationId addObserver(const std::weak_ptr<T>& observer, std::string name,
                              NotificationObject object, std::type_identity_t<Callback<T>> fn) {
        auto locked = observer.lock();
        if (!locked || !fn) return {};
        return add(static_cast<const void*>(locked.get()), std::weak_ptr<const void>(locked),
                   std::move(name), object.get(),
                   [fn = std::move(fn)](const void* target, const Notification& n) {
                       fn(*static_cast<T*>(const_cast<void*>(target)), n);
                   });
    }
    template <class T>
    ObservationId addObserver(const std::shared_ptr<T>& observer, std::string name,
                              NotificationObject object, std::type_identity_t<Callback<T>> fn) {
        return addObserver(std::weak_ptr<T>(observer), std::move(name), object, std::move(fn));
    }
    template <class T, class U>
    requires std::is_base_of_v<U, T> ObservationId
    addObserver(const std::weak_ptr<T>& observer, std::string name, NotificationObject object,
                void (U::*method)(const Notification&)) {
        if (!method) return {};
        return addObserver(
            observer, std::move(name), object,
            Callback<T>([method](T& self, const Notification& n) { (self.*method)(n); }));
    }
    template <class T, class U>
    requires std::is_base_of_v<U, T> ObservationId
    addObserver(const std::shared_ptr<T>& observer, std::string name, NotificationObject object,
                void (U::*method)(const Notification&)) {
        return addObserver(std::weak_ptr<T>(observer), std::move(name), object, method);
    }

    // Every observation of the observer (its identity: the same pointer it
    // was added with).
    void removeObserver(const void* observer);
    // Its observations of `name` (empty: any name) and of `object` (null: any).
    void removeObserver(const void* observer, std::string_view name,
                        NotificationObject object = {});
    template <class T>
    void removeObserver(const std::shared_ptr<T>& observer) {
        removeObserver(static_cast<const void*>(observer.get()));
    }
    template <class T>
    void removeObserver(const std::shared_ptr<T>& observer, std::string_view name,
                        NotificationObject object = {}) {
        removeObserver(static_cast<const void*>(observer.get()), name, object);
    }
    void removeObservation(ObservationId id);

    void post(std::string name, NotificationObject object = {}, Dictionary userInfo = {});
    void post(const Notification& notification);

    // Observations whose observer is still alive.
    std::size_t observationCount() const;

  private:
    struct Entry {
        std::uint64_t id = 0;
        const void* observerId = nullptr;
        std::weak_ptr<const void> observer;
        std::string name;
        const void* object = nullptr;
        std::function<void(const void*, const Notification&)> fn;
        std::atomic<bool> removed{false};
    };

    ObservationId add(const void* observerId, std::weak_ptr<const void> observer, std::string name,
                      const void* object, std::function<void(const void*, const Notification&)> fn);
    // Removes the matching entries; they are destroyed by the caller,
    // outside the lock.
    template <class Pred>
    std::vector<std::shared_ptr<Entry>> removeIf(Pred pred);
    void purgeExpired();

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace foundation
