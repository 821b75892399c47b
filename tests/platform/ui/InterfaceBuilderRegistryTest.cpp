/*
 * Builds a screen's view from a builder registered under its class name. It checks that the
 * builder connects the label outlet on its owner, and that loading by name gives a new tree each
 * time or nullptr for an unknown name.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// What a "<Class>.ui.cpp" holds, and how its class links it in.
class MacroBuiltScreen : public ui::ViewController {
  public:
    MacroBuiltScreen();
    std::shared_ptr<ui::Label> tipLabel;
};

ZT_INTERFACE_BUILDER(MacroBuiltScreen) {
    auto view = std::make_shared<ui::View>(ui::Rect(0, 0, 540, 620));
    auto tip = std::make_shared<ui::Label>(ui::Rect(20, 20, 300, 30));
    tip->setText("登录岚舟，畅想阅读");
    view->addSubview(tip);
    // dynamic_cast yields null for a null or foreign owner, so loading with nullptr builds the
    // tree without setting any outlet.
    if (auto* self = dynamic_cast<MacroBuiltScreen*>(owner)) self->tipLabel = tip;
    return view;
}

ZT_DECLARE_INTERFACE(MacroBuiltScreen)

MacroBuiltScreen::MacroBuiltScreen() : ViewController("MacroBuiltScreen") {
    ZT_LINK_INTERFACE(MacroBuiltScreen);
}

TEST(InterfaceBuilderRegistry, BuildersRegisteredByClassNameMakeTheViewAndConnectOutlets) {
    auto screen = std::make_shared<MacroBuiltScreen>();
    ASSERT_TRUE(ui::InterfaceBuilderRegistry::shared().hasBuilder("MacroBuiltScreen"));
    auto view = screen->view();
    EXPECT_EQ(view->frame().size, (ui::Size{540, 620}));
    ASSERT_NE(screen->tipLabel, nullptr);
    EXPECT_EQ(screen->tipLabel->superview(), view.get());
    // Loading by name with another owner gives a fresh tree.
    auto again = ui::InterfaceBuilderRegistry::shared().load<ui::View>("MacroBuiltScreen", nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, view);
    EXPECT_EQ(ui::InterfaceBuilderRegistry::shared().load("NoSuchInterface", nullptr), nullptr);
}
