#pragma once
// A row of tabs (ZTSegementItem) spread evenly across the view, each
// keeping its own size; a touch selects the tab and tells the delegate,
// also when that tab was already selected.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Store/ZTCustomSegmentDelegate.h"
#include "app/Store/ZTSegementItem.h"
#include "platform/ui/View.h"

class ZTCustomSegment : public ui::View {
  public:
    static constexpr int kItemTagBase = 9000;

    ZTCustomSegment(const ui::Rect& frame, std::vector<std::shared_ptr<ZTSegementItem>> segments);

    const std::vector<std::shared_ptr<ZTSegementItem>>& segments() const { return segments_; }
    std::int32_t selectedIndex() const { return selectedIndex_; }
    // Stores the number only: the tabs keep their looks.
    void setSelectedIndex(std::int32_t index) { selectedIndex_ = index; }
    std::shared_ptr<ZTCustomSegmentDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZTCustomSegmentDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void didTouchSegment(ZTSegementItem& item);
    std::string typeName() const override { return "ZTCustomSegment"; }

  private:
    std::vector<std::shared_ptr<ZTSegementItem>> segments_;
    std::int32_t selectedIndex_ = 0;
    std::weak_ptr<ZTCustomSegmentDelegate> delegate_;
};
