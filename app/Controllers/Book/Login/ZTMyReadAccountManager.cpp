/*
 * Maps a service code to the sharing kit's service and installs ZTShareConfigurator if the kit has
 * no configuration yet. It then prompts for authorization only when that service is not already
 * authorized.
 */
#include "app/Controllers/Book/Login/ZTMyReadAccountManager.h"

#include "app/Controllers/Book/Login/ZTShareConfigurator.h"
#include "platform/ui/SharingKit.h"

void ZTMyReadAccountManager::enterReadAccountManager(int service, ui::NavigationController*) {
    ui::SharerService sharerService;
    switch (service) {
        case kInstapaper:
            sharerService = ui::SharerService::Instapaper;
            break;
        case kReadItLater:
            sharerService = ui::SharerService::ReadItLater;
            break;
        case kEvernote:
            sharerService = ui::SharerService::Evernote;
            break;
        // Unknown codes return before the kit is touched.
        default:
            return;
    }
    auto& kit = ui::SharingKit::shared();
    if (!kit.configuration()) kit.setConfiguration(std::make_shared<ZTShareConfigurator>());
    ui::Sharer sharer(sharerService);
    if (!sharer.isAuthorized()) sharer.promptAuthorization();
}
