#pragma once
// The one place that sets up fonts for measuring and drawing text, shared by
// the graphics text functions and the styled-text engine, so that both
// measure alike.
//
// Layout must come out the same on every thread (pages counted in the
// background must match the pages shown), so every context has the same fixed
// settings: 72 dpi (1 point is 1 unit of user space), metrics not hinted,
// glyph positions not rounded, language zh-cn unless a lease is asked
// for another. They all use one fontconfig
// configuration: the system's plus the aliases of fonts.conf.
//
// A Pango font map must not be used by two threads at once, and a new one
// costs tens of milliseconds to warm up (fonts, glyph metrics), so contexts,
// each with its own font map, are kept in a pool: a thread leases one for the
// length of a layout or a drawing, and the next thread gets it warm.

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <map>
#include <memory>
#include <string>

#include "platform/graphics/Font.h"

namespace graphics {

struct PangoFontDescriptionDeleter {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoFontDescriptionDeleter>;

struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;

class FontSystem {
  public:
    // The contexts a lease hands out: one per language, all on one font map.
    struct LeasedContexts {
        PangoContext* base = nullptr;
        std::map<std::string, PangoContext*> byLanguage;
    };

    // Exclusive use of a context by the calling thread while the lease lives.
    // Leases nest on one thread and then share its context. Every Pango object
    // made with the context must be gone before the outermost lease ends, and
    // none may be handed to another thread.
    class ContextLease {
      public:
        ContextLease();
        ~ContextLease();
        ContextLease(const ContextLease&) = delete;
        ContextLease& operator=(const ContextLease&) = delete;

        PangoContext* context() const { return context_; }
        // A context like context() whose default language is `language` (a
        // lower-case tag; empty for the default). Pango measures a line with
        // no text of its own, and a font's metrics, in the context's
        // language, which loads the faces that language's sample text needs.
        PangoContext* context(const std::string& language) const;
        LayoutPtr newLayout() const { return LayoutPtr(pango_layout_new(context_)); }

      private:
        LeasedContexts* contexts_;
        PangoContext* context_;
    };

    // The fonts.conf in use: the bundle's, else the source tree's.
    static std::string configurationFilePath();
    // The process-wide fontconfig configuration, also made fontconfig's
    // current one; built on first use, safe from any thread.
    static FcConfig* fontConfig();
    // Builds the configuration and a context on a thread of its own, for
    // the first lease to find made while the caller goes on with other
    // work; does nothing after the first call.
    static void prepareInBackground();
    // The contexts no thread holds now, and letting go of them with their
    // font maps and all that Pango and the engine keep with those: fonts,
    // fontsets, metrics. The next lease makes a new one.
    static std::size_t idleContexts();
    static void dropIdleContexts();
    // How many font maps the process has made. Each new one sets up again
    // every font and every fontset pattern it is asked for (Pango starts two
    // threads for each pattern and fontconfig sorts it), which a count on
    // several threads pays once per thread that finds no idle one.
    static std::size_t fontMapsMade();
    // An empty family stands for the system family.
    static FontDescriptionPtr description(const Font& font);
    static FontDescriptionPtr description(const char* family, double size, bool bold, bool italic);
};

}  // namespace graphics
