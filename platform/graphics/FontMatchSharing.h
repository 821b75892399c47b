#pragma once
// Shares fontconfig's sorting and matching of font patterns among all the
// font maps of the process.
//
// For each fontset Pango makes (a family, size, weight, slant and language,
// after the configuration's substitutions) it sorts the system's fonts by
// how well they fit and matches the best one: some two million
// instructions a pattern, and a book's styles need tens of patterns. Every
// thread that lays out text leases a font map of its own, and Pango keeps
// these answers per font map, so each thread of a page count sorted the
// same patterns again. The program's own definitions of FcFontSetSort and
// FcFontSetMatch come before fontconfig's: they keep each answer, for the
// same configuration, fonts and pattern (every value and binding of it),
// and hand out copies of it. A sort compares only what both the pattern
// and a font have, so the sizes of a style, which outline fonts do not
// have, are sorted once.

#include <cstddef>

namespace graphics {

// Whether answers are shared: true when this program's definitions are the
// ones the libraries call.
bool sharesFontMatches();

// How many sorts and matches have been answered from kept answers.
std::size_t sharedFontMatchAnswers();

}  // namespace graphics
