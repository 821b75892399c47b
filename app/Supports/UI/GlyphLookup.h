#pragma once
// Glyph ids for characters, read from a font's own character map ("cmap"
// table, format 4 or 12), with one process-wide cache of the chosen
// subtable per font. Every read is checked against the table's size: a
// table whose offsets point outside it gives glyph 0, never a read
// beyond its end. Main thread only; the optional lock is the only guard.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"

namespace GlyphLookup {

struct CmapSubtable {
    std::shared_ptr<const std::vector<std::uint8_t>> table;  // the whole "cmap" table
    std::uint32_t offset = 0;                                // of the chosen subtable
    std::uint16_t format = 0;                                // 4 or 12
};

// The file fontconfig picks for a font, and the font's full name.
struct FontFile {
    std::string path;
    int index = 0;
    std::string fullName;
};
std::optional<FontFile> fontFileFor(const graphics::Font& font);

// The first encoding record of platform 0, else of platform 3, when its
// subtable has format 4 or 12; nothing otherwise.
std::optional<CmapSubtable> subtableFromCmapTable(std::vector<std::uint8_t> table);
// Cached by the font's full name; a font without a usable subtable is not cached.
std::optional<CmapSubtable> cmapSubtableForFont(const graphics::Font& font);

// One glyph per UTF-16 unit; returns count.
std::size_t glyphsFromCmapFormat4(const CmapSubtable& entry, const std::uint16_t* characters,
                                  std::uint16_t* glyphs, std::size_t count);
// One glyph per code point (a surrogate pair is one); returns the glyphs written.
std::size_t glyphsFromCmapFormat12(const CmapSubtable& entry, const std::uint16_t* characters,
                                   std::uint16_t* glyphs, std::size_t count);
// Without a usable subtable every glyph is 0 and the result is count.
std::size_t glyphsForCharacters(const graphics::Font& font, const std::uint16_t* characters,
                                std::uint16_t* glyphs, std::size_t count);

// The lock taken around glyphsForCharacters when set; nothing sets it by default.
void setLookupLock(std::mutex* lock);
// Empties the cache, for tests.
void clearCache();

}  // namespace GlyphLookup
