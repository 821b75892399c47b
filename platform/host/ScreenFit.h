#pragma once
// Where the tablet's screen (a size in points) lies in a desktop window of
// some size in pixels: as large as fits whole, keeping its proportions,
// centred on whole pixels, with a margin on two sides. Pointer positions
// map back to points through the same fit.
//
//   host::ScreenFit fit({768, 1024}, 1366, 768);   // scale 0.75, origin (395, 0)
//   ui::Point p = fit.toPoints(400, 100);

#include "platform/ui/Types.h"

namespace host {

class ScreenFit {
  public:
    ScreenFit() = default;
    ScreenFit(ui::Size screen, int pixelWidth, int pixelHeight);

    // The largest scale at which `screen` fits whole into `area`.
    static double largestScale(ui::Size screen, ui::Size area);

    ui::Size screen() const { return screen_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // Pixels per point.
    double scale() const { return scale_; }
    // The screen's top left corner, in whole pixels.
    ui::Point origin() const { return origin_; }
    // The pixels the screen covers.
    ui::Rect screenPixels() const;

    ui::Point toPoints(double pixelX, double pixelY) const;
    bool covers(double pixelX, double pixelY) const;

  private:
    ui::Size screen_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    double scale_ = 1;
    ui::Point origin_;
};

}  // namespace host
