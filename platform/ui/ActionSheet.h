#pragma once
// A list of choices shown next to a rectangle (in a floating box) or at the
// bottom of a view. Button indexes run destructive first, then the others,
// then cancel. Next to a rectangle the cancel button is not shown: a tap
// outside the box chooses it (index −1 without one).

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace ui {

class ActionSheet;

class ActionSheetDelegate {
  public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) {}
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet& sheet, int index) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet& sheet, int index) {}
};

class ActionSheet : public View {
  public:
    static constexpr Float kWidth = 272;
    static constexpr Float kButtonHeight = 44;

    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                const std::string& cancelButtonTitle = {},
                const std::string& destructiveButtonTitle = {},
                const std::vector<std::string>& otherButtonTitles = {});

    const std::string& title() const { return title_; }
    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(titles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int destructiveButtonIndex() const { return destructiveIndex_; }
    int firstOtherButtonIndex() const;
    // Null for a button that is not shown (cancel, next to a rectangle).
    std::shared_ptr<Button> buttonAtIndex(int index) const;

    // `rect` in `view`'s coordinates.
    void showFromRect(const Rect& rect, View& view, bool animated);
    void showInView(View& view);
    bool isVisible() const { return visible_; }
    void dismissWithClickedButtonIndex(int index, bool animated);

    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();

    void touchesEnded(const Touches& touches, const Event& event) override;
    std::string typeName() const override { return "ActionSheet"; }
    std::string inspectText() const override { return title_; }

  private:
    void build(View& window, const Rect& boxFrame, bool withCancel);

    std::string title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::vector<std::string> titles_;
    std::string cancelTitle_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    ViewPtr box_;
    std::vector<std::shared_ptr<Button>> buttons_;
    bool visible_ = false;
};

}  // namespace ui
