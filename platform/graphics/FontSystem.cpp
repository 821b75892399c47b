/*
 * Builds the single fontconfig configuration and the Pango contexts that all text layout uses, and
 * lends those contexts out one thread at a time. A lease takes an idle set of contexts from a
 * process-wide pool, or makes a new font map and context when the pool is empty. Nested leases on
 * one thread share that set through thread-local state, and the outermost lease puts it back. The
 * configuration is built once behind a shared once_flag, either on first use or by a background
 * thread started by prepareInBackground.
 */
#include "platform/graphics/FontSystem.h"

#include <pango/pangofc-fontmap.h>

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/FontsetCaching.h"
#include "platform/graphics/LibraryHooks.h"

namespace graphics {
namespace {

constexpr const char* kConfigurationName = "fonts.conf";

FcConfig* buildConfig(const std::string& path) {
    // Returns null only when the system configuration itself cannot be loaded; a missing or broken
    // fonts.conf is logged and the system fonts are still used.
    FcConfig* config = FcInitLoadConfig();
    if (!config) {
        foundation::logError("fontconfig: cannot load the system configuration");
        return nullptr;
    }
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue)) {
        foundation::logWarning("fontconfig: cannot load %s; font aliases are missing",
                               path.c_str());
    }
    // Scans the font directories now, while the configuration is being built once, so that no
    // later lease pays for the scan.
    FcConfigBuildFonts(config);
    logLibraryHooks();
    // Whatever asks fontconfig directly sees the same aliases as Pango.
    FcConfigSetCurrent(config);
    return config;
}

PangoContext* makeContext(PangoFontMap* map, const char* language) {
    PangoContext* context = pango_font_map_create_context(map);
    // 72 dpi makes one point one unit of user space; this and the unhinted, unrounded settings
    // below keep the widths measured on every thread identical.
    pango_cairo_context_set_resolution(context, 72.0);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    // Both the context and the options are now ours to manage; the options object is no longer
    // needed.
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string(language));
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
    return context;
}

// Chinese books: fallback picks the Simplified Chinese forms.
constexpr const char* kDefaultLanguage = "zh-cn";

std::atomic<std::size_t> mapsMade{0};

FontSystem::LeasedContexts* makeContexts() {
    // May be null when the system configuration failed; the map then keeps the configuration Pango
    // gives it by default.
    FcConfig* config = FontSystem::fontConfig();
    PangoFontMap* map = newFontsetCachingFontMap();
    // Only a statistic for fontMapsMade, so relaxed ordering is enough.
    mapsMade.fetch_add(1, std::memory_order_relaxed);
    if (PANGO_IS_FC_FONT_MAP(map) && config) {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    }
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72.0);
    // Each set of contexts owns one font map; every language context made for it later shares that
    // map.
    auto* contexts = new FontSystem::LeasedContexts;
    contexts->base = makeContext(map, kDefaultLanguage);
    g_object_unref(map);  // the contexts keep it
    return contexts;
}

// Contexts not leased at the moment; they live as long as the process, or
// until dropped.
struct Pool {
    std::mutex mutex;
    std::vector<FontSystem::LeasedContexts*> idle;
};

Pool& pool() {
    // Allocated and never destroyed, so a lease that ends while the process exits still finds its
    // mutex and vector.
    static Pool* instance = new Pool;
    return *instance;
}

thread_local FontSystem::LeasedContexts* leasedContext = nullptr;
// Counts nested leases on this thread; only the step from 0 to 1 takes from the pool, and only the
// step back to 0 returns.
thread_local int leaseDepth = 0;

}  // namespace

FontSystem::ContextLease::ContextLease() {
    if (leaseDepth++ == 0) {
        Pool& p = pool();
        std::unique_lock lock(p.mutex);
        if (p.idle.empty()) {
            // A new font map is slow to make, so the lock is released first; other threads can
            // lease or return contexts meanwhile.
            lock.unlock();
            leasedContext = makeContexts();
        } else {
            leasedContext = p.idle.back();
            p.idle.pop_back();
        }
    }
    contexts_ = leasedContext;
    context_ = contexts_->base;
}

PangoContext* FontSystem::ContextLease::context(const std::string& language) const {
    // The base context already has the default language, so "zh-cn" and the empty string both
    // resolve to it without a map entry.
    if (language.empty() || language == kDefaultLanguage) return context_;
    auto found = contexts_->byLanguage.find(language);
    if (found != contexts_->byLanguage.end()) return found->second;
    // The same font map, so the fonts and their metrics are shared and warm.
    PangoContext* context = makeContext(pango_context_get_font_map(context_), language.c_str());
    // The context is cached in the leased set and lives as long as that set; it is released only
    // by dropIdleContexts.
    contexts_->byLanguage.emplace(language, context);
    return context;
}

FontSystem::ContextLease::~ContextLease() {
    if (--leaseDepth == 0) {
        Pool& p = pool();
        std::lock_guard lock(p.mutex);
        // Only the outermost lease returns the set. The next lease, from any thread, gets it with
        // its fonts already loaded.
        p.idle.push_back(leasedContext);
        leasedContext = nullptr;
    }
}

std::size_t FontSystem::idleContexts() {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.idle.size();
}

std::size_t FontSystem::fontMapsMade() {
    return mapsMade.load(std::memory_order_relaxed);
}

void FontSystem::dropIdleContexts() {
    std::vector<LeasedContexts*> dropped;
    {
        Pool& p = pool();
        std::lock_guard lock(p.mutex);
        // The pool is emptied under the lock and the objects are released after it, so Pango
        // teardown never blocks a lease. Leased sets are not in the pool and are left untouched.
        dropped.swap(p.idle);
    }
    for (LeasedContexts* contexts : dropped) {
        for (auto& [language, context] : contexts->byLanguage) g_object_unref(context);
        // The font map goes when its last context is released; the language contexts are unreffed
        // first.
        g_object_unref(contexts->base);
        delete contexts;
    }
}

std::string FontSystem::configurationFilePath() {
    std::string bundled = foundation::Sandbox::bundleResources() + "/" + kConfigurationName;
    if (foundation::files::fileExists(bundled)) return bundled;
    return std::string(ZT_SOURCE_RESOURCES_DIR) + "/" + kConfigurationName;
}

namespace {

// Kept for the life of the process, and nothing here is destroyed at its
// end, which a thread preparing fonts may outlast.
std::once_flag configBuilt;
FcConfig* config = nullptr;

FcConfig* configBuiltWith(const std::string& path) {
    // Shares its once_flag with fontConfig, so whichever call arrives first builds the
    // configuration and the other waits for it to finish.
    std::call_once(configBuilt, [&path] { config = buildConfig(path); });
    return config;
}

}  // namespace

FcConfig* FontSystem::fontConfig() {
    std::call_once(configBuilt, [] { config = buildConfig(configurationFilePath()); });
    return config;
}

void FontSystem::prepareInBackground() {
    static std::once_flag started;
    std::call_once(started, [] {
        try {
            // Left to finish on its own: it reads nothing the process's end
            // destroys (the configuration's path is read here), and a lease
            // asked for meanwhile waits for the configuration or makes a
            // context of its own.
            std::thread([path = configurationFilePath()] {
                configBuiltWith(path);
                // Making and returning a lease leaves one warm set of contexts in the pool.
                ContextLease lease;
            }).detach();
        } catch (const std::system_error& error) {
            foundation::logWarning("fonts are prepared when first used (%s)", error.what());
        }
    });
}

FontDescriptionPtr FontSystem::description(const Font& font) {
    return description(font.family.c_str(), font.size, font.bold, font.italic);
}

FontDescriptionPtr FontSystem::description(const char* family, double size, bool bold,
                                           bool italic) {
    PangoFontDescription* d = pango_font_description_new();
    // Both a null and an empty family fall back to the system family.
    pango_font_description_set_family(d, family && *family ? family : Font::systemFamily());
    // Absolute size in Pango units: a size of 12 becomes 12 × PANGO_SCALE (1024) = 12288,
    // independent of the context's resolution.
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    pango_font_description_set_weight(d, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return FontDescriptionPtr(d);
}

}  // namespace graphics
