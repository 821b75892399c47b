#pragma once
// A text view (with placeholder) whose content inset is always zero.

#include "platform/ui/TextView.h"

class BCZeroEdgeTextView : public ui::TextView {
  public:
    using TextView::TextView;
    ui::EdgeInsets contentInset() const override { return {}; }
    std::string typeName() const override { return "BCZeroEdgeTextView"; }
};
