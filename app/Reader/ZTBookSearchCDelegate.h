#pragma once
// Told when a search result or a note has moved the book's reading position.

class ZTBookSearchCDelegate {
  public:
    virtual ~ZTBookSearchCDelegate() = default;
    virtual void onBookReadPointChang() = 0;
};
