/*
 * Tests the glyph lookup, first on cmap tables built in memory and then on a system font. Writer
 * emits big-endian integers. format4Subtable and format12Subtable build the two subtable formats,
 * and cmap wraps them in a table with one encoding record per subtable. Each test picks a subtable
 * with subtableFromCmapTable, then maps UTF-16 units through lookup, which calls the format-4 or
 * format-12 function. Truncated and altered copies of the tables check that lookups give either
 * glyph 0 or the glyphs the intact table holds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/Supports/UI/GlyphLookup.h"

using namespace GlyphLookup;

namespace {

struct Writer {
    std::vector<std::uint8_t> bytes;
    // Writes the high byte first, as TrueType tables are big-endian.
    Writer& u16(std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // u32 is two u16 writes, high half first.
    Writer& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
};

// Segments: A–C to glyphs 10–12 by delta; 一 (U+4E00) and 丁 (U+4E01)
// through the glyph array (100 and 0); the closing 0xFFFF segment.
std::vector<std::uint8_t> format4Subtable() {
    Writer w;
    const int seg = 3;
    // Header: format 4, length, language, segment count times two, then the search fields. The
    // length is 14 header bytes + 6 end codes + 2 pad + 6 start codes + 6 deltas + 6 offsets + 4
    // glyph array = 44 = 16 + 8·3 + 4.
    w.u16(4).u16(16 + 8 * seg + 4).u16(0).u16(2 * seg).u16(4).u16(1).u16(2);
    w.u16(0x43).u16(0x4E01).u16(0xFFFF);        // end codes
    w.u16(0);                                   // pad
    w.u16(0x41).u16(0x4E00).u16(0xFFFF);        // start codes
    // The first delta wraps modulo 65536 so that 'A' (0x41) maps to 10 and 'C' to 12. The last
    // segment's delta of 1 maps 0xFFFF to 0.
    w.u16((10 - 0x41) & 0xFFFF).u16(0).u16(1);  // deltas
    // The middle segment's offset of 4 counts from its own offset entry: it skips the last
    // segment's entry and lands on the glyph array. U+4E00 therefore reads the first glyph, 100,
    // and U+4E01 the second, 0.
    w.u16(0).u16(4).u16(0);                     // range offsets
    w.u16(100).u16(0);                          // glyph array
    return w.bytes;
}

std::vector<std::uint8_t> format12Subtable() {
    Writer w;
    // Header: format 12, reserved 0, length 16 + 2·12 = 40, language 0 and two groups.
    w.u16(12).u16(0).u32(16 + 24).u32(0).u32(2);
    // Each group maps a code range onto consecutive glyphs from its start glyph: 'A'..'Z' to
    // 1..26, and U+1F600..U+1F601 to 500..501.
    w.u32(0x41).u32(0x5A).u32(1);
    w.u32(0x1F600).u32(0x1F601).u32(500);
    return w.bytes;
}

// A cmap table with the given (platform, subtable) records in order.
std::vector<std::uint8_t> cmap(
    const std::vector<std::pair<int, std::vector<std::uint8_t>>>& records) {
    Writer w;
    w.u16(0).u16(static_cast<std::uint32_t>(records.size()));
    // Subtables start right after the 4-byte header and the 8-byte records, in record order.
    std::uint32_t offset = 4 + 8 * static_cast<std::uint32_t>(records.size());
    for (const auto& [platform, sub] : records) {
        // The encoding ID is 1 for platform 3 and 3 for any other platform.
        w.u16(platform).u16(platform == 3 ? 1 : 3).u32(offset);
        offset += static_cast<std::uint32_t>(sub.size());
    }
    for (const auto& r : records) w.bytes.insert(w.bytes.end(), r.second.begin(), r.second.end());
    return w.bytes;
}

std::vector<std::uint16_t> lookup(const CmapSubtable& entry, std::vector<std::uint16_t> chars,
                                  std::size_t* written = nullptr) {
    // Fills the output with 0xEEEE so any slot the lookup leaves unwritten stands out.
    std::vector<std::uint16_t> glyphs(chars.size(), 0xEEEE);
    const std::size_t n =
        entry.format == 4
            ? glyphsFromCmapFormat4(entry, chars.data(), glyphs.data(), chars.size())
            : glyphsFromCmapFormat12(entry, chars.data(), glyphs.data(), chars.size());
    if (written) *written = n;
    return glyphs;
}

}  // namespace

TEST(GlyphLookup, Format4MapsByDeltaAndByTheGlyphArray) {
    auto entry = subtableFromCmapTable(cmap({{3, format4Subtable()}}));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->format, 4);
    std::size_t written = 0;
    // 'D' lies past the first segment and before U+4E00, and 0x5000 lies before the closing
    // segment's start, so both get 0.
    EXPECT_EQ(lookup(*entry, {'A', 'C', 'D', 0x4E00, 0x4E01, 0x5000}, &written),
              (std::vector<std::uint16_t>{10, 12, 0, 100, 0, 0}));
    EXPECT_EQ(written, 6u);
}

TEST(GlyphLookup, Format12DecodesSurrogatePairsIntoOneGlyph) {
    auto entry = subtableFromCmapTable(cmap({{0, format12Subtable()}}));
    ASSERT_TRUE(entry);
    std::size_t written = 0;
    // 0xD83D 0xDE01 decodes to 0x10000 + (0x3D << 10) + 0x201 = U+1F601, which is glyph 501; the
    // trailing lone high surrogate gives 0.
    const auto glyphs = lookup(*entry, {'A', 0xD83D, 0xDE01, 'Z', 0xD83D}, &written);
    EXPECT_EQ(written, 4u);  // one less than the UTF-16 units
    EXPECT_EQ(std::vector<std::uint16_t>(glyphs.begin(), glyphs.begin() + 4),
              (std::vector<std::uint16_t>{1, 501, 26, 0}));
}

TEST(GlyphLookup, PlatformZeroComesBeforeWindowsAndOthersGiveNothing) {
    // The platform-0 record wins although it comes second, so the format-12 subtable is chosen.
    auto both = subtableFromCmapTable(cmap({{3, format4Subtable()}, {0, format12Subtable()}}));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->format, 12);
    EXPECT_FALSE(subtableFromCmapTable(cmap({{1, format4Subtable()}})));
    auto format6 = format4Subtable();
    // Byte 1 is the low byte of the format field, which turns the subtable into format 6; that
    // gives no entry.
    format6[1] = 6;
    EXPECT_FALSE(subtableFromCmapTable(cmap({{3, format6}})));
}

TEST(GlyphLookup, TruncatedAndLyingTablesNeverReadOutside) {
    const auto full4 = cmap({{3, format4Subtable()}});
    const auto full12 = cmap({{3, format12Subtable()}});
    // Every cut of the tables either gives no entry or glyphs from what is there.
    for (std::size_t cut = 0; cut < full4.size(); ++cut) {
        auto entry =
            subtableFromCmapTable(std::vector<std::uint8_t>(full4.begin(), full4.begin() + cut));
        if (!entry) continue;
        const auto g = lookup(*entry, {'A', 0x4E00, 0xFFFF});
        EXPECT_TRUE(g[1] == 0 || g[1] == 100) << cut;
    }
    for (std::size_t cut = 0; cut < full12.size(); ++cut) {
        auto entry =
            subtableFromCmapTable(std::vector<std::uint8_t>(full12.begin(), full12.begin() + cut));
        if (!entry) continue;
        const auto g = lookup(*entry, {0xD83D, 0xDE00});
        EXPECT_TRUE(g[0] == 0 || g[0] == 500) << cut;
    }
    // A record pointing far beyond the table, and a huge segment count.
    auto far = full4;
    // Bytes 8 and 9 are the high half of the first record's offset, so the subtable appears to
    // start at 0xFFFF000C.
    far[8] = far[9] = 0xFF;
    EXPECT_FALSE(subtableFromCmapTable(far));
    auto huge = full4;
    // The subtable starts at byte 12, and 6 bytes in lies the segment count times two. 0xFFFE
    // claims 32767 segments, far more than the table holds.
    huge[4 + 8 + 6] = 0xFF;
    huge[4 + 8 + 7] = 0xFE;
    auto entry = subtableFromCmapTable(huge);
    ASSERT_TRUE(entry);
    EXPECT_EQ(lookup(*entry, {'A', 0x4E00, 0x9999}), (std::vector<std::uint16_t>{0, 0, 0}));
    // A glyph-array offset that points before the array's start.
    auto before = full4;
    // size − 8 is the high byte of the middle segment's range offset, found just before the last
    // segment's offset entry and the four glyph-array bytes.
    before[before.size() - 4 - 4] = 0xFF;
    entry = subtableFromCmapTable(before);
    ASSERT_TRUE(entry);
    EXPECT_EQ(lookup(*entry, {0x4E00})[0], 0);
}

TEST(GlyphLookup, RealFontsAreReadThroughFreeTypeAndCached) {
    // Empties the cache first, so the two later calls start from a known state.
    clearCache();
    const graphics::Font font = graphics::Font::systemFont(14);
    std::vector<std::uint16_t> chars{'A', 0x4E2D, 0x6587};  // A中文
    std::vector<std::uint16_t> glyphs(3);
    EXPECT_EQ(glyphsForCharacters(font, chars.data(), glyphs.data(), 3), 3u);
    for (auto g : glyphs) EXPECT_NE(g, 0);
    EXPECT_NE(glyphs[1], glyphs[2]);
    auto first = cmapSubtableForFont(font);
    auto second = cmapSubtableForFont(font);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->table, second->table);  // the cached entry
}
