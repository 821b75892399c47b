/*
 * Keeps a process-wide set of the addresses of live UVAEvent objects. Each constructor inserts
 * into it and each destructor erases from it, both under one mutex. from() checks that set before
 * casting a notification's object to an event. notification() puts the event itself in as the
 * object through shared_from_this, so events must be owned by a shared_ptr, which the factories
 * with the protected constructor ensure.
 */
#include "app/Supports/UVAEvent.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace {

// Every live event, so that a notification object can be recognised as an
// event without trusting whoever posted under an event's name.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unordered_set<const void*>& liveEvents() {
    static std::unordered_set<const void*> events;
    return events;
}

}  // namespace

UVAEvent::UVAEvent() {
    std::lock_guard lock(registryMutex());
    liveEvents().insert(this);
}

UVAEvent::~UVAEvent() {
    std::lock_guard lock(registryMutex());
    liveEvents().erase(this);
}

std::shared_ptr<UVAEvent> UVAEvent::event() {
    // new is used rather than make_shared because the constructor is protected.
    return std::shared_ptr<UVAEvent>(new UVAEvent());
}

std::shared_ptr<UVAEvent> UVAEvent::eventWithName(std::string name) {
    auto made = event();
    made->setName(std::move(name));
    return made;
}

std::shared_ptr<const UVAEvent> UVAEvent::from(const foundation::Notification& notification) {
    const auto& ref = notification.object.ref();
    if (!ref) return nullptr;
    {
        std::lock_guard lock(registryMutex());
        // An object that is not a registered event yields null instead of a wrong cast.
        if (!liveEvents().contains(ref.get())) return nullptr;
    }
    // The aliasing constructor shares ownership with the notification's reference, so the event
    // lives as long as the returned pointer.
    return std::shared_ptr<const UVAEvent>(ref, static_cast<const UVAEvent*>(ref.get()));
}

void UVAEvent::setSender(const void* sender, std::string className) {
    sender_ = sender;
    senderClassName_ = std::move(className);
}

std::string UVAEvent::description() const {
    std::string sender;
    if (sender_) {
        char address[32];
        std::snprintf(address, sizeof address, "%p", sender_);
        sender = "<" + senderClassName_ + ": " + address + ">";
    } else {
        sender = "(null)";
    }
    std::string text = "Event: " + name_ + ",Sender: " + sender;
    if (!data_.isNull()) text += ",Data: " + data_.textForm();
    return text;
}

foundation::Notification UVAEvent::notification() const {
    // The user information is always left empty, and listeners reach the data through the event.
    return {name_, foundation::NotificationObject(shared_from_this()), {}};
}
