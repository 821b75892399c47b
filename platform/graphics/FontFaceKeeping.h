#pragma once
// Keeps open, for the life of the process, the FreeType face of every font
// file the text engine draws or measures with.
//
// Cairo keeps at most ten font files open and closes an idle one when it opens
// another. It decides a face is idle without holding that face's own lock, so
// while one thread closes a face another may be just starting to load glyphs
// from it: with the reader's chapter loader, the page-count threads and the
// main thread laying out text in more than ten faces at once, a thread could
// read a closed face and crash. A face that stays locked is never idle, so
// cairo never closes it. The faces a book uses are few, so keeping them costs
// little and saves opening them again and again.
//
// Every font reaches the program from a font map of the font system, which
// hands it out, through its fontsets or alone, only once its face is kept.
// Faces are kept one at a time, so that cairo opens a new file, and so
// looks for an idle one to close, only while no face is idle. This uses
// only what cairo and Pango document, so it holds with every release.

#include <cairo.h>
#include <pango/pango.h>

#include <cstddef>
#include <string_view>

namespace graphics {

// Keeps the face of the font's file open; nothing where it is kept already
// or the font has no FreeType face. The caller is the only thread using the
// font (fonts belong to a font map, which one thread leases at a time).
void keepFontFace(PangoFont* font);

// The same for a face cairo made for a font file (the face at `index` in
// `file`), for text drawn with cairo alone.
void keepFontFace(cairo_font_face_t* face, std::string_view file, int index);

// A fontset holding the same fonts as `fontset`, in the same order, which
// keeps each font's face before handing the font out. Takes the reference
// to `fontset`.
PangoFontset* fontsetKeepingFaces(PangoFontset* fontset);

// How many font files are kept open.
std::size_t keptFontFaces();

}  // namespace graphics
