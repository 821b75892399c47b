#include "platform/text/ShapingCache.h"

#include <array>
#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>

#include "platform/text/EnginePaths.h"
#include "platform/text/HarfBuzzShaping.h"

namespace text {

namespace {

constexpr std::size_t kShards = 16;
// How many times the shared cache was cleared: each thread's recent runs
// start over when it changes.
std::atomic<unsigned> clearings{0};
constexpr std::size_t kSharedCapacity = 32u << 20;
// What an entry costs beyond its glyphs and key: map node, list node,
// shared block.
constexpr std::size_t kEntryOverhead = 160;

std::size_t costOf(std::string_view run, const ShapedRun& shaped) {
    return kEntryOverhead + 2 * run.size() + shaped.glyphs.capacity() * sizeof(PangoGlyphInfo) +
           shaped.clusters.capacity() * sizeof(int);
}

// The font numbers a font object has been asked for, worked out once each:
// an item's number is wanted for every item of every paragraph. A font
// object belongs to one font map, which one thread uses at a time.
struct FontKeys {
    struct Entry {
        PangoLanguage* language;
        int script;
        int level;
        int gravity;
        std::string attributes;
        ShapingCache::FontId id;
    };
    std::string description;
    std::vector<Entry> entries;
};

FontKeys& keysOf(PangoFont* font) {
    static GQuark quark = g_quark_from_static_string("zt-shaping-font-keys");
    if (auto* known = static_cast<FontKeys*>(g_object_get_qdata(G_OBJECT(font), quark)))
        return *known;
    auto* keys = new FontKeys;
    PangoFontDescription* description = pango_font_describe_with_absolute_size(font);
    char* text = pango_font_description_to_string(description);
    keys->description = text;
    g_free(text);
    pango_font_description_free(description);
    g_object_set_qdata_full(G_OBJECT(font), quark, keys,
                            [](gpointer data) { delete static_cast<FontKeys*>(data); });
    return *keys;
}

// The item's attributes that change the glyphs its text is shaped into
// beside its font: OpenType features, letter spacing, shown invisibles and
// a change of case; empty for an item with none of them (nearly every one).
std::string glyphAttributes(const PangoAnalysis& analysis) {
    std::string out;
    for (GSList* l = analysis.extra_attrs; l; l = l->next) {
        const auto* attribute = static_cast<const PangoAttribute*>(l->data);
        const PangoAttrType type = attribute->klass->type;
        switch (type) {
            case PANGO_ATTR_FONT_FEATURES:
                out += "|features=";
                out += reinterpret_cast<const PangoAttrFontFeatures*>(attribute)->features;
                break;
            case PANGO_ATTR_LETTER_SPACING:
            case PANGO_ATTR_SHOW:
            case PANGO_ATTR_TEXT_TRANSFORM:
                out += '|' + std::to_string(static_cast<int>(type)) + '=' +
                       std::to_string(reinterpret_cast<const PangoAttrInt*>(attribute)->value);
                break;
            default:
                break;
        }
    }
    return out;
}

std::string makeKey(const std::string& font, const PangoAnalysis& analysis,
                    const std::string& attributes) {
    std::string key = font;
    key += '|';
    PangoLanguage* language = analysis.language;
    if (language) key += pango_language_to_string(language);
    key += '|';
    key += std::to_string(static_cast<int>(analysis.script));
    key += '|';
    key += std::to_string(static_cast<int>(analysis.level));
    key += '|';
    key += std::to_string(static_cast<int>(analysis.gravity));
    key += attributes;
    return key;
}

// Each cluster's width shared among its characters, the remainder to the
// first, as Pango shares it when it breaks lines (left to right).
std::vector<int> characterWidths(std::string_view run, const ShapedRun& shaped) {
    std::vector<int> widths;
    widths.reserve(run.size());
    std::size_t g = 0;
    const std::size_t count = shaped.glyphs.size();
    int covered = 0;  // bytes of the run whose characters have a width
    while (g < count) {
        int cluster = shaped.clusters[g];
        int width = 0;
        std::size_t next = g;
        for (; next < count && shaped.clusters[next] == cluster; ++next)
            width += shaped.glyphs[next].geometry.width;
        int end = next < count ? shaped.clusters[next] : static_cast<int>(run.size());
        // Characters before the cluster that no glyph starts take nothing.
        for (; covered < cluster;
             covered = static_cast<int>(g_utf8_next_char(run.data() + covered) - run.data()))
            widths.push_back(0);
        std::size_t first = widths.size();
        for (; covered < end;
             covered = static_cast<int>(g_utf8_next_char(run.data() + covered) - run.data()))
            widths.push_back(0);
        int characters = static_cast<int>(widths.size() - first);
        if (characters > 0) {
            for (std::size_t c = first; c < widths.size(); ++c) widths[c] = width / characters;
            widths[first] += width - (width / characters) * characters;
        }
        g = next;
    }
    for (; covered < static_cast<int>(run.size());
         covered = static_cast<int>(g_utf8_next_char(run.data() + covered) - run.data()))
        widths.push_back(0);
    return widths;
}

// The logical extents of the glyphs: a font gives every glyph it has the
// same height (the empty glyph's), so only a string with a glyph the font
// lacks is measured glyph by glyph, which loads each glyph's outline.
PangoRectangle logicalExtents(PangoGlyphString* glyphs, PangoFont* font) {
    PangoRectangle logical{};
    bool uniform = font != nullptr;
    for (int g = 0; g < glyphs->num_glyphs && uniform; ++g)
        uniform = (glyphs->glyphs[g].glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0;
    if (!uniform || glyphs->num_glyphs == 0) {
        pango_glyph_string_extents(glyphs, font, nullptr, &logical);
        return logical;
    }
    pango_font_get_glyph_extents(font, PANGO_GLYPH_EMPTY, nullptr, &logical);
    logical.x = 0;
    logical.width = pango_glyph_string_get_width(glyphs);
    return logical;
}

}  // namespace

namespace {

// An entry's key: the font's number and the run's text; looked up with the
// run's text where it lies.
struct RunKey {
    ShapingCache::FontId font;
    std::string run;
};
struct RunKeyView {
    ShapingCache::FontId font;
    std::string_view run;
};

struct RunKeyHash {
    using is_transparent = void;
    std::size_t operator()(const RunKeyView& key) const {
        return std::hash<std::string_view>{}(key.run) ^ (key.font * 0x9E3779B97F4A7C15ull);
    }
    std::size_t operator()(const RunKey& key) const {
        return (*this)(RunKeyView{key.font, key.run});
    }
};

struct RunKeyEqual {
    using is_transparent = void;
    static RunKeyView view(const RunKey& key) { return {key.font, key.run}; }
    static RunKeyView view(const RunKeyView& key) { return key; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        RunKeyView x = view(a), y = view(b);
        return x.font == y.font && x.run == y.run;
    }
};

std::shared_ptr<const ShapedRun> shapeRun(std::string_view run, std::string_view paragraph,
                                          const PangoAnalysis& analysis) {
    auto shaped = std::make_shared<ShapedRun>();
    PangoGlyphString* glyphs = nullptr;
    PangoGlyphString direct{};
    const bool harfBuzz =
        shapeWithHarfBuzz(run, paragraph, analysis, shaped->glyphs, shaped->clusters);
    countEnginePath(harfBuzz ? EnginePath::HarfBuzzShaping : EnginePath::PangoShaping);
    if (harfBuzz) {
        direct.num_glyphs = static_cast<int>(shaped->glyphs.size());
        direct.glyphs = shaped->glyphs.data();
        direct.log_clusters = shaped->clusters.data();
    } else {
        glyphs = pango_glyph_string_new();
        pango_shape_with_flags(run.data(), static_cast<int>(run.size()), paragraph.data(),
                               static_cast<int>(paragraph.size()), &analysis, glyphs,
                               PANGO_SHAPE_NONE);
        shaped->glyphs.assign(glyphs->glyphs, glyphs->glyphs + glyphs->num_glyphs);
        shaped->clusters.assign(glyphs->log_clusters, glyphs->log_clusters + glyphs->num_glyphs);
    }
    shaped->charWidths = characterWidths(run, *shaped);
    PangoRectangle logical = logicalExtents(glyphs ? glyphs : &direct, analysis.font);
    shaped->top = logical.y;
    shaped->bottom = logical.y + logical.height;
    if (glyphs) pango_glyph_string_free(glyphs);
    return shaped;
}

}  // namespace

struct ShapingCache::Shard {
    using Order = std::list<RunKey>;
    struct Entry {
        std::shared_ptr<const ShapedRun> run;
        Order::iterator position;
        std::size_t cost = 0;
    };
    std::mutex mutex;
    Order order;  // most recently used first
    std::unordered_map<RunKey, Entry, RunKeyHash, RunKeyEqual> entries;
    std::size_t size = 0;
};

ShapingCache::ShapingCache(std::size_t capacityBytes)
    : capacity_(capacityBytes), shards_(std::make_unique<Shard[]>(kShards)) {}

ShapingCache::~ShapingCache() = default;

ShapingCache& ShapingCache::shared() {
    static auto* cache = new ShapingCache(kSharedCapacity);  // used until the process ends
    return *cache;
}

ShapingCache::FontId ShapingCache::fontId(std::string_view fontKey) {
    // A book uses a few dozen keys; kept for the life of the process.
    static std::mutex mutex;
    static auto* ids = new std::unordered_map<std::string, FontId>;
    std::lock_guard lock(mutex);
    auto found = ids->find(std::string(fontKey));
    if (found != ids->end()) return found->second;
    const auto id = static_cast<FontId>(ids->size());
    ids->emplace(std::string(fontKey), id);
    return id;
}

std::shared_ptr<const ShapedRun> ShapingCache::find(FontId font, std::string_view run) {
    const RunKeyView key{font, run};
    Shard& shard = shards_[RunKeyHash{}(key) % kShards];
    std::lock_guard lock(shard.mutex);
    auto found = shard.entries.find(key);
    if (found == shard.entries.end()) return nullptr;
    shard.order.splice(shard.order.begin(), shard.order, found->second.position);
    return found->second.run;
}

void ShapingCache::insert(FontId font, std::string_view run,
                          std::shared_ptr<const ShapedRun> shaped) {
    std::size_t cost = costOf(run, *shaped);
    const std::size_t shardCapacity = capacity_ / kShards;
    if (cost > shardCapacity) return;
    const RunKeyView view{font, run};
    Shard& shard = shards_[RunKeyHash{}(view) % kShards];
    std::lock_guard lock(shard.mutex);
    if (shard.entries.find(view) != shard.entries.end()) return;  // another thread shaped it too
    while (shard.size + cost > shardCapacity && !shard.order.empty()) {
        auto last = shard.entries.find(shard.order.back());
        shard.size -= last->second.cost;
        shard.entries.erase(last);
        shard.order.pop_back();
    }
    RunKey key{font, std::string(run)};
    shard.order.push_front(key);
    shard.entries.emplace(std::move(key),
                          Shard::Entry{std::move(shaped), shard.order.begin(), cost});
    shard.size += cost;
}

std::size_t ShapingCache::entries() const {
    std::size_t total = 0;
    for (std::size_t i = 0; i < kShards; ++i) {
        std::lock_guard lock(shards_[i].mutex);
        total += shards_[i].entries.size();
    }
    return total;
}

void ShapingCache::clear() {
    clearings.fetch_add(1, std::memory_order_relaxed);
    for (std::size_t i = 0; i < kShards; ++i) {
        Shard& shard = shards_[i];
        std::lock_guard lock(shard.mutex);
        shard.entries.clear();
        shard.order.clear();
        shard.size = 0;
    }
}

std::size_t ShapingCache::sizeBytes() const {
    std::size_t total = 0;
    for (std::size_t i = 0; i < kShards; ++i) {
        std::lock_guard lock(shards_[i].mutex);
        total += shards_[i].size;
    }
    return total;
}

namespace {

ShapingCache::FontId idOf(const PangoAnalysis& analysis) {
    FontKeys& keys = keysOf(analysis.font);
    const int script = analysis.script, level = analysis.level, gravity = analysis.gravity;
    std::string attributes = glyphAttributes(analysis);
    for (const auto& entry : keys.entries) {
        if (entry.language == analysis.language && entry.script == script && entry.level == level &&
            entry.gravity == gravity && entry.attributes == attributes)
            return entry.id;
    }
    const ShapingCache::FontId id =
        ShapingCache::fontId(makeKey(keys.description, analysis, attributes));
    keys.entries.push_back({analysis.language, script, level, gravity, std::move(attributes), id});
    return id;
}

}  // namespace

ShapingCache::FontId ShapingCache::fontId(const PangoAnalysis& analysis) {
    if (!analysis.font) return fontId(makeKey(std::string(), analysis, glyphAttributes(analysis)));
    return idOf(analysis);
}

namespace {

// In front of the shared cache, each thread keeps the short runs it found
// last: one CJK character, or a few together where punctuation joins them
// ("說：「"). A CJK paragraph looks up every character, most of them many
// times. Slots are chosen by font and text; no lock, no string.
class RecentRuns {
  public:
    static bool holds(std::string_view run) { return run.size() <= kLongest; }

    // A run found moves a place towards the front of its set.
    const std::shared_ptr<const ShapedRun>* find(ShapingCache::FontId font, std::string_view run) {
        if (const unsigned now = clearings.load(std::memory_order_relaxed); now != clearing_) {
            clearing_ = now;
            for (Slot& slot : slots_) slot = Slot{};
            return nullptr;
        }
        const Key key = keyOf(font, run);
        Slot* set = setOf(key);
        for (std::size_t way = 0; way < kWays; ++way) {
            if (set[way].key == key && set[way].run) {
                if (way == 0) return &set[0].run;
                std::swap(set[way], set[way - 1]);
                return &set[way - 1].run;
            }
        }
        return nullptr;
    }

    // A run kept goes to the front of its set, the last of the set out. The
    // sets start few, as a thread may lay out little text, and grow as the
    // runs kept outnumber their places.
    void keep(ShapingCache::FontId font, std::string_view run,
              const std::shared_ptr<const ShapedRun>& shaped) {
        if (++kept_ > slots_.size() && setBits_ < kMostSetBits) grow();
        const Key key = keyOf(font, run);
        Slot* set = setOf(key);
        for (std::size_t way = kWays - 1; way > 0; --way) set[way] = std::move(set[way - 1]);
        set[0] = Slot{key, shaped};
    }

  private:
    static constexpr std::size_t kLongest = 12;  // bytes: four CJK characters
    static constexpr int kFirstSetBits = 8;
    static constexpr int kMostSetBits = 12;  // 16,384 runs, 512 KiB
    static constexpr std::size_t kWays = 4;
    // The run's first eight bytes; then the font's number, the run's length
    // and its other bytes.
    struct Key {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        bool operator==(const Key&) const = default;
    };
    struct Slot {
        Key key;
        std::shared_ptr<const ShapedRun> run;
    };

    static Key keyOf(ShapingCache::FontId font, std::string_view run) {
        Key key;
        std::size_t i = 0;
        for (; i < run.size() && i < 8; ++i)
            key.head = key.head << 8 | static_cast<unsigned char>(run[i]);
        for (; i < run.size(); ++i) key.tail = key.tail << 8 | static_cast<unsigned char>(run[i]);
        key.tail |= static_cast<std::uint64_t>(font) << 36 | std::uint64_t{run.size()} << 32;
        return key;
    }
    std::size_t setIndex(const Key& key) const {
        const std::uint64_t mixed = key.head ^ (key.tail * 0xC2B2AE3D27D4EB4Full);
        return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ull) >> (64 - setBits_));
    }
    Slot* setOf(const Key& key) { return &slots_[setIndex(key) * kWays]; }

    // Four times the sets, each run kept moved to its new set in the order
    // of its old one.
    void grow() {
        std::vector<Slot> old(std::size_t{kWays} << (setBits_ + 2));
        old.swap(slots_);
        setBits_ += 2;
        kept_ = 0;
        for (std::size_t way = kWays; way-- > 0;) {
            for (std::size_t s = way; s < old.size(); s += kWays) {
                if (!old[s].run) continue;
                Slot* set = setOf(old[s].key);
                for (std::size_t w = kWays - 1; w > 0; --w) set[w] = std::move(set[w - 1]);
                set[0] = std::move(old[s]);
                ++kept_;
            }
        }
    }

    unsigned clearing_ = clearings.load(std::memory_order_relaxed);
    int setBits_ = kFirstSetBits;
    std::size_t kept_ = 0;  // runs kept since the sets last grew, or moved then
    std::vector<Slot> slots_ = std::vector<Slot>(std::size_t{kWays} << kFirstSetBits);
};

// On the heap, and only in threads that lay text out: a thread-local object
// would be cleared for every thread the process starts.
RecentRuns& recentRuns() {
    thread_local std::unique_ptr<RecentRuns> recent;
    if (!recent) recent = std::make_unique<RecentRuns>();
    return *recent;
}

}  // namespace

std::shared_ptr<const ShapedRun> shapedRun(std::string_view run, std::string_view paragraph,
                                           const PangoAnalysis& analysis,
                                           ShapingCache::FontId font) {
    const bool recent = RecentRuns::holds(run);
    if (recent) {
        if (auto* found = recentRuns().find(font, run)) return *found;
    }
    ShapingCache& cache = ShapingCache::shared();
    auto shaped = cache.find(font, run);
    if (!shaped) {
        shaped = shapeRun(run, paragraph, analysis);
        cache.insert(font, run, shaped);
    }
    if (recent) recentRuns().keep(font, run, shaped);
    return shaped;
}

}  // namespace text
