#pragma once
// Cuts styled text into pages. The reader's page arrays and the whole-book
// page count both go through pagesOf/countPages, so the two always apply the
// same rule and page numbers agree with the pages shown. Implementations must
// allow use from several threads at once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/Reader/ZTPage.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/AttributedString.h"

class ZTTypesetter {
  public:
    // The typesetting state of one text, from which pages are cut in order.
    class Layouter {
      public:
        virtual ~Layouter() = default;
        // The page that starts at the offset; its range is what it shows.
        virtual ZTPagePtr frameFrom(const graphics::Rect& rect, std::size_t offset) = 0;
    };

    virtual ~ZTTypesetter() = default;
    virtual std::unique_ptr<Layouter> layouter(const text::AttributedStringPtr& content) const = 0;

    // Appends the pages of the content to `pages`; returns how many.
    std::int32_t appendPages(const graphics::Rect& rect, const text::AttributedStringPtr& content,
                             ZTPageArray& pages) const;
    // The number of pages appendPages would make, keeping none of them.
    std::int32_t countPages(const graphics::Rect& rect,
                            const text::AttributedStringPtr& content) const;

  private:
    void forEachPage(const graphics::Rect& rect, const text::AttributedStringPtr& content,
                     const std::function<void(ZTPagePtr)>& take) const;
};
