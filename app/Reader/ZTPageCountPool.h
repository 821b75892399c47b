#pragma once
// Counts the pages of every chapter of a book on a few threads at once. Each
// thread takes the next chapter nobody has taken, the largest first,
// converts it, counts its pages in every page rectangle and lets it go
// before taking another, so a thread holds one chapter at a time. A count
// takes no more threads than the largest chapter goes into the book. Counts are stored by chapter
// index: the result does not depend on which thread finishes first and equals a count made chapter
// after chapter.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/Reader/ZTReaderServices.h"
#include "platform/graphics/Geometry.h"

class ZTPageCountPool {
  public:
    // counts[r][i]: the pages of chapter i in rectangle r.
    using Counts = std::vector<std::vector<std::int32_t>>;
    // Asked before each chapter, on the counting threads: true stops the count.
    using Stop = std::function<bool()>;

    // The machine's cores, at most 8.
    static int defaultWidth();

    explicit ZTPageCountPool(int width = defaultWidth());
    int width() const { return width_; }
    // The threads a count of the book takes.
    int threadsFor(ZTBook& book) const;

    // Counts chapters until all are done (true) or `stop` says so (false:
    // the counts are partial). The calling thread is one of the counting
    // threads, and takes the largest chapter. Whatever a chapter throws
    // stops the others and is thrown again here once they have ended.
    bool count(ZTBook& book, const std::vector<graphics::Rect>& rects,
               const ZTReaderServices& services, const Stop& stop, Counts& counts) const;

  private:
    int width_;
};
