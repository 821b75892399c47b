#pragma once
// Controllers of a navigation controller made when first asked for: a key
// names either a controller already made or the description of one to
// make (class name, interface file, bundle).

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/NavigationController.h"

namespace UINavigationControllerLazyLoading {

using ControllerPtr = std::shared_ptr<ui::ViewController>;
using NavPtr = std::shared_ptr<ui::NavigationController>;

constexpr const char* kClassNameKey = "kClassNameKey";
constexpr const char* kNibNameKey = "kNibNameKey";
constexpr const char* kBundleNameKey = "kBundleNameKey";

// Forgets what was made for the key; an empty class name stores nothing.
void setViewControllerWithClass(const NavPtr& nav, const std::string& className,
                                const std::string& nibName, const std::string& bundle,
                                const std::string& key);
void setViewController(const NavPtr& nav, ControllerPtr controller, const std::string& key);
// Made now from the key's description when needed; null for an unknown key.
ControllerPtr viewControllerForKey(const NavPtr& nav, const std::string& key);

std::optional<foundation::Dictionary> metaDataForClass(const std::string& className,
                                                       const std::string& nibName,
                                                       const std::string& bundle);
// Through ui::ControllerClassRegistry; null without a class name.
ControllerPtr controllerWithMetaData(const foundation::Dictionary& metaData);

}  // namespace UINavigationControllerLazyLoading
