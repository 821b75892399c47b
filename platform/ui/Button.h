#pragma once
// A push button: per-state titles, title colours and shadow colours, images
// and background images (a state without its own value shows the normal
// one), with the content, title and image edge insets. Without an image of
// its own for the highlighted (disabled) state, the normal image is shown
// darkened (faded) when adjustsImageWhenHighlighted (…Disabled) is on.

#include <map>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace ui {

using graphics::ImagePtr;

enum class ButtonType { Custom, RoundedRect };

class Button : public Control {
  public:
    explicit Button(ButtonType type = ButtonType::Custom, const Rect& frame = {});
    static std::shared_ptr<Button> buttonWithType(ButtonType type) {
        return std::make_shared<Button>(type);
    }
    ButtonType buttonType() const { return type_; }

    void setTitle(const std::string& title, unsigned state);
    void setTitleColor(const Color& color, unsigned state);
    void setTitleShadowColor(const Color& color, unsigned state);
    void setImage(ImagePtr image, unsigned state);
    void setBackgroundImage(ImagePtr image, unsigned state);
    // The value for the state, else the normal state's.
    std::optional<std::string> titleForState(unsigned state) const;
    std::optional<Color> titleColorForState(unsigned state) const;
    std::optional<Color> titleShadowColorForState(unsigned state) const;
    ImagePtr imageForState(unsigned state) const;
    ImagePtr backgroundImageForState(unsigned state) const;

    std::string currentTitle() const { return titleForState(state()).value_or(""); }
    ImagePtr currentImage() const { return imageForState(state()); }
    ImagePtr currentBackgroundImage() const { return backgroundImageForState(state()); }

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool on) { adjustsWhenHighlighted_ = on; }
    bool adjustsImageWhenDisabled() const { return adjustsWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool on) { adjustsWhenDisabled_ = on; }

    // The label that shows the title (set its font, shadow offset, lines here).
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

    // Where the image and the title go for the current state.
    Rect imageRect() const;
    Rect titleRect() const;

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "Button"; }
    std::string inspectText() const override { return currentTitle(); }

  protected:
    void stateDidChange() override;

  private:
    template <class T>
    static std::optional<T> lookup(const std::map<unsigned, T>& values, unsigned state);
    Size titleSize() const;
    Size imageSize() const;
    void updateTitleLabel();
    void drawImage(graphics::Painter& painter, const graphics::Image& image, const Rect& rect,
                   bool ownImageForState);

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, Color> titleShadowColors_;
    std::map<unsigned, ImagePtr> images_;
    std::map<unsigned, ImagePtr> backgrounds_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
    bool adjustsWhenHighlighted_ = true;
    bool adjustsWhenDisabled_ = true;
    std::shared_ptr<Label> titleLabel_;
};

}  // namespace ui
