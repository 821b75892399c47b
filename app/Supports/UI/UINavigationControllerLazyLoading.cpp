/*
 * Lets a navigation controller hold controllers by string key. A key holds either a controller
 * already made, or metadata (a class name with optional nib and bundle names) to make one from the
 * class registry on first request. viewControllerForKey stores the made controller in place of its
 * metadata, so later requests get the same instance. Each navigation controller's state lives in a
 * static map that is pruned of destroyed owners on every access.
 */
#include "app/Supports/UI/UINavigationControllerLazyLoading.h"

#include <map>

#include "platform/ui/ControllerClassRegistry.h"

namespace UINavigationControllerLazyLoading {

namespace {

struct Lazy {
    std::weak_ptr<ui::NavigationController> owner;
    std::map<std::string, ControllerPtr> controllers;
    std::map<std::string, foundation::Dictionary> metaData;
};

Lazy& lazyFor(const NavPtr& nav) {
    static std::map<const ui::NavigationController*, Lazy> store;
    for (auto it = store.begin(); it != store.end();) {
        it = it->second.owner.expired() ? store.erase(it) : std::next(it);
    }
    auto& entry = store[nav.get()];
    entry.owner = nav;
    return entry;
}

}  // namespace

std::optional<foundation::Dictionary> metaDataForClass(const std::string& className,
                                                       const std::string& nibName,
                                                       const std::string& bundle) {
    if (className.empty()) return std::nullopt;
    foundation::Dictionary d;
    d.set(kClassNameKey, className);
    if (!nibName.empty()) d.set(kNibNameKey, nibName);
    if (!bundle.empty()) d.set(kBundleNameKey, bundle);
    return d;
}

ControllerPtr controllerWithMetaData(const foundation::Dictionary& metaData) {
    const auto* name = metaData.find(kClassNameKey);
    // The class name must be a non-empty string, or no controller is made.
    if (!name || !name->string() || name->string()->empty()) return nullptr;
    const auto* nib = metaData.find(kNibNameKey);
    // There is one bundle here: the bundle name needs no looking up.
    return ui::ControllerClassRegistry::shared().make(
        *name->string(), nib && nib->string() ? *nib->string() : std::string());
}

void setViewControllerWithClass(const NavPtr& nav, const std::string& className,
                                const std::string& nibName, const std::string& bundle,
                                const std::string& key) {
    auto& lazy = lazyFor(nav);
    lazy.controllers.erase(key);
    // An empty class name only drops the made controller. Any metadata already under the key
    // stays.
    if (auto meta = metaDataForClass(className, nibName, bundle)) lazy.metaData[key] = *meta;
}

void setViewController(const NavPtr& nav, ControllerPtr controller, const std::string& key) {
    auto& lazy = lazyFor(nav);
    lazy.metaData.erase(key);
    // A null controller only drops the metadata. A controller already stored under the key stays.
    if (controller) lazy.controllers[key] = std::move(controller);
}

ControllerPtr viewControllerForKey(const NavPtr& nav, const std::string& key) {
    auto& lazy = lazyFor(nav);
    if (auto it = lazy.controllers.find(key); it != lazy.controllers.end()) return it->second;
    auto meta = lazy.metaData.find(key);
    if (meta == lazy.metaData.end()) return nullptr;
    auto controller = controllerWithMetaData(meta->second);
    // A null result from the registry is not stored, so the metadata stays and the next request
    // tries again.
    if (controller) setViewController(nav, controller, key);
    return controller;
}

}  // namespace UINavigationControllerLazyLoading
