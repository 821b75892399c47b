/*
 * Checks the font and brightness panels that open under a toolbar button. open loads a panel,
 * gives it the recording delegate, places its box from the button's frame and adds it to the
 * window. Taps go through the window at points taken from the panel's own subviews. The delegate's
 * dismissal callback removes the panel, so a test sees a closed panel by its superview becoming
 * null.
 */
#include "app/Reader/ZTFontSettingView.h"
#include "app/Reader/ZTLightSettingView.h"
#include "tests/app/Reader/ScreenFixture.h"

namespace {

// Records each font and light value in the order it is sent. A dismissal is counted and also takes
// the panel out of its superview.
class RecordingSettingDelegate : public ZTFontLightSettingViewDelegate {
  public:
    void settingViewDidChangeFontValue(ui::View&, float value) override {
        fontValues.push_back(value);
    }
    void settingViewDidChangeLightValue(ui::View&, float value) override {
        lightValues.push_back(value);
    }
    void dismissFontLightSettingView(ui::View& panel) override {
        ++dismissals;
        panel.removeFromSuperview();
    }
    std::vector<float> fontValues;
    std::vector<float> lightValues;
    int dismissals = 0;
};

class ZTFontLightSettingViewTest : public ScreenTest {
  protected:
    template <class Panel>
    std::shared_ptr<Panel> open(const ui::Rect& buttonFrame) {
        // On a failed load the failure is recorded and null is returned before any setup is done.
        auto panel = Panel::loadFromInterface(nullptr);
        EXPECT_TRUE(panel);
        if (!panel) return nullptr;
        panel->setDelegate(delegate);
        panel->setPosition(buttonFrame);
        window->addSubview(panel);
        window->layoutPass();
        return panel;
    }
    ui::Point centerOf(const ui::View& view) {
        // Gives a view's centre in window coordinates, the space that tap works in.
        return view.convertPointTo(view.bounds().center(), window.get());
    }
    std::shared_ptr<RecordingSettingDelegate> delegate =
        std::make_shared<RecordingSettingDelegate>();
};

TEST_F(ZTFontLightSettingViewTest, BoxesSitUnderTheirButtonsWithoutClamping) {
    const ui::Rect fontButton{537, 2, 36, 36};
    auto font = open<ZTFontSettingView>(fontButton);
    const ui::Size fontBox = font->bkView()->frame().size;
    // The font box is centred under the button's middle, 537 + 36 / 2 = 555, with its top at 87.
    EXPECT_EQ(font->bkView()->frame().origin, (ui::Point{555 - fontBox.width / 2, 87}));

    auto light = open<ZTLightSettingView>({881, 2, 36, 36});
    const ui::Size lightBox = light->bkView()->frame().size;
    // The light box is centred 60 points left of its button's middle: 881 + 18 - 60 = 839.
    EXPECT_EQ(light->bkView()->frame().origin, (ui::Point{899 - 60 - lightBox.width / 2, 87}));

    // From a button at the left edge the box goes partly off screen.
    light->setPosition({0, 2, 36, 36});
    EXPECT_LT(light->bkView()->frame().x(), 0);
}

TEST_F(ZTFontLightSettingViewTest, FontButtonsAskForSmallerAndLargerTextAndStayOpen) {
    auto font = open<ZTFontSettingView>({537, 2, 36, 36});
    tap(centerOf(*font->smallFontButton()));
    tap(centerOf(*font->largeFontButton()));
    // The small-text button sends 0 and the large-text one sends 1, one value per tap.
    EXPECT_EQ(delegate->fontValues, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(delegate->dismissals, 0);
    // A touch inside the box does not close it; one around it does.
    const ui::Point boxCenter = centerOf(*font->bkView());
    // A point 28 points below the box's centre still lies inside the box.
    tap({boxCenter.x, boxCenter.y + 28});
    EXPECT_EQ(delegate->dismissals, 0);
    tap({20, 900});
    EXPECT_EQ(delegate->dismissals, 1);
    EXPECT_EQ(font->superview(), nullptr);
}

TEST_F(ZTFontLightSettingViewTest, SliderPassesEachValueAndThemeButtonsOnlyClose) {
    auto light = open<ZTLightSettingView>({597, 2, 36, 36});
    // The slider carries its own track and thumb images, including one for the highlighted state.
    ASSERT_TRUE(light->lightSlider()->minimumTrackImageForState(ui::ControlStateNormal));
    EXPECT_TRUE(light->lightSlider()->thumbImageForState(ui::ControlStateHighlighted));
    // Setting the value from code moves the slider but does not tell the delegate. Only the
    // value-changed event below does.
    light->setLightValue(0.25f);
    EXPECT_FLOAT_EQ(light->lightSlider()->value(), 0.25f);
    EXPECT_TRUE(delegate->lightValues.empty());

    light->lightSlider()->setValue(0.75f);
    light->lightSlider()->sendActionsForControlEvents(ui::ValueChanged);
    EXPECT_EQ(delegate->lightValues, (std::vector<float>{0.75f}));

    // The night button closes the panel without sending another light value.
    tap(centerOf(*light->nightModeButton()));
    EXPECT_EQ(delegate->dismissals, 1);
    EXPECT_EQ(delegate->lightValues.size(), 1u);
}

TEST_F(ZTFontLightSettingViewTest, NightModeEnablesTheOtherButton) {
    auto light = open<ZTLightSettingView>({597, 2, 36, 36});
    light->setNightMode(true);
    EXPECT_TRUE(light->dayModeButton()->isEnabled());
    EXPECT_FALSE(light->nightModeButton()->isEnabled());
    light->setNightMode(false);
    EXPECT_FALSE(light->dayModeButton()->isEnabled());
    EXPECT_TRUE(light->nightModeButton()->isEnabled());
}

TEST_F(ZTFontLightSettingViewTest, ADelegateThatAnswersNothingLeavesThePanelsInert) {
    // The base delegate class answers none of the callbacks. Neither the font tap nor the outside
    // tap reaches a handler, so the panel stays in the window.
    auto inert = std::make_shared<ZTFontLightSettingViewDelegate>();
    auto font = ZTFontSettingView::loadFromInterface(nullptr);
    font->setDelegate(inert);
    window->addSubview(font);
    window->layoutPass();
    tap(centerOf(*font->largeFontButton()));
    tap({20, 900});
    EXPECT_EQ(font->superview(), window.get());
}

}  // namespace
