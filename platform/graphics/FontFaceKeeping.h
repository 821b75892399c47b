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

namespace graphics {

// Whether faces are being kept: true when this program's own definition of
// cairo's pattern-face constructor is the one the libraries call.
bool keepsFontFacesOpen();

}  // namespace graphics
