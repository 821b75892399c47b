/*
 * Builds one fixed view tree for the host tests and gives them a way to measure dark pixels in a
 * rendered image. The constructor fills the window with a white page, then adds the other five
 * views, each at one of the static rectangles, so a test can look up the same rectangle in a
 * screenshot. The views stay reachable through shared pointers so tests can hide or drive them
 * later, and the button's action counts taps. inkIn scans one rectangle of an image pixel by
 * pixel.
 */
#pragma once
// A small screen: labels in Chinese, an image, a button and a slider on a
// white page, with the rectangles the checks look at.

#include <memory>

#include "platform/graphics/Painter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Window.h"

struct SampleTree {
    static inline const ui::Rect kTitle{40, 60, 400, 40};
    // Starts 10 points below the title's bottom edge (60 + 40 = 100), so ink counted here cannot
    // come from the title's own frame.
    static inline const ui::Rect kEmptyLabelArea{40, 110, 400, 40};
    static inline const ui::Rect kImage{500, 60, 120, 80};
    static inline const ui::Rect kButton{40, 200, 160, 44};
    static inline const ui::Rect kSlider{40, 300, 400, 30};

    // Created in the initializer so the constructor can size the page from the window's bounds.
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::View> page;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::ImageView> image;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::Slider> slider;
    int taps = 0;

    SampleTree() {
        page = std::make_shared<ui::View>(window->bounds());
        page->setBackgroundColor(ui::Color::white());
        // Lets the page follow the window's size, as when the window is rotated.
        page->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
        window->addSubview(page);

        title = std::make_shared<ui::Label>(kTitle);
        title->setText("本地书架：中文书籍");
        title->setFont(ui::Font::boldSystemFont(24));
        title->setTextColor(ui::Color::black());
        page->addSubview(title);
        auto empty = std::make_shared<ui::Label>(kEmptyLabelArea);
        page->addSubview(empty);

        // The 60 × 40 picture is shown in a 120 × 80 view; the tests only sample its centre and a
        // point just outside.
        graphics::Painter p({60, 40});
        p.setFillColor(ui::Color::red());
        p.fillRect(ui::Rect(0, 0, 60, 40));
        image = std::make_shared<ui::ImageView>(kImage);
        image->setImage(p.makeImage());
        page->addSubview(image);

        button = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
        button->setFrame(kButton);
        button->setTitle("确定", ui::ControlStateNormal);
        // The action captures this, so a copy of SampleTree would share the button but keep
        // counting into the original's taps.
        button->addAction([this](ui::Control&) { ++taps; }, ui::TouchUpInside);
        page->addSubview(button);

        slider = std::make_shared<ui::Slider>(kSlider);
        // Mid-track, leaving room for a drag to the right to raise the value.
        slider->setValue(0.5);
        page->addSubview(slider);
    }
};

// Pixels in the rectangle (points at scale 1) darker than mid-grey.
inline int inkIn(const graphics::Image& shot, const ui::Rect& r) {
    int ink = 0;
    // Covers the half-open range from min to max on each axis; the rectangles here have
    // whole-number edges, so the casts lose nothing.
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y) {
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
            const auto c = shot.colorAt(x, y);
            // The channel sum must fall below 1.5: black (0) counts and white (3.0) does not, and
            // pure red (1.0) also counts as ink.
            if (c.r + c.g + c.b < 1.5) ++ink;
        }
    }
    return ink;
}
