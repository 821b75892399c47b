#pragma once
// Pages made by the styled-text engine: each page is a layout frame.

#include "app/Reader/ZTTypesetter.h"

class ZTTextTypesetter : public ZTTypesetter {
  public:
    std::unique_ptr<Layouter> layouter(const text::AttributedStringPtr& content) const override;
};
