/*
 * Registers a factory for each of three store screens with the shared class registry. Each factory
 * ignores its string argument and returns a new, default-constructed screen.
 */
#include "app/Store/ZTStoreControllers.h"

#include "app/Store/ZTBookStoreViewController.h"
#include "app/Store/ZTClassificationViewController.h"
#include "app/Store/ZTRankViewController.h"
#include "platform/ui/ControllerClassRegistry.h"

void registerStoreControllers() {
    auto& registry = ui::ControllerClassRegistry::shared();
    registry.registerClass("ZTBookStoreViewController", [](const std::string&) {
        return std::make_shared<ZTBookStoreViewController>();
    });
    registry.registerClass("ZTRankViewController", [](const std::string&) {
        return std::make_shared<ZTRankViewController>();
    });
    registry.registerClass("ZTClassificationViewController", [](const std::string&) {
        return std::make_shared<ZTClassificationViewController>();
    });
}
