#pragma once
// One sheet of the reader as the reading logic fills it: a left page (the
// only one in portrait) and a right page.

#include <string>

#include "app/Reader/ZTPage.h"

class ZTPageViewInterface {
  public:
    virtual ~ZTPageViewInterface() = default;
    // Null empties the side.
    virtual void setLeftPage(ZTPagePtr page) = 0;
    virtual void setRightPage(ZTPagePtr page) = 0;
    // The chapter titles over the pages and the numbers under them.
    virtual void setTitles(const std::string& left, const std::string& right) {}
    virtual void setPageNumbers(const std::string& left, const std::string& right) {}
};
