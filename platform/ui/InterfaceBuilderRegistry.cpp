/*
 * Maps names to builders in one shared registry; static initialisers fill it, and load runs the
 * named builder with the given owner.
 */
#include "platform/ui/InterfaceBuilderRegistry.h"

#include <cstdio>

#include "platform/foundation/Log.h"

namespace ui {

InterfaceBuilderRegistry& InterfaceBuilderRegistry::shared() {
    // Allocated on first use and never freed, so registrations from other files' static
    // initialisers find it built and it survives exit.
    static InterfaceBuilderRegistry* registry = new InterfaceBuilderRegistry;
    return *registry;
}

bool InterfaceBuilderRegistry::registerBuilder(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
    return true;
}

void InterfaceBuilderRegistry::removeBuilder(const std::string& name) {
    builders_.erase(name);
}

bool InterfaceBuilderRegistry::hasBuilder(const std::string& name) const {
    return builders_.count(name) != 0;
}

std::shared_ptr<Responder> InterfaceBuilderRegistry::load(const std::string& name,
                                                          Responder* owner) const {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        foundation::logWarning("ui: no interface file named \"%s\"", name.c_str());
        return nullptr;
    }
    return it->second(owner);
}

}  // namespace ui
