#pragma once
// Runs the two jobs Pango gives each new fontset on the thread that asks for
// the fontset, instead of on two threads started for them.
//
// For every new fontset pattern of a font map (a family, size, weight, slant
// and language) Pango starts one thread that matches the pattern against the
// system's fonts and one that sorts them, and waits for the match at once. A
// book's styles make tens of patterns in each font map, and with the
// answers shared among font maps (FontMatchSharing) each job takes
// microseconds, while a thread costs about a hundred: its start, its signal
// masks, its stack and heap pages made again and given back at its end. The
// program's own definition of g_thread_new comes before GLib's: for those
// two jobs it runs the job where it is and hands back the calling thread;
// every other thread is started by GLib as before.

#include <cstddef>

namespace graphics {

// Whether fontset jobs run in place: true when this program's definition
// of g_thread_new is the one the libraries call.
bool runsFontsetJobsInPlace();

// How many fontset jobs have run in place.
std::size_t fontsetJobsRunInPlace();

}  // namespace graphics
