#pragma once
// The local stand-in of the sharing kit: sharers of the read-later and note
// services, whether each service is signed in, its sign-in form, signing
// out, and the notification that the user cancelled one of its forms. The
// application's configuration object answers the kit's settings. Only the
// signed-in state is kept (in the user defaults); a password typed into the
// form is never stored. Main thread only.
//
//   ui::Sharer sharer(ui::SharerService::Evernote);
//   if (!sharer.isAuthorized()) sharer.promptAuthorization();

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace ui {

enum class SharerService { Instapaper, ReadItLater, Evernote };

// What the kit asks its configuration for, by setting name.
class SharingKitConfiguration {
  public:
    virtual ~SharingKitConfiguration() = default;
    // Null for a setting the configuration does not know.
    virtual foundation::Value setting(const std::string& name) const = 0;
};

class SharingKit {
  public:
    // Posted on the main thread when the user cancels a form of the kit.
    static constexpr const char* kFormCancelledNotification = "SharingKitFormCancelled";

    static SharingKit& shared();

    void setConfiguration(std::shared_ptr<SharingKitConfiguration> configuration) {
        configuration_ = std::move(configuration);
    }
    const std::shared_ptr<SharingKitConfiguration>& configuration() const { return configuration_; }

    static std::string serviceName(SharerService service);
    bool isAuthorized(SharerService service) const;
    void setAuthorized(SharerService service, bool authorized);
    void logout(SharerService service) { setAuthorized(service, false); }

  private:
    std::shared_ptr<SharingKitConfiguration> configuration_;
};

class Sharer {
  public:
    explicit Sharer(SharerService service) : service_(service) {}

    SharerService service() const { return service_; }
    bool isAuthorized() const { return SharingKit::shared().isAuthorized(service_); }
    // Shows the service's sign-in form over the key window's screen.
    void promptAuthorization();

  private:
    SharerService service_;
};

}  // namespace ui
