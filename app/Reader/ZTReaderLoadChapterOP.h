#pragma once
// Counts the pages of every chapter of a book in both page rectangles, in the
// background on the page-count pool, and stores the counts in the book model. The counts are
// published all at once on the main thread, together with the notification,
// and only by an operation that was not cancelled: a font change cancels the
// running count, so counts of two font sizes are never mixed. Leaving the
// reader (the book marked exited) ends the count early; it then stores
// nothing but still announces its end.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Books/ZTBook.h"
#include "app/Reader/ZTPageCountPool.h"
#include "app/Reader/ZTReaderServices.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/graphics/Geometry.h"

inline constexpr const char* KBOOK_LAYOUT_PAGES_FINISHED = "KBOOK_LAYOUT_PAGES_FINISHED";

class ZTReaderLoadChapterOP : public foundation::Operation {
  public:
    ZTReaderLoadChapterOP(std::shared_ptr<ZTBook> book, const graphics::Rect& pageRectPortrait,
                          const graphics::Rect& pageRectLandscape, ZTReaderServices services);

    const std::shared_ptr<ZTBook>& book() const { return book_; }
    const graphics::Rect& pageRectPortrait() const { return pageRectPortrait_; }
    const graphics::Rect& pageRectLandscape() const { return pageRectLandscape_; }

    void threadResetLayoutBook();
    // Posts "KBOOK_LAYOUT_PAGES_FINISHED" with the operation as object.
    void bookLayoutFinished();

  protected:
    void main() override;

  private:
    // On the main thread, where cancellation is decided.
    void publish(bool complete, const std::vector<std::int32_t>& portrait,
                 const std::vector<std::int32_t>& landscape);

    std::shared_ptr<ZTBook> book_;
    graphics::Rect pageRectPortrait_;
    graphics::Rect pageRectLandscape_;
    ZTReaderServices services_;
    // One thread for now. Cairo (1.16) keeps at most ten font faces open and
    // closes one that another thread may be loading glyphs from at that
    // moment; with several threads laying out at once, as many as the faces
    // in use exceed ten, that crashes. Widen this once faces are kept open.
    ZTPageCountPool pool_{1};
};
