/*
 * Maps UTF-16 characters to a font's glyph ids by reading its cmap table directly. fontFileFor
 * resolves the font through fontconfig, readCmap loads the raw table with FreeType,
 * subtableFromCmapTable picks the subtable, and a format 4 or 12 reader walks its bytes. Tables
 * are cached process-wide by full name; glyphsForCharacters holds the optional lock from
 * setLookupLock throughout.
 */
#include "app/Supports/UI/GlyphLookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <fontconfig/fontconfig.h>

#include <map>

#include "platform/graphics/FontSystem.h"

namespace GlyphLookup {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Big-endian, as in all OpenType tables; nothing when the bytes would run past the table's end.
std::optional<std::uint32_t> read16(const Bytes& t, std::uint64_t at) {
    if (at + 2 > t.size()) return std::nullopt;
    return static_cast<std::uint32_t>(t[at] << 8 | t[at + 1]);
}

std::optional<std::uint32_t> read32(const Bytes& t, std::uint64_t at) {
    if (at + 4 > t.size()) return std::nullopt;
    return static_cast<std::uint32_t>(t[at]) << 24 | static_cast<std::uint32_t>(t[at + 1]) << 16 |
           static_cast<std::uint32_t>(t[at + 2]) << 8 | t[at + 3];
}

// Values share their table bytes through a shared_ptr, so copies already handed out stay valid
// after clearCache.
std::map<std::string, CmapSubtable>& cache() {
    static std::map<std::string, CmapSubtable> c;
    return c;
}

// Null means lookups run without locking; the mutex is not owned here.
std::mutex*& lockSlot() {
    static std::mutex* lock = nullptr;
    return lock;
}

std::uint16_t format4Glyph(const Bytes& t, std::uint64_t o, std::uint32_t segCount,
                           std::uint16_t c) {
    // Format 4 layout: endCode at byte 14 and a 2-byte pad, then the startCode, idDelta and
    // idRangeOffset arrays of segCount entries, then the glyph id array.
    const std::uint64_t ends = o + 14, starts = ends + 2 * segCount + 2;
    const std::uint64_t deltas = starts + 2 * segCount, ranges = deltas + 2 * segCount;
    const std::uint64_t glyphArray = ranges + 2 * segCount;
    for (std::uint32_t i = 0; i < segCount; ++i) {
        auto end = read16(t, ends + 2 * i);
        if (!end) return 0;
        // The first segment whose end reaches c decides; if its start lies above c, c is unmapped.
        if (*end < c) continue;
        auto start = read16(t, starts + 2 * i), delta = read16(t, deltas + 2 * i);
        auto range = read16(t, ranges + 2 * i);
        if (!start || !delta || !range || *start > c) return 0;
        if (*range == 0) return static_cast<std::uint16_t>((c + *delta) & 0xFFFF);
        // idRangeOffset counts from its own slot, ranges + 2i, and is rewritten here against
        // glyphArray. Example: segCount 2, i 0, range 4 and c - start 1 give index 1.
        const std::int64_t index = static_cast<std::int64_t>(*range / 2) + (c - *start) + i -
                                   static_cast<std::int64_t>(segCount);
        const std::int64_t at = static_cast<std::int64_t>(glyphArray) + 2 * index;
        if (at < 0) return 0;
        auto glyph = read16(t, static_cast<std::uint64_t>(at));
        // A 0 in the array means no glyph, and idDelta is not added to it.
        if (!glyph || *glyph == 0) return 0;
        return static_cast<std::uint16_t>((*glyph + *delta) & 0xFFFF);
    }
    return 0;
}

std::optional<Bytes> readCmap(const FontFile& file) {
    FT_Library library = nullptr;
    // Each call creates its own library and releases it before returning.
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    std::optional<Bytes> out;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) == 0) {
        FT_ULong length = 0;
        // The first call passes a null buffer only to learn the length; an empty or absent table
        // gives nothing.
        if (FT_Load_Sfnt_Table(face, TTAG_cmap, 0, nullptr, &length) == 0 && length > 0) {
            Bytes bytes(length);
            if (FT_Load_Sfnt_Table(face, TTAG_cmap, 0, bytes.data(), &length) == 0)
                out = std::move(bytes);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return out;
}

}  // namespace

std::optional<FontFile> fontFileFor(const graphics::Font& font) {
    FcConfig* config = graphics::FontSystem::fontConfig();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    FontFile file;
    FcChar8* path = nullptr;
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file.path = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
    if (FcPatternGetString(match, FC_FULLNAME, 0, &name) == FcResultMatch && name)
        file.fullName = reinterpret_cast<const char*>(name);
    // Without a full name, path and face index form the cache key, so the faces of one file stay
    // apart.
    if (file.fullName.empty()) file.fullName = file.path + "#" + std::to_string(file.index);
    FcPatternDestroy(match);
    if (file.path.empty()) return std::nullopt;
    return file;
}

std::optional<CmapSubtable> subtableFromCmapTable(Bytes table) {
    auto count = read16(table, 2);
    if (!count) return std::nullopt;
    std::optional<std::uint32_t> unicode, windows;
    // numTables sits at byte 2; each 8-byte record from byte 4 holds platformID, encodingID and a
    // 32-bit offset. A truncated record list ends the scan.
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::uint64_t record = 4 + 8ull * i;
        auto platform = read16(table, record), offset = read32(table, record + 4);
        if (!platform || !offset) break;
        if (*platform == 0 && !unicode) unicode = offset;
        if (*platform == 3 && !windows) windows = offset;
    }
    // The first platform 0 record wins, else the first platform 3 one; its subtable is kept only
    // if it is format 4 or 12, and the other record is not tried.
    const auto offset = unicode ? unicode : windows;
    if (!offset) return std::nullopt;
    auto format = read16(table, *offset);
    if (!format || (*format != 4 && *format != 12)) return std::nullopt;
    CmapSubtable entry;
    entry.offset = *offset;
    entry.format = static_cast<std::uint16_t>(*format);
    entry.table = std::make_shared<const Bytes>(std::move(table));
    return entry;
}

std::optional<CmapSubtable> cmapSubtableForFont(const graphics::Font& font) {
    auto file = fontFileFor(font);
    if (!file) return std::nullopt;
    // Only successes are cached, so a font without a usable cmap is read again on every call.
    if (auto it = cache().find(file->fullName); it != cache().end()) return it->second;
    auto table = readCmap(*file);
    if (!table) return std::nullopt;
    auto entry = subtableFromCmapTable(std::move(*table));
    if (entry) cache()[file->fullName] = *entry;
    return entry;
}

std::size_t glyphsFromCmapFormat4(const CmapSubtable& entry, const std::uint16_t* characters,
                                  std::uint16_t* glyphs, std::size_t count) {
    const Bytes& t = *entry.table;
    const auto segX2 = read16(t, entry.offset + 6);
    // segCountX2 sits at byte 6; a missing or zero value maps every character to 0.
    const std::uint32_t segCount = segX2 ? *segX2 / 2 : 0;
    for (std::size_t i = 0; i < count; ++i)
        glyphs[i] = segCount ? format4Glyph(t, entry.offset, segCount, characters[i]) : 0;
    return count;
}

std::size_t glyphsFromCmapFormat12(const CmapSubtable& entry, const std::uint16_t* characters,
                                   std::uint16_t* glyphs, std::size_t count) {
    const Bytes& t = *entry.table;
    // Groups follow the 16-byte header, whose count sits at byte 12; each group holds start code,
    // end code and start glyph id.
    const std::uint64_t groups = entry.offset + 16;
    const std::uint64_t declared = read32(t, entry.offset + 12).value_or(0);
    // Only groups that lie wholly inside the table are read.
    const std::uint64_t fit = t.size() > groups ? (t.size() - groups) / 12 : 0;
    const std::uint64_t groupCount = std::min(declared, fit);
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t code = characters[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && characters[i + 1] >= 0xDC00 &&
            characters[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x1F600 and yields one glyph, so written can fall short of
            // count.
            code = 0x10000 + ((code - 0xD800) << 10) + (characters[i + 1] - 0xDC00);
            ++i;
        }
        std::uint16_t glyph = 0;
        for (std::uint64_t g = 0; g < groupCount; ++g) {
            const std::uint64_t at = groups + 12 * g;
            // These reads always succeed, because groupCount was capped to the groups that fit.
            const std::uint32_t start = *read32(t, at), end = *read32(t, at + 4);
            if (start <= code && code <= end) {
                glyph = static_cast<std::uint16_t>(*read32(t, at + 8) + (code - start));
                break;
            }
        }
        glyphs[written++] = glyph;
    }
    return written;
}

std::size_t glyphsForCharacters(const graphics::Font& font, const std::uint16_t* characters,
                                std::uint16_t* glyphs, std::size_t count) {
    std::unique_lock<std::mutex> guard;
    // When set, the lock covers both the cache lookup and the whole read.
    if (lockSlot()) guard = std::unique_lock<std::mutex>(*lockSlot());
    auto entry = cmapSubtableForFont(font);
    if (entry && entry->format == 4)
        return glyphsFromCmapFormat4(*entry, characters, glyphs, count);
    if (entry && entry->format == 12)
        return glyphsFromCmapFormat12(*entry, characters, glyphs, count);
    for (std::size_t i = 0; i < count; ++i) glyphs[i] = 0;
    return count;
}

void setLookupLock(std::mutex* lock) {
    // The pointer is stored, not owned, so the mutex must outlive its use here.
    lockSlot() = lock;
}

void clearCache() {
    cache().clear();
}

}  // namespace GlyphLookup
