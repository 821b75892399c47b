#pragma once
// Controller classes by name, for code that makes a controller from a
// class name it was given as text (a description stored for later).
//
//   ui::ControllerClassRegistry::shared().registerClass("ZTAboutViewController",
//       [](const std::string& nib) { return std::make_shared<ZTAboutViewController>(); });

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ui {

class ViewController;

class ControllerClassRegistry {
  public:
    // Makes an instance initialised with an interface file name (may be empty).
    using Factory = std::function<std::shared_ptr<ViewController>(const std::string& nibName)>;

    static ControllerClassRegistry& shared();
    bool registerClass(const std::string& className, Factory factory);
    bool hasClass(const std::string& className) const;
    // Null for an unknown class.
    std::shared_ptr<ViewController> make(const std::string& className,
                                         const std::string& nibName) const;

  private:
    std::map<std::string, Factory> factories_;
};

}  // namespace ui
