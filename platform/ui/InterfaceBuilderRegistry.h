#pragma once
// Interface files: a builder registered under a class name makes the views
// of that class's interface (frames, images, texts), connects outlets and
// actions to the owner it is given, and returns the top-level object.
//
// Each builder lives in "<Class>.ui.cpp" beside its class:
//
//   // ZTAboutViewController.ui.cpp
//   ZT_INTERFACE_BUILDER(ZTAboutViewController) {
//       auto* self = dynamic_cast<ZTAboutViewController*>(owner);
//       auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 540, 620});
//       ...
//       return view;
//   }
//
// and the class's source names it once at file scope and links it in
// (static libraries drop object files nothing refers to):
//
//   ZT_DECLARE_INTERFACE(ZTAboutViewController)
//   ZTAboutViewController::ZTAboutViewController() : ViewController("ZTAboutViewController") {
//       ZT_LINK_INTERFACE(ZTAboutViewController);
//   }
//
// Main thread only (builders register during static initialisation).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/Responder.h"

namespace ui {

class InterfaceBuilderRegistry {
  public:
    // The owner is the "file's owner" (a controller or a view); may be null.
    using Builder = std::function<std::shared_ptr<Responder>(Responder* owner)>;

    static InterfaceBuilderRegistry& shared();

    // Replaces a builder of the same name; true, for static registration.
    bool registerBuilder(const std::string& name, Builder builder);
    void removeBuilder(const std::string& name);
    bool hasBuilder(const std::string& name) const;

    // The builder's top-level object; null (with a line on stderr) when no
    // builder has the name.
    std::shared_ptr<Responder> load(const std::string& name, Responder* owner) const;
    template <class T>
    std::shared_ptr<T> load(const std::string& name, Responder* owner) const {
        return std::dynamic_pointer_cast<T>(load(name, owner));
    }

  private:
    std::map<std::string, Builder> builders_;
};

}  // namespace ui

#define ZT_INTERFACE_BUILDER(Name)                                                               \
    static std::shared_ptr<ui::Responder> ztInterfaceBuild_##Name(ui::Responder* owner);         \
    [[maybe_unused]] static const bool ztInterfaceRegistered_##Name =                            \
        ui::InterfaceBuilderRegistry::shared().registerBuilder(#Name, &ztInterfaceBuild_##Name); \
    void ztInterfaceAnchor_##Name() {}                                                           \
    static std::shared_ptr<ui::Responder> ztInterfaceBuild_##Name(ui::Responder* owner)

// At global scope in the class's source file.
#define ZT_DECLARE_INTERFACE(Name) void ztInterfaceAnchor_##Name();
// Anywhere in that file; keeps the builder's object file in the link.
#define ZT_LINK_INTERFACE(Name) ::ztInterfaceAnchor_##Name()
