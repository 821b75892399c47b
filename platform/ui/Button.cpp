/*
 * Draws a push button and lays out its title label and image from values kept per control state.
 * Setters store into maps keyed by state bits, and lookup falls back to the normal state's entry.
 * Setters, state changes and layout all refresh the title label through updateTitleLabel.
 * imageRect and titleRect centre the image and title side by side as one group. draw fills the
 * rounded-rect chrome, then the background, then the image, fading or darkening images the state
 * has no entry of its own for.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/graphics/Painter.h"

namespace ui {

Button::Button(ButtonType type, const Rect& frame) : Control(frame), type_(type) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setBackgroundColor(Color::clear());
    titleLabel_->setFont(Font::boldSystemFont(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    // Stays hidden until updateTitleLabel finds a non-empty title.
    titleLabel_->setHidden(true);
    addSubview(titleLabel_);
    // Only these default colours are set; shadows start with no entry, so the label keeps its own
    // shadow colour.
    if (type == ButtonType::RoundedRect) {
        titleColors_[ControlStateNormal] = Color::fromRGB255(50, 79, 133);
        titleColors_[ControlStateHighlighted] = Color::white();
    } else {
        titleColors_[ControlStateNormal] = Color::white();
    }
}

template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& values, unsigned state) {
    // Exact match only: for Highlighted|Selected (5) an entry at Highlighted (1) is not used; the
    // lookup goes straight to Normal (0).
    auto it = values.find(state);
    if (it == values.end()) it = values.find(ControlStateNormal);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void Button::setTitle(const std::string& title, unsigned state) {
    titles_[state] = title;
    updateTitleLabel();
    setNeedsLayout();
}

void Button::setTitleColor(const Color& color, unsigned state) {
    titleColors_[state] = color;
    updateTitleLabel();
}

void Button::setTitleShadowColor(const Color& color, unsigned state) {
    titleShadowColors_[state] = color;
    updateTitleLabel();
}

void Button::setImage(ImagePtr image, unsigned state) {
    // A null image stored for a state is found by lookup and returned as is, so that state shows
    // no image instead of the normal one.
    images_[state] = std::move(image);
    setNeedsLayout();
}

void Button::setBackgroundImage(ImagePtr image, unsigned state) {
    // Changes neither layout nor size here.
    backgrounds_[state] = std::move(image);
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    return lookup(titles_, state);
}

std::optional<Color> Button::titleColorForState(unsigned state) const {
    return lookup(titleColors_, state);
}

std::optional<Color> Button::titleShadowColorForState(unsigned state) const {
    return lookup(titleShadowColors_, state);
}

ImagePtr Button::imageForState(unsigned state) const {
    return lookup(images_, state).value_or(nullptr);
}

ImagePtr Button::backgroundImageForState(unsigned state) const {
    return lookup(backgrounds_, state).value_or(nullptr);
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::stateDidChange() {
    updateTitleLabel();
    setNeedsLayout();
}

void Button::updateTitleLabel() {
    const unsigned s = state();
    const std::string title = currentTitle();
    titleLabel_->setText(title);
    titleLabel_->setHidden(title.empty());
    // With no colour for the state or for normal, the label keeps whatever text colour it had.
    if (auto c = titleColorForState(s)) titleLabel_->setTextColor(*c);
    // A label shadow set directly stays until a state colour is given.
    if (auto c = titleShadowColorForState(s)) titleLabel_->setShadowColor(*c);
}

Size Button::titleSize() const {
    if (currentTitle().empty()) return {0, 0};
    // A zero size asks the label for its natural single-layout size.
    return titleLabel_->sizeThatFits({0, 0});
}

Size Button::imageSize() const {
    const ImagePtr image = currentImage();
    return image ? image->size() : Size{0, 0};
}

Rect Button::imageRect() const {
    const Rect area = bounds().inset(contentInsets_).inset(imageInsets_);
    const Size img = imageSize(), title = titleSize();
    // For area width 100, image 20 and title 40, total is 60 and the image starts at area.x + 20,
    // with the title right after it.
    const Float total = img.width + title.width;
    return {area.x() + (area.width() - total) / 2, area.y() + (area.height() - img.height) / 2,
            img.width, img.height};
}

Rect Button::titleRect() const {
    const Rect area = bounds().inset(contentInsets_).inset(titleInsets_);
    const Size img = imageSize();
    Size title = titleSize();
    // Clamped so image plus title never exceed the area. With area 100, image 20 and title 120,
    // the title shrinks to 80, total is 100 and the title starts at area.x + 20.
    title.width = std::min(title.width, std::max<Float>(0, area.width() - img.width));
    const Float total = img.width + title.width;
    return {area.x() + (area.width() - total) / 2 + img.width,
            area.y() + (area.height() - title.height) / 2, title.width, title.height};
}

// The proposed size is ignored; the result is content plus content insets, grown to the background
// image's size.
Size Button::sizeThatFits(const Size&) const {
    const Size img = imageSize(), title = titleSize();
    Size s{img.width + title.width + contentInsets_.left + contentInsets_.right,
           std::max(img.height, title.height) + contentInsets_.top + contentInsets_.bottom};
    if (const ImagePtr bg = currentBackgroundImage()) {
        s.width = std::max(s.width, bg->size().width);
        s.height = std::max(s.height, bg->size().height);
    }
    return s;
}

void Button::layoutSubviews() {
    // Refreshed first so titleRect measures the current state's title.
    updateTitleLabel();
    titleLabel_->setFrame(titleRect());
}

void Button::drawImage(graphics::Painter& painter, const graphics::Image& image, const Rect& rect,
                       bool ownImageForState) {
    // Checked before highlighting, so a disabled highlighted button shows only the half-alpha
    // fade.
    if (!isEnabled() && !ownImageForState && adjustsWhenDisabled_) {
        painter.drawImage(image, rect, 0.5);
        return;
    }
    if (!isHighlighted() || ownImageForState || !adjustsWhenHighlighted_) {
        painter.drawImage(image, rect);
        return;
    }
    // Darkens only where the image has ink.
    cairo_t* cr = painter.context();
    // The group isolates the image, so ATOP puts the 35% black only on the image's own pixels, not
    // on what lies beneath.
    cairo_push_group(cr);
    painter.drawImage(image, rect);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cr);
    // The finished group becomes the source and is painted once onto the real target.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void Button::draw(graphics::Painter& painter) {
    const unsigned s = state();
    if (type_ == ButtonType::RoundedRect) {
        // The half-point inset puts the 1-point stroke on pixel boundaries inside the bounds.
        const Rect r = bounds().insetBy(0.5, 0.5);
        painter.setFillColor(isHighlighted() ? Color::fromRGB255(22, 108, 235) : Color::white());
        painter.fillRoundedRect(r, 9);
        painter.setStrokeColor(Color::fromWhite(0.55));
        painter.setLineWidth(1);
        painter.strokeRoundedRect(r, 9);
    }
    if (const ImagePtr bg = currentBackgroundImage()) {
        // The image counts as the state's own only if it is an exact entry for a non-normal state;
        // otherwise drawImage may fade or darken it.
        drawImage(painter, *bg, bounds(), backgrounds_.count(s) > 0 && s != ControlStateNormal);
    }
    if (const ImagePtr image = currentImage()) {
        drawImage(painter, *image, imageRect(), images_.count(s) > 0 && s != ControlStateNormal);
    }
}

}  // namespace ui
