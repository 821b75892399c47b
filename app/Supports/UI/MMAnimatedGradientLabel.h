#pragma once
// A label that draws its own glyphs (looked up in the font's character
// map) and, while animating, a sweeping highlight seen only inside them.
// Without a text to display it shows " ◀ 滑动" and two ideographic spaces.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Supports/UI/GradientSweep.h"
#include "platform/ui/Label.h"

class MMAnimatedGradientLabel : public ui::Label {
  public:
    static constexpr double kFontSize = 28;

    MMAnimatedGradientLabel();
    explicit MMAnimatedGradientLabel(const ui::Rect& frame);
    // The string becomes the text to display (the original dropped it).
    MMAnimatedGradientLabel(const std::string& text, const ui::Rect& frame);

    const std::string& textToDisplay() const { return textToDisplay_; }
    void setTextToDisplay(const std::string& text);

    void startAnimation() { sweep_.startAnimation(); }
    void toggle() { sweep_.toggle(); }
    bool isAnimating() const { return sweep_.isAnimating(); }
    void tick() { sweep_.tick(); }
    int currentPositionX() const { return sweep_.position(); }

    // The size of the text to display in the label's font, at the origin.
    ui::Rect calculateFrame() const;
    // The glyph ids drawn: one per UTF-16 unit of the text.
    const std::vector<std::uint16_t>& glyphs() const { return glyphs_; }
    void awakeFromNib();

    void draw(graphics::Painter& painter) override;

  private:
    void computeGlyphs();
    // The face of the label's font, made once for each font it draws in:
    // a face made anew each frame costs cairo a font and its glyphs again.
    cairo_font_face_t* face();

    struct FaceDeleter {
        void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
    };

    std::string textToDisplay_;
    int textLength_ = -1;
    std::vector<std::uint16_t> glyphs_;
    ui::Point alignment_;
    GradientSweep sweep_;
    std::unique_ptr<cairo_font_face_t, FaceDeleter> face_;
    graphics::Font faceFont_;
};
