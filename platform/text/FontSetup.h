#pragma once
// Fonts for layout and drawing. The process's fontconfig configuration gets
// the aliases of resources/fonts.conf once. Pango font maps must not be used
// by two threads at once, and they are costly to warm up (fonts, glyph
// metrics), so the engine keeps a pool of contexts, each with its own font
// map: a thread leases one for the length of a layout or a drawing, and the
// next thread gets it warm. Every context has the same fixed settings (72
// units per inch, so 1 pt = 1 unit; no hinting of metrics; unrounded glyph
// positions), so the same text breaks into the same lines on every thread.

#include <pango/pango.h>

#include <string>

namespace text::fonts {

// Idempotent and safe from any thread.
void ensureConfigured();
// The fonts.conf in use: the bundle's, else the source tree's.
std::string configurationFilePath();
// Exclusive use of a context by the calling thread while the lease lives.
// Leases nest on one thread and then share its context. Every Pango object
// made with the context must be gone before the outermost lease ends.
class ContextLease {
  public:
    ContextLease();
    ~ContextLease();
    ContextLease(const ContextLease&) = delete;
    ContextLease& operator=(const ContextLease&) = delete;

    PangoContext* context() const { return context_; }

  private:
    PangoContext* context_;
};

}  // namespace text::fonts
