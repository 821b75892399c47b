/*
 * Maps controller class names to factory functions in one process-wide registry. make looks a name
 * up and calls its factory with the interface file name.
 */
#include "platform/ui/ControllerClassRegistry.h"

#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/ui/ViewController.h"

namespace ui {

ControllerClassRegistry& ControllerClassRegistry::shared() {
    // Allocated once and never deleted, so it stays usable during static destruction.
    static ControllerClassRegistry* registry = new ControllerClassRegistry;
    return *registry;
}

bool ControllerClassRegistry::registerClass(const std::string& className, Factory factory) {
    // A second registration under the same name replaces the first. The result is always true.
    factories_[className] = std::move(factory);
    return true;
}

bool ControllerClassRegistry::hasClass(const std::string& className) const {
    return factories_.count(className) != 0;
}

std::shared_ptr<ViewController> ControllerClassRegistry::make(const std::string& className,
                                                              const std::string& nibName) const {
    auto it = factories_.find(className);
    if (it == factories_.end()) {
        // An unknown name only logs a warning; callers must handle the null result.
        foundation::logWarning("ui: no controller class named \"%s\"", className.c_str());
        return nullptr;
    }
    return it->second(nibName);
}

}  // namespace ui
