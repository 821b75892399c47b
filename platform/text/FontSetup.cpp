/*
 * Configures fontconfig once for the process and hands out Pango contexts from a shared pool.
 * ensureConfigured loads the system configuration, adds the resource fonts.conf and makes the
 * result current. makeContext builds a context on a fresh font map tied to that configuration. On
 * a thread's outermost lease, ContextLease takes an idle context or makes a new one; nested leases
 * reuse it through thread-local state, and the outermost one returns it to the idle list when it
 * ends.
 */
#include "platform/text/FontSetup.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <mutex>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

namespace text::fonts {

namespace {

constexpr const char* kConfigurationName = "fonts.conf";

PangoContext* makeContext() {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;
    {
        // Runs before the font map is made, so the configuration handed to it already carries the
        // aliases.
        ensureConfigured();
        map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        // Only a fontconfig-backed map can be given the configuration; any other map keeps its
        // own.
        if (PANGO_IS_FC_FONT_MAP(map)) {
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), FcConfigGetCurrent());
        }
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72.0);
        context = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
        // Chinese books: fallback picks the Simplified Chinese forms.
        pango_context_set_language(context, pango_language_from_string("zh-cn"));
        pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
    }
    g_object_unref(map);  // the context keeps it
    return context;
}

// Contexts not leased at the moment; they live as long as the process.
struct Pool {
    std::mutex mutex;
    std::vector<PangoContext*> idle;
};

Pool& pool() {
    // Allocated and never deleted, so the pool is never destroyed, even at process exit.
    static Pool* instance = new Pool;
    return *instance;
}

// Per thread: the context taken by the outermost lease, and how many leases are open on this
// thread.
thread_local PangoContext* leasedContext = nullptr;
thread_local int leaseDepth = 0;

}  // namespace

std::string configurationFilePath() {
    std::string bundled = foundation::Sandbox::bundleResources() + "/" + kConfigurationName;
    if (foundation::files::fileExists(bundled)) return bundled;
    return std::string(ZT_SOURCE_RESOURCES_DIR) + "/" + kConfigurationName;
}

void ensureConfigured() {
    static std::once_flag once;
    std::call_once(once, [] {
        FcConfig* config = FcInitLoadConfig();
        std::string path = configurationFilePath();
        // On failure nothing is made current. call_once still counts the call as done, so
        // configuration is never tried again.
        if (!config) {
            foundation::logError("fontconfig: cannot load the system configuration");
            return;
        }
        // A failed parse only logs a warning; the system configuration is still built and made
        // current.
        if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue)) {
            foundation::logWarning("fontconfig: cannot load %s; font aliases are missing",
                                   path.c_str());
        }
        FcConfigBuildFonts(config);
        FcConfigSetCurrent(config);
    });
}

ContextLease::ContextLease() {
    // Only the outermost lease of a thread touches the pool; inner leases just read leasedContext
    // below.
    if (leaseDepth++ == 0) {
        Pool& p = pool();
        std::unique_lock lock(p.mutex);
        if (p.idle.empty()) {
            // Unlocked before makeContext, which is slow, so other threads can take or return
            // contexts meanwhile.
            lock.unlock();
            leasedContext = makeContext();
        } else {
            leasedContext = p.idle.back();
            p.idle.pop_back();
        }
    }
    context_ = leasedContext;
}

ContextLease::~ContextLease() {
    // The context returns to the idle list only when the outermost lease ends. The list grows to
    // the largest number of leases open at once across threads, and no context is freed here.
    if (--leaseDepth == 0) {
        Pool& p = pool();
        std::lock_guard lock(p.mutex);
        p.idle.push_back(leasedContext);
        leasedContext = nullptr;
    }
}

}  // namespace text::fonts
