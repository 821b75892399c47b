#pragma once
// What the reader view asks of the reader and what its buttons and slider
// send to it. The view turns pages only through these calls.

#include <string>
#include <vector>

#include "app/Reader/ZTPageViewInterface.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Slider.h"

class ZTBookReadVDelegate {
  public:
    virtual ~ZTBookReadVDelegate() = default;
    // Whether a turn may start (they show the end-of-book tips).
    virtual bool hasPrePageText() = 0;
    virtual bool hasNextPageText() = 0;
    virtual void onBack() = 0;
    // While the progress slider is dragged, and when it is let go.
    virtual void onSliderChange(ui::Slider& slider) = 0;
    virtual void onSliderRelease(ui::Slider& slider) = 0;
    virtual void openNote() = 0;
    virtual void openCommanded() = 0;
    virtual void openSearch() = 0;
    virtual void openChapterList() = 0;
    virtual void openShareWithString(const std::string& text) = 0;
    virtual void openFontSetting() = 0;
    virtual void openLightSetting() = 0;
    virtual void addBookMarkCommand() = 0;
    virtual void deleteBookMarkCommand() = 0;
    virtual std::vector<graphics::ImagePtr> flipImages() = 0;
    virtual std::vector<std::string> flipScales() = 0;
    // Fill the sheet with the next page, the previous one, or the one shown.
    virtual void setTXViewNextCurPage(ZTPageViewInterface& pageView) = 0;
    virtual void setTXViewPreCurPage(ZTPageViewInterface& pageView) = 0;
    virtual void setTXViewCurPage(ZTPageViewInterface& pageView) = 0;
    virtual bool isChapterListShowed() = 0;
    virtual void hideChapterList() = 0;
    virtual void showChapterList() = 0;
};
