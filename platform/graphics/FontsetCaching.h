#pragma once
// A font map that answers Pango's fontset look-ups from a small table of its
// own before asking Pango's.
//
// Pango's itemizer asks the font map for the fontset of the run's font and
// language at every change of font or of the language a script implies
// (each Latin word in Japanese text, say), and Pango's own look-up of an
// existing fontset costs thousands of instructions (a key built from the
// context, a hash table whose family names compare without case). The
// table here keeps the fontsets Pango handed out, so the fonts chosen are
// Pango's.
//
// Its fontsets and fonts are handed out with their faces kept open
// (FontFaceKeeping.h).
//
// A font map serves one thread at a time (the font system leases it), so
// its table needs no lock.

#include <pango/pango.h>

namespace graphics {

// A new font map of cairo's FreeType kind whose fontset look-ups are cached
// and whose fonts' faces are kept; a plain one where Pango's type cannot be
// subclassed, which the log says.
PangoFontMap* newFontsetCachingFontMap();

// Whether newFontsetCachingFontMap caches.
bool cachesFontsets();

// How many fontsets the font map's table holds (0 for another font map).
unsigned cachedFontsetCount(PangoFontMap* map);

}  // namespace graphics
