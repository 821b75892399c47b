#pragma once
// What the contents panel tells the reader.

class ZTBookSummaryListDelegate {
  public:
    virtual ~ZTBookSummaryListDelegate() = default;
    virtual void onBack() = 0;
    virtual void onSelectChapterWithIndex(int chapter) = 0;
    // An index into the book's bookmark list.
    virtual void onSelectBookMarkWithIndex(int index) = 0;
    virtual void onSelectBookNoteWithIndex(int index) = 0;
};
