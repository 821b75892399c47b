#pragma once
// What a loading thread hands to the main thread: the texts it converted and
// which chapters they are. A part a loader did not convert is not covered
// and leaves its arrays alone; a covered part without text is a chapter that
// gave none. The generation names the opening the loader belongs to.

#include <cstdint>
#include <optional>

#include "platform/text/AttributedString.h"

struct ZTChapterRecord {
    std::uint64_t generation = 0;
    // The portrait part: one chapter.
    std::optional<std::int32_t> portraitChapter;
    text::AttributedStringPtr curChapterString;
    // The landscape part: the pair that starts at this (even) chapter.
    std::optional<std::int32_t> pairFirstChapter;
    text::AttributedStringPtr curChapterStringLandscape;
    text::AttributedStringPtr nextcurChapterStringLandscape;
};

// Fewer than 2 characters is no chapter: an empty body still gives a line break.
inline bool isMissingChapterText(const text::AttributedStringPtr& string) {
    return !string || string->length() < 2;
}
