#pragma once
// Posting and hearing UVA events through the default notification centre.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "app/Supports/NSObjectUVABase.h"
#include "app/Supports/UVAEvent.h"
#include "platform/foundation/NotificationCenter.h"

namespace NSObjectEventDispatcher {

// Makes the sender the event's sender and posts the event.
template <class T>
void dispatchEvent(const T& sender, const std::shared_ptr<UVAEvent>& event) {
    if (!event) return;
    event->setSender(&sender, NSObjectUVABase::className(sender));
    foundation::NotificationCenter::defaultCenter().post(event->notification());
}

// The observer is held weakly and called with the event while it lives.
template <class T>
void listenToEventWithName(
    const std::shared_ptr<T>& observer, std::string name,
    std::type_identity_t<std::function<void(T&, const UVAEvent&)>> function) {
    foundation::NotificationCenter::defaultCenter().addObserver(
        observer, std::move(name), nullptr,
        [function = std::move(function)](T& self, const foundation::Notification& n) {
            if (auto event = UVAEvent::from(n)) function(self, *event);
        });
}

template <class T>
void stopListenToEventWithName(const std::shared_ptr<T>& observer, const std::string& name) {
    foundation::NotificationCenter::defaultCenter().removeObserver(observer, name);
}

}  // namespace NSObjectEventDispatcher
