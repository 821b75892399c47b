#pragma once
// Keeps open, for the life of the process, the FreeType face of every font
// file the text engine draws or measures with.
//
// Cairo keeps at most ten font files open and closes an idle one when it opens
// another. It decides a face is idle without holding that face's own lock, so
// while one thread closes a face another may be just starting to load glyphs
// from it: with the reader's chapter loader, the page-count threads and the
// main thread laying out text in more than ten faces at once, a thread could
// read a closed face and crash. A face that is locked from the moment it is
// made is never idle, so cairo never closes it. The faces a book uses are few,
// so keeping them costs little and saves opening them again and again.
//
// The fault and the number of faces cairo keeps open are those of the cairo
// releases below, which this was tested against: with any other, faces are
// made by cairo's own constructor alone, and the log says so once.

#include <cstddef>

namespace graphics {

// The cairo releases, in cairo_version()'s numbering, from the first and up
// to but not including the second.
inline constexpr int kFontFaceKeepingCairoFrom = 11600;  // 1.16.0
inline constexpr int kFontFaceKeepingCairoBelow = 11700;

// Whether faces are being kept: this program's own definition of cairo's
// pattern-face constructor is the one the libraries call, and cairo's
// release is one it was tested against.
bool keepsFontFacesOpen();

// How many font files are kept open.
std::size_t keptFontFaces();

}  // namespace graphics
