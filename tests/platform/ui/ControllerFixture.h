#pragma once
// Controllers that write their life cycle into a shared journal, and a
// window with a root controller, for the controller tests.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/ViewController.h"

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& line) { lines.push_back(line); }
    std::vector<std::string> take() {
        auto out = lines;
        lines.clear();
        return out;
    }
};

class RecordingController : public ui::ViewController {
  public:
    RecordingController(std::string name, Journal& journal, std::string nib = {})
        : ViewController(std::move(nib)), name_(std::move(name)), journal_(journal) {}
    void viewDidLoad() override { journal_.add(name_ + " load"); }
    void viewWillAppear(bool) override { journal_.add(name_ + " willAppear"); }
    void viewDidAppear(bool) override { journal_.add(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { journal_.add(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { journal_.add(name_ + " didDisappear"); }
    void viewDidUnload() override { journal_.add(name_ + " unload"); }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation o, double d) override {
        journal_.add(name_ + " rotate");
        ViewController::willAnimateRotationToInterfaceOrientation(o, d);
    }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }

  private:
    std::string name_;
    Journal& journal_;
};

// Pixels in the rectangle (points at scale 1) darker than mid-grey.
inline int darkPixels(const graphics::Image& shot, const ui::Rect& r) {
    int ink = 0;
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y) {
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
            const auto c = shot.colorAt(x, y);
            if (c.r + c.g + c.b < 1.5) ++ink;
        }
    }
    return ink;
}

// Pixels in the rectangle brighter than mid-grey.
inline int lightPixels(const graphics::Image& shot, const ui::Rect& r) {
    int ink = 0;
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y) {
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
            const auto c = shot.colorAt(x, y);
            if (c.r + c.g + c.b > 1.5) ++ink;
        }
    }
    return ink;
}

// Draws the window as the hosts do (laid out, over black) and keeps a copy
// of the picture in the temporary folder for people to look at.
inline graphics::ImagePtr renderWindow(ui::Window& window, const std::string& name) {
    window.layoutPass();
    graphics::Painter painter(window.bounds().size);
    painter.setFillColor(ui::Color::black());
    painter.fillRect(window.bounds());
    window.render(painter);
    auto image = painter.makeImage();
    const auto dir = std::filesystem::temp_directory_path() / "zt-ui-screens";
    std::filesystem::create_directories(dir);
    image->writePng((dir / (name + ".png")).string());
    return image;
}
