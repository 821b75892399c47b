#pragma once
// The reader view as the reading logic drives it. Main thread only.

#include <optional>
#include <string>

#include "app/Reader/ZTPage.h"

class ZTBookReadVInterface {
  public:
    virtual ~ZTBookReadVInterface() = default;
    // The top sheet shows these pages (right may be null).
    virtual void setAttributedText(ZTPagePtr left, ZTPagePtr rightPage) = 0;
    // Empties both sheets, then asks the reader to fill the top one
    // (`setTXViewCurPage`).
    virtual void resetTextViews() = 0;
    // While waiting the view takes no touches.
    virtual void showWaiting(bool waiting) = 0;
    // Nothing hides the tip.
    virtual void showTipWithString(const std::optional<std::string>& tip) = 0;
    virtual void setProgressSliderEnabled(bool enabled) = 0;
    // Shows or hides the bookmark flag; the add-bookmark button takes
    // touches only while the flag is hidden.
    virtual void setBookMarked(bool marked) = 0;
    // The top sheet's titles; the page numbers of both sheets, by the
    // number of the left page and the total shown.
    virtual void setTitle(const std::string& left, const std::string& right) {}
    virtual void setPageNumber(int number, int totalPage) {}
    // The progress slider, from 0 to 1.
    virtual void setProgressValue(float value) {}
};
