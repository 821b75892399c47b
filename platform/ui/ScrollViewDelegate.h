#pragma once
// What a scroll view tells its delegate as it is dragged, decelerates and
// scrolls. Every call is optional.

namespace ui {

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) {}
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) {}
    // The finger has lifted; the view still moves on when willDecelerate.
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) {}
    // After setContentOffset(…, true) has arrived.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView& scrollView) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView& scrollView) {}
};

}  // namespace ui
