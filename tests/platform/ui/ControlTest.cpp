/*
 * Tests Button, Slider and Switch. It checks per-state images and titles with their fallback to
 * the normal state, sizing and image placement, and the control-event sequences that simulated
 * touches produce. The fixture's record helper attaches one action per named event that appends
 * that name, so each test compares the full ordered list of events fired by a touch sequence.
 * Solid-colour images of known sizes make state images distinguishable and give exact sizing
 * numbers.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"

using namespace ui;

namespace {

graphics::ImagePtr solid(Size size, Color color) {
    graphics::Painter p(size);
    p.setFillColor(color);
    p.fillRect(Rect({0, 0}, size));
    return p.makeImage();
}

// A member function is used as the action, so addTarget's handling of the target's lifetime can be
// checked.
struct Target {
    int clicks = 0;
    void clicked(Control&) { ++clicks; }
};

class ControlTest : public UiTest {
  protected:
    std::vector<std::string> events;
    void record(Control& c) {
        // Each listed event gets its own action, so the recorded names appear in the order the
        // control fires them.
        const std::pair<unsigned, const char*> names[] = {
            {TouchDown, "down"},      {TouchUpInside, "up-in"},  {TouchUpOutside, "up-out"},
            {TouchCancel, "cancel"},  {ValueChanged, "changed"}, {TouchDragExit, "exit"},
            {TouchDragEnter, "enter"}};
        for (auto [event, name] : names) {
            c.addAction([this, name = std::string(name)](Control&) { events.push_back(name); },
                        event);
        }
    }
};

}  // namespace

TEST_F(ControlTest, ButtonShowsTheImagesOfItsState) {
    auto normal = solid({40, 30}, Color::red());
    auto highlighted = solid({40, 30}, Color::blue());
    auto selected = solid({40, 30}, Color::green());
    auto bg = solid({60, 40}, Color::white());
    Button b(ButtonType::Custom, Rect(0, 0, 100, 50));
    b.setImage(normal, ControlStateNormal);
    b.setImage(highlighted, ControlStateHighlighted);
    b.setImage(selected, ControlStateSelected);
    b.setBackgroundImage(bg, ControlStateNormal);
    b.setTitle("返回", ControlStateNormal);
    b.setTitle("按下", ControlStateHighlighted);

    EXPECT_EQ(b.currentImage(), normal);
    b.setHighlighted(true);
    EXPECT_EQ(b.currentImage(), highlighted);
    EXPECT_EQ(b.currentTitle(), "按下");
    // No highlighted background is set, so the normal one is shown.
    EXPECT_EQ(b.currentBackgroundImage(), bg) << "falls back to the normal state";
    b.setHighlighted(false);
    b.setSelected(true);
    EXPECT_EQ(b.currentImage(), selected);
    // Selected has no title of its own, so the normal title is shown.
    EXPECT_EQ(b.currentTitle(), "返回");
    b.setSelected(false);
    b.setEnabled(false);
    EXPECT_EQ(b.currentImage(), normal);
    // Highlight and selection were cleared, so the state is exactly disabled, and disabled with no
    // image of its own shows the normal image.
    EXPECT_EQ(b.state(), ControlStateDisabled);

    // Size to fit: image and title side by side with the content insets, at
    // least the background image.
    Button imageOnly;
    imageOnly.setImage(normal, ControlStateNormal);
    imageOnly.sizeToFit();
    EXPECT_EQ(imageOnly.frame().size, (Size{40, 30}));
    imageOnly.setContentEdgeInsets({5, 10, 5, 10});
    imageOnly.sizeToFit();
    // Insets add 10 + 10 to the width and 5 + 5 to the height: 40 × 30 becomes 60 × 40.
    EXPECT_EQ(imageOnly.frame().size, (Size{60, 40}));
    Button withBackground;
    withBackground.setBackgroundImage(bg, ControlStateNormal);
    withBackground.sizeToFit();
    // With no image or title, the 60 × 40 background image alone sets the size.
    EXPECT_EQ(withBackground.frame().size, (Size{60, 40}));
    // The image is centred in the content area, shifted by its insets.
    imageOnly.setFrame(Rect(0, 0, 100, 50));
    imageOnly.setContentEdgeInsets({});
    imageOnly.setImageEdgeInsets({0, 20, 0, 0});
    // Frame 100 × 50 with a left image inset of 20 leaves a content area from x 20 to 100;
    // centring the 40-wide image gives 20 + (80 − 40) / 2 = 40, and y is (50 − 30) / 2 = 10.
    EXPECT_EQ(imageOnly.imageRect(), Rect(40, 10, 40, 30));
}

TEST_F(ControlTest, ButtonSendsTouchEventsToItsTargets) {
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect(100, 100, 100, 50));
    window->addSubview(button);
    record(*button);
    auto target = std::make_shared<Target>();
    button->addTarget(target, &Target::clicked, TouchUpInside);

    tap({150, 125});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up-in"}));
    EXPECT_EQ(target->clicks, 1);
    EXPECT_FALSE(button->isHighlighted());

    // Dragged far away and lifted there: outside.
    events.clear();
    send(TouchPhase::Began, {{150, 125}});
    EXPECT_TRUE(button->isHighlighted());
    // Dragging well outside the button turns the highlight off and fires exit.
    send(TouchPhase::Moved, {{150, 400}});
    EXPECT_FALSE(button->isHighlighted());
    send(TouchPhase::Ended, {{150, 400}});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "up-out"}));
    EXPECT_EQ(target->clicks, 1);

    // A target that is gone is skipped; a disabled button takes no touch.
    target.reset();
    // The target is gone but is still registered, so this tap must simply skip it; its events are
    // cleared, not checked.
    tap({150, 125});
    events.clear();
    button->setEnabled(false);
    tap({150, 125});
    // A disabled button fires no event, not even down.
    EXPECT_TRUE(events.empty());
    button->setEnabled(true);

    // Removing a target stops only its actions.
    auto other = std::make_shared<Target>();
    button->addTarget(other, &Target::clicked, TouchUpInside);
    button->removeTarget(other.get());
    tap({150, 125});
    EXPECT_EQ(other->clicks, 0);
}

TEST_F(ControlTest, SliderFollowsTheThumbAndReportsRelease) {
    auto slider = std::make_shared<Slider>(Rect(45, 500, 223, 30));
    slider->setThumbImage(solid({23, 23}, Color::white()), ControlStateNormal);
    auto highlightedThumb = solid({23, 23}, Color::gray());
    slider->setThumbImage(highlightedThumb, ControlStateHighlighted);
    slider->setMinimumTrackImage(solid({10, 9}, Color::blue()), ControlStateNormal);
    window->addSubview(slider);
    record(*slider);
    // Thumb at the minimum: x 0, and y (30 − 23) / 2 = 3.5 to centre it vertically.
    EXPECT_EQ(slider->thumbRect(), Rect(0, 3.5, 23, 23));

    // Grab the thumb (at x 45 + 11.5) and drag it half-way: travel is 200.
    send(TouchPhase::Began, {{56.5, 515}});
    EXPECT_EQ(slider->currentThumbImage(), highlightedThumb);
    send(TouchPhase::Moved, {{156.5, 515}});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    send(TouchPhase::Moved, {{900, 515}});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "clamped to the maximum";
    send(TouchPhase::Ended, {{900, 515}});
    // Continuous mode fires changed on each move; leaving the bounds on the second move fires
    // exit, and release outside fires up-out.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "changed", "exit", "changed", "up-out"}));

    // Not continuous: one change at the end. A touch beside the thumb moves nothing.
    events.clear();
    slider->setValue(0);
    slider->setContinuous(false);
    send(TouchPhase::Began, {{56.5, 515}});
    send(TouchPhase::Moved, {{106.5, 515}});
    send(TouchPhase::Moved, {{156.5, 515}});
    send(TouchPhase::Ended, {{156.5, 515}});
    // With continuous off, a single changed is fired at release even though the thumb moved twice.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "changed", "up-in"}));
    events.clear();
    // The thumb is now centred near 156.5, so a touch at 250 misses it, and neither the value nor
    // a change event follows.
    send(TouchPhase::Began, {{250, 515}});
    send(TouchPhase::Moved, {{260, 515}});
    send(TouchPhase::Ended, {{260, 515}});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up-in"}));

    slider->setMaximumValue(10);
    slider->setValue(20);
    // setValue clamps to the new maximum.
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST_F(ControlTest, SwitchFlipsOnTap) {
    auto sw = std::make_shared<Switch>(Rect(10, 100, 1, 1));
    window->addSubview(sw);
    // The requested 1 × 1 size is replaced by the switch's fixed size.
    EXPECT_EQ(sw->frame().size, (Size{Switch::kWidth, Switch::kHeight}));
    record(*sw);
    tap({20, 110});
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(events, (std::vector<std::string>{"down", "changed", "up-in"}));
    tap({20, 110});
    EXPECT_FALSE(sw->isOn());
}
