#pragma once
// An event of the UVA kit: a named notification with a sender and data.
// It travels through the default notification centre as the notification's
// object, so listeners get the event itself (UVAEvent::from); the user
// information is always empty.

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

class UVAEvent : public std::enable_shared_from_this<UVAEvent> {
  public:
    static std::shared_ptr<UVAEvent> event();
    static std::shared_ptr<UVAEvent> eventWithName(std::string name);
    // The event carried by a notification, or null when it carries none.
    static std::shared_ptr<const UVAEvent> from(const foundation::Notification& notification);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The sender is not owned: only its identity and class name are kept.
    const void* sender() const { return sender_; }
    const std::string& senderClassName() const { return senderClassName_; }
    void setSender(const void* sender, std::string className);

    const foundation::Value& data() const { return data_; }
    void setData(foundation::Value data) { data_ = std::move(data); }

    // "Event: <name>,Sender: <sender>", then ",Data: <data>" when there is data.
    std::string description() const;

    foundation::Notification notification() const;

    ~UVAEvent();
    UVAEvent(const UVAEvent&) = delete;
    UVAEvent& operator=(const UVAEvent&) = delete;

  protected:
    UVAEvent();

  private:
    std::string name_;
    const void* sender_ = nullptr;
    std::string senderClassName_;
    foundation::Value data_;
};
