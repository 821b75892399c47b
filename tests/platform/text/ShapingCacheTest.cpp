// The shaping cache: bounded, least recently used first out, and the same
// glyphs from any thread as shaping the run directly.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/FontSystem.h"
#include "platform/text/ShapingCache.h"

using namespace text;

namespace {

// A run whose content tells which key it was stored under.
std::shared_ptr<const ShapedRun> runFor(const std::string& key) {
    auto run = std::make_shared<ShapedRun>();
    run->glyphs.resize(key.size());
    for (std::size_t i = 0; i < key.size(); ++i) run->glyphs[i].glyph = PangoGlyph(key[i]);
    return run;
}

bool holds(const ShapedRun& run, const std::string& key) {
    if (run.glyphs.size() != key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (run.glyphs[i].glyph != PangoGlyph(key[i])) return false;
    return true;
}

std::string word(int i) {
    return "word" + std::to_string(i);
}

// The items of a text in the context's default font, and their glyphs
// shaped directly by Pango.
struct Shaped {
    std::string run;
    std::vector<PangoGlyphInfo> glyphs;
};

}  // namespace

TEST(ShapingCache, StaysWithinItsSizeAndKeepsWhatIsUsed) {
    ShapingCache cache(64 * 1024);
    const ShapingCache::FontId font = ShapingCache::fontId("font");
    cache.insert(font, "kept", runFor("kept"));
    cache.insert(font, "dropped", runFor("dropped"));
    for (int i = 0; i < 5000; ++i) {
        cache.insert(font, word(i), runFor(word(i)));
        ASSERT_TRUE(cache.find(font, "kept")) << "after " << i;
        EXPECT_LE(cache.sizeBytes(), cache.capacityBytes());
    }
    EXPECT_FALSE(cache.find(font, "dropped"));
    auto kept = cache.find(font, "kept");
    EXPECT_TRUE(holds(*kept, "kept"));
    // The same run in another font is another entry.
    EXPECT_FALSE(cache.find(ShapingCache::fontId("other font"), "kept"));
}

// Two threads storing and finding overlapping runs in a cache small enough
// to evict all the time: every run found is the one stored under its key.
TEST(ShapingCache, TwoThreadsFindWhatWasStored) {
    ShapingCache cache(32 * 1024);
    const ShapingCache::FontId font = ShapingCache::fontId("font");
    auto work = [&cache, font](int first, bool& wrong) {
        for (int round = 0; round < 3; ++round) {
            for (int i = first; i < first + 2000; ++i) {
                std::string key = word(i % 1500);
                if (auto found = cache.find(font, key)) {
                    wrong = wrong || !holds(*found, key);
                } else {
                    cache.insert(font, key, runFor(key));
                }
            }
        }
    };
    bool wrongA = false, wrongB = false;
    std::thread a(work, 0, std::ref(wrongA));
    std::thread b(work, 700, std::ref(wrongB));
    a.join();
    b.join();
    EXPECT_FALSE(wrongA);
    EXPECT_FALSE(wrongB);
    EXPECT_LE(cache.sizeBytes(), cache.capacityBytes());
}

namespace {

// Each item of the text, itemized on the calling thread with its own font
// map, shaped by `shape`.
std::vector<Shaped> shapeEachItem(
    const std::string& text,
    const std::function<std::vector<PangoGlyphInfo>(const PangoItem&)>& shape,
    PangoAttribute* attribute = nullptr, const char* language = "ja") {
    graphics::FontSystem::ContextLease lease;
    PangoContext* context = lease.context(language);
    PangoAttrList* attributes = pango_attr_list_new();
    if (attribute) pango_attr_list_insert(attributes, pango_attribute_copy(attribute));
    GList* items =
        pango_itemize(context, text.data(), 0, static_cast<int>(text.size()), attributes, nullptr);
    std::vector<Shaped> out;
    for (GList* l = items; l; l = l->next) {
        auto* item = static_cast<PangoItem*>(l->data);
        out.push_back({std::string(text.data() + item->offset, item->length), shape(*item)});
        pango_item_free(item);
    }
    g_list_free(items);
    pango_attr_list_unref(attributes);
    return out;
}

// Through the shared cache.
std::vector<Shaped> shapeThroughCache(const std::string& text, PangoAttribute* attribute = nullptr,
                                      const char* language = "ja") {
    return shapeEachItem(
        text,
        [&](const PangoItem& item) {
            std::string_view run(text.data() + item.offset, item.length);
            return shapedRun(run, text, item.analysis, ShapingCache::fontId(item.analysis))->glyphs;
        },
        attribute, language);
}

std::vector<Shaped> shapeDirectly(const std::string& text, PangoAttribute* attribute = nullptr,
                                  const char* language = "ja") {
    return shapeEachItem(
        text,
        [&](const PangoItem& item) {
            PangoGlyphString* glyphs = pango_glyph_string_new();
            pango_shape_with_flags(text.data() + item.offset, item.length, text.data(),
                                   static_cast<int>(text.size()), &item.analysis, glyphs,
                                   PANGO_SHAPE_NONE);
            std::vector<PangoGlyphInfo> out(glyphs->glyphs, glyphs->glyphs + glyphs->num_glyphs);
            pango_glyph_string_free(glyphs);
            return out;
        },
        attribute, language);
}

bool sameGlyphs(const std::vector<Shaped>& a, const std::vector<Shaped>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].run != b[i].run || a[i].glyphs.size() != b[i].glyphs.size()) return false;
        for (std::size_t g = 0; g < a[i].glyphs.size(); ++g) {
            if (a[i].glyphs[g].glyph != b[i].glyphs[g].glyph ||
                a[i].glyphs[g].geometry.width != b[i].glyphs[g].geometry.width)
                return false;
        }
    }
    return true;
}

}  // namespace

// Two threads, each with its own fonts, shaping the same text through the
// shared cache get the glyphs Pango gives when shaping it directly.
TEST(ShapingCache, SharedAcrossThreadsGivesPangosGlyphs) {
    // With short runs that differ only in their last byte or their length.
    const std::vector<std::string> texts = {"ソフトウェア", "字",       "Debian",   "プロジェクト",
                                            "，",           "word",     "世界規模", "1.0.1-1",
                                            "一二三",       "一二丁",   "説：「",   "説：」",
                                            "ソフトウ",     "ソフトエ", "ソフト",   "ソフ"};
    std::vector<std::vector<Shaped>> expected;
    for (const std::string& text : texts) expected.push_back(shapeDirectly(text));
    auto work = [&](bool& same) {
        same = true;
        for (int round = 0; round < 20; ++round) {
            for (std::size_t i = 0; i < texts.size(); ++i)
                same = same && sameGlyphs(shapeThroughCache(texts[i]), expected[i]);
        }
    };
    bool sameA = false, sameB = false;
    std::thread a(work, std::ref(sameA));
    std::thread b(work, std::ref(sameB));
    a.join();
    b.join();
    EXPECT_TRUE(sameA);
    EXPECT_TRUE(sameB);
}

// The same words in the same font with and without each attribute that
// changes glyphs, asked for in turns: each is shaped as Pango shapes it
// with its attributes, never found under the words without them.
TEST(ShapingCache, AttributesThatChangeGlyphsAreKeptApart) {
    const std::string text = "office fluffier 1/2 ";
    struct Case {
        const char* name;
        PangoAttribute* attribute;
    };
    const std::vector<Case> cases = {
        {"no ligatures", pango_attr_font_features_new("liga 0")},
        {"small capitals", pango_attr_font_features_new("smcp, frac")},
        {"letter spacing", pango_attr_letter_spacing_new(3 * PANGO_SCALE)},
        {"spaces shown", pango_attr_show_new(PANGO_SHOW_SPACES)},
        {"upper case", pango_attr_text_transform_new(PANGO_TEXT_TRANSFORM_UPPERCASE)},
    };
    const auto plain = shapeDirectly(text, nullptr, "en");
    bool anyDiffers = false;
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(sameGlyphs(shapeThroughCache(text, nullptr, "en"), plain));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto expected = shapeDirectly(text, c.attribute, "en");
            anyDiffers = anyDiffers || !sameGlyphs(expected, plain);
            EXPECT_TRUE(sameGlyphs(shapeThroughCache(text, c.attribute, "en"), expected));
        }
    }
    EXPECT_TRUE(anyDiffers) << "no attribute changed the glyphs of this font";
    for (const Case& c : cases) pango_attribute_destroy(c.attribute);
}

// More short runs than a thread keeps in front of the shared cache, asked
// for again in another order: each gives the glyphs it gave the first time.
TEST(ShapingCache, ManyShortRunsFoundAgainAreTheirOwn) {
    graphics::FontSystem::ContextLease lease;
    PangoContext* context = lease.context("zh-cn");
    const std::string sample = "一";
    PangoAttrList* attributes = pango_attr_list_new();
    GList* items = pango_itemize(context, sample.data(), 0, static_cast<int>(sample.size()),
                                 attributes, nullptr);
    ASSERT_NE(items, nullptr);
    auto* item = static_cast<PangoItem*>(items->data);
    const ShapingCache::FontId font = ShapingCache::fontId(item->analysis);
    // Two ideographs each, differing in the second or the first.
    std::vector<std::string> runs;
    for (gunichar first = 0x4E00; first < 0x4E00 + 150; ++first) {
        for (gunichar second = 0x5000; second < 0x5000 + 150; ++second) {
            char bytes[12];
            int length = g_unichar_to_utf8(first, bytes);
            length += g_unichar_to_utf8(second, bytes + length);
            runs.emplace_back(bytes, static_cast<std::size_t>(length));
        }
    }
    auto glyphsOf = [&](const std::string& run) {
        std::vector<PangoGlyph> glyphs;
        for (const auto& g : shapedRun(run, run, item->analysis, font)->glyphs)
            glyphs.push_back(g.glyph);
        return glyphs;
    };
    std::vector<std::vector<PangoGlyph>> first;
    for (const std::string& run : runs) first.push_back(glyphsOf(run));
    for (std::size_t i = runs.size(); i-- > 0;) {
        ASSERT_EQ(glyphsOf(runs[i]), first[i]) << "run " << i;
        ASSERT_EQ(glyphsOf(runs[i / 2]), first[i / 2]) << "run " << i / 2;
    }
    for (GList* l = items; l; l = l->next) pango_item_free(static_cast<PangoItem*>(l->data));
    g_list_free(items);
    pango_attr_list_unref(attributes);
}
