/*
 * Spreads the given tabs over equal slots, wires each touch to didTouchSegment and keeps the
 * selected index. A touched tab's index is recovered from its tag minus kItemTagBase.
 */
#include "app/Store/ZTCustomSegment.h"

ZTCustomSegment::ZTCustomSegment(const ui::Rect& frame,
                                 std::vector<std::shared_ptr<ZTSegementItem>> segments)
    : ui::View(frame), segments_(std::move(segments)) {
    const auto m = static_cast<ui::Float>(segments_.size());
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        auto& item = segments_[i];
        ZTSegementItem* raw = item.get();
        item->addAction([this, raw](ui::Control&) { didTouchSegment(*raw); }, ui::TouchUpInside);
        // At first only tab 0 is drawn selected, matching the default selectedIndex_.
        item->setSelected(static_cast<std::int32_t>(i) == selectedIndex_);
        item->setTag(kItemTagBase + static_cast<int>(i));
        // Each tab is centred in its slot: three tabs across 300 points sit at x 50, 150 and 250.
        // An empty list never reaches the division by m.
        item->setCenter({(i + 0.5) * frame.width() / m, frame.height() / 2});
        addSubview(item);
    }
}

void ZTCustomSegment::didTouchSegment(ZTSegementItem& item) {
    // The range check guards against an index stored by setSelectedIndex. Touching the already
    // selected tab deselects it and then selects it again.
    if (selectedIndex_ >= 0 && static_cast<std::size_t>(selectedIndex_) < segments_.size())
        segments_[selectedIndex_]->setSelected(false);
    item.setSelected(true);
    // For example, a tag of 9002 gives index 2.
    selectedIndex_ = item.tag() - kItemTagBase;
    if (auto d = delegate()) d->customSegmentDidSelectIndex(*this, selectedIndex_);
}
