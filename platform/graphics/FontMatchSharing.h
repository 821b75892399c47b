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
// and hand out copies of it.
//
// They rely only on what fontconfig documents of the two functions, but
// were written and tested against the releases below: with any other, or
// switched off (libraryHooksWanted()), they pass every call straight to
// fontconfig's own, and the log says so once, at info level. Then each font
// map sorts its own fonts, which costs time and nothing else.
// The fonts chosen from are kept once for every answer that chooses from
// them, and the answers kept are bounded in number and in size.

#include <cstddef>
#include <string>

namespace graphics {

// The fontconfig releases, in FcGetVersion()'s numbering, from the first
// and up to but not including the second.
inline constexpr int kFontMatchSharingFontconfigFrom = 21400;  // 2.14.0
inline constexpr int kFontMatchSharingFontconfigBelow = 21500;

// Whether answers are to be shared: fontconfig's release is one they were
// tested against, and the hooks are not switched off.
bool fontMatchSharingWanted();
// Why not, where they are not to be; empty where they are.
std::string fontMatchSharingNotWantedBecause();

// Whether answers are shared: this program's definitions are the ones the
// libraries call, and they are wanted.
bool sharesFontMatches();

// How many sorts and matches have been answered from kept answers.
std::size_t sharedFontMatchAnswers();

struct FontMatchAnswers {
    std::size_t answers = 0;
    std::size_t fontSets = 0;  // the different sets of fonts chosen from
    std::size_t bytes = 0;     // what they hold, roughly
};
FontMatchAnswers keptFontMatchAnswers();
// The most answers kept, and the most bytes they hold; past either the
// answers start over.
std::size_t mostFontMatchAnswers();
std::size_t mostFontMatchBytes();

// Lets go of every kept answer; a question asked meanwhile is answered by
// fontconfig.
void clearFontMatchAnswers();

}  // namespace graphics
