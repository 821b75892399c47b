#include "app/Reader/ZTReaderServices.h"

#include "app/Books/ZTBook.h"
#include "app/Reader/ZTTextTypesetter.h"

// Builds the default services: the text-engine typesetter, and a chapter source that calls the
// book's portrait or landscape getter according to the flag.
ZTReaderServices ZTReaderServices::standard() {
    ZTReaderServices services;
    services.typesetter = std::make_shared<ZTTextTypesetter>();
    services.chapterText = [](ZTBook& book, std::int32_t index, bool portrait) {
        return portrait ? book.getChapterAtIndex(index) : book.getChapterAtIndexLandscape(index);
    };
    return services;
}
