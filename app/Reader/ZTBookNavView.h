#pragma once
// A white view with the screens' bar and a back button that does nothing.
// Nothing makes one.

#include <memory>

#include "app/Reader/ZTBookNavBar.h"

class ZTBookNavView : public ui::View {
  public:
    static std::shared_ptr<ZTBookNavView> initWithFrame(const ui::Rect& frame);
    explicit ZTBookNavView(const ui::Rect& frame);

    const std::shared_ptr<ZTBookNavBar>& navBar() const { return navBar_; }
    void onBack() {}

    std::string typeName() const override { return "ZTBookNavView"; }

  private:
    std::shared_ptr<ZTBookNavBar> navBar_;
};
