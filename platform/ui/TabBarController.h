#pragma once
// Controllers side by side behind a tab bar along the bottom: one button
// per controller (its title), the selected one's view above the bar. The
// selected controller hears will/did appear, the one left will/did disappear.

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

namespace ui {

class TabBarController;

class TabBarControllerDelegate {
  public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController& tabs, ViewController& controller) {
        return true;
    }
    virtual void didSelectViewController(TabBarController& tabs, ViewController& controller) {}
};

class TabBarController : public ViewController {
  public:
    static constexpr Float kTabBarHeight = 49;

    TabBarController() = default;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;

    // The platform's own bar; screens may move it away and put their own.
    const ViewPtr& tabBar();
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) override;

  private:
    void rebuildBar();
    void show(int index, int previous);
    Rect contentFrame() const;

    std::vector<std::shared_ptr<ViewController>> tabs_;
    int selected_ = 0;
    ViewPtr bar_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace ui
