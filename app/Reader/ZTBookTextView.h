#pragma once
// A multi-line label whose text sits at the top, middle or bottom of its
// bounds and that offers copy and select in the edit menu. Nothing makes one.

#include <memory>
#include <string>

#include "platform/ui/Label.h"

class ZTBookTextView : public ui::Label {
  public:
    enum VerticalAlignment { kTop = 0, kMiddle = 1, kBottom = 2 };

    // At (5, 20, 758, 984), wrapping at any character, as many lines as needed.
    ZTBookTextView();

    int verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(int alignment) { verticalAlignment_ = alignment; }
    std::shared_ptr<ZTBookTextView> clone() const;

    // The text's size placed by the vertical alignment; any other alignment
    // value gives the whole bounds.
    ui::Rect textRectForBounds(const ui::Rect& bounds) const override;

    bool canBecomeFirstResponder() const override { return !text().empty(); }
    static bool canPerformAction(const std::string& action);
    // The menu points at (100, 100, 100, 100) of the view, wherever asked.
    void showMenuAtPoint(const ui::Point& point);
    void hideMenu();

    std::string typeName() const override { return "ZTBookTextView"; }

  private:
    int verticalAlignment_ = kTop;
};
