/*
 * Keeps one shared kit whose signed-in flags live in the standard user defaults, one boolean key
 * per service. A sharer presents its service's sign-in form modally over the key window's root
 * view controller.
 */
#include "platform/ui/SharingKit.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SharingKitForm.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

std::string authorizedKey(SharerService service) {
    // The key is built from the display name, so renaming a service in serviceName leaves its
    // stored sign-in under the old key.
    return "SharingKitAuthorized_" + SharingKit::serviceName(service);
}

}  // namespace

SharingKit& SharingKit::shared() {
    // Created once and never deleted, so the kit outlives static destruction at exit.
    static auto* kit = new SharingKit();
    return *kit;
}

std::string SharingKit::serviceName(SharerService service) {
    switch (service) {
        case SharerService::Instapaper:
            return "Instapaper";
        case SharerService::ReadItLater:
            return "Read It Later";
        case SharerService::Evernote:
            return "Evernote";
    }
    return {};
}

bool SharingKit::isAuthorized(SharerService service) const {
    return foundation::UserDefaults::standardUserDefaults()->boolForKey(authorizedKey(service));
}

void SharingKit::setAuthorized(SharerService service, bool authorized) {
    auto defaults = foundation::UserDefaults::standardUserDefaults();
    if (authorized) {
        defaults->setObject(authorizedKey(service), true);
    } else {
        // Signing out deletes the key instead of storing false, and each change is synchronized at
        // once.
        defaults->removeObjectForKey(authorizedKey(service));
    }
    defaults->synchronize();
}

void Sharer::promptAuthorization() {
    Window* window = Screen::main().keyWindow();
    auto root = window ? ViewController::rootViewController(*window) : nullptr;
    // With no key window or no root view controller, nothing is shown.
    if (!root) return;
    auto nav = std::make_shared<NavigationController>(std::make_shared<SharingKitForm>(service_));
    nav->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    root->presentViewController(nav, true);
}

}  // namespace ui
