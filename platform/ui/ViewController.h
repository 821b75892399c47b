#pragma once
// A screen: owns a view that it makes on first use (from the interface file
// named by its nib name when a builder has that name, else a plain view of
// the application frame), hears its life cycle (load, will/did appear and
// disappear, unload), presents other controllers modally and takes part in
// rotation as the window's rotation client or through its container.
//
//   auto nav = std::make_shared<ui::NavigationController>(home);
//   ui::ViewController::setRootViewController(*window, nav);
//   home->presentViewController(sheet, true);       // sheet->setModalPresentationStyle(FormSheet)
//   sheet->dismissViewController(true);
//
// Appearance callbacks reach a container's visible children through the
// container (childrenForAppearance); rotation callbacks reach the visible
// children and the presented controller through the base implementations,
// so an override calls the base. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RotationClient.h"
#include "platform/ui/View.h"

namespace ui {

class NavigationController;
class TabBarController;
class Window;

enum class ModalPresentationStyle { FullScreen, PageSheet, FormSheet };
enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve };

class ViewController : public Responder,
                       public RotationClient,
                       public std::enable_shared_from_this<ViewController> {
  public:
    // The size of a form sheet, centred on the screen.
    static constexpr Float kFormSheetWidth = 540;
    static constexpr Float kFormSheetHeight = 620;
    static constexpr double kModalDuration = 0.3;

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(std::string nibName = {});
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    const std::string& nibName() const { return nibName_; }

    // --- The view ---
    // Loads the view first when needed (loadView, then viewDidLoad).
    ViewPtr view();
    const ViewPtr& viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(ViewPtr view);
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewDidUnload() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    // Lets go of a view that is in no window, then viewDidUnload.
    virtual void didReceiveMemoryWarning();

    // --- Appearance, driven by containers and presentation ---
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    Appearance appearance() const { return appearance_; }
    bool isAppeared() const { return appearance_ == Appearance::Appeared; }
    // The children shown with this controller (a container's top or selected one).
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const {
        return {};
    }

    // --- Hierarchy ---
    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const {
        return children_;
    }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    // The nearest container of that kind up the parent chain.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    NavigationItem& navigationItem() { return navigationItem_; }
    const std::vector<std::shared_ptr<BarButtonItem>>& toolbarItems() const {
        return toolbarItems_;
    }
    void setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
        toolbarItems_ = std::move(items);
    }
    Size contentSizeForViewInPopover() const { return popoverSize_; }
    void setContentSizeForViewInPopover(const Size& size) { popoverSize_ = size; }
    bool wantsFullScreenLayout() const { return fullScreenLayout_; }
    void setWantsFullScreenLayout(bool on) { fullScreenLayout_ = on; }

    // --- Modal presentation ---
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }
    // Presented by the outermost controller of this one's parent chain, in
    // the key window when this controller's view is in none. Refused (with
    // a line on stderr) while that controller already presents one.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presents, or else the presentation
    // this controller (or a parent of it) is part of.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }
    // The view the presentation put in the window (a form sheet's sheet), or null.
    const ViewPtr& presentationHostView() const { return hostView_; }
    const ViewPtr& formSheetView() const { return sheetView_; }

    // --- Rotation ---
    InterfaceOrientation interfaceOrientation() const;
    // Portrait only unless overridden; a presented controller decides for its presenter.
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) override;
    void willRotateToInterfaceOrientation(InterfaceOrientation orientation,
                                          double duration) override;
    void willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation,
                                                   double duration) override;
    void didRotateFromInterfaceOrientation(InterfaceOrientation from) override;

    // The view's superview: touches go up the chain past the controller.
    Responder* nextResponder() const override;

    // Puts the controller's view into the window over the application
    // frame (following its size), makes it the rotation client and sends
    // the appearance callbacks.
    static void setRootViewController(Window& window, std::shared_ptr<ViewController> controller);
    static std::shared_ptr<ViewController> rootViewController(const Window& window);
    // The screen in front: from the root, through what is presented and
    // each container's shown child (childrenForAppearance), the last one.
    static std::shared_ptr<ViewController> frontViewController(const Window& window);

  private:
    void forwardRotation(const std::function<void(ViewController&)>& fn);
    ViewController* outermost();
    Window* windowForPresentation();
    void attachPresentation(Window& window, const std::shared_ptr<ViewController>& controller);
    void animatePresentation(bool appearing, bool animated, std::function<void()> done);
    void dropPresented();

    std::string nibName_;
    ViewPtr view_;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::string title_;
    NavigationItem navigationItem_;
    std::vector<std::shared_ptr<BarButtonItem>> toolbarItems_;
    Size popoverSize_{320, 480};
    bool fullScreenLayout_ = false;
    bool loading_ = false;

    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    ViewPtr hostView_;
    ViewPtr sheetView_;
    bool dismissing_ = false;
};

}  // namespace ui
