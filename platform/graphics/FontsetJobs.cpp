#include "platform/graphics/FontsetJobs.h"

#include <dlfcn.h>
#include <glib.h>

#include <atomic>
#include <cstring>

namespace graphics {
namespace {

using NewThread = GThread* (*)(const gchar*, GThreadFunc, gpointer);

NewThread glibNewThread() {
    static const auto real = reinterpret_cast<NewThread>(dlsym(RTLD_NEXT, "g_thread_new"));
    return real;
}

std::atomic<std::size_t> jobsInPlace{0};

// The names Pango gives the threads of a new fontset's match and sort.
bool isFontsetJob(const gchar* name) {
    return name && (std::strcmp(name, "[pango] FcFontSetMatch") == 0 ||
                    std::strcmp(name, "[pango] FcFontSetSort") == 0);
}

}  // namespace

bool runsFontsetJobsInPlace() {
    return glibNewThread() != nullptr &&
           dlsym(RTLD_DEFAULT, "g_thread_new") == reinterpret_cast<void*>(&g_thread_new);
}

std::size_t fontsetJobsRunInPlace() {
    return jobsInPlace.load(std::memory_order_relaxed);
}

}  // namespace graphics

// Pango starts the threads of a new fontset's match and sort here. This
// definition, in the program itself, comes before GLib's. A job publishes
// its answer under the fontset's own lock and lets go of what it was given,
// so running it here gives the caller the answer before it waits for it.
// The caller only lets go of the thread it is handed, which here is a
// reference to its own.
extern "C" __attribute__((visibility("default"))) GThread* g_thread_new(const gchar* name,
                                                                        GThreadFunc func,
                                                                        gpointer data) {
    if (graphics::isFontsetJob(name)) {
        func(data);
        graphics::jobsInPlace.fetch_add(1, std::memory_order_relaxed);
        return g_thread_ref(g_thread_self());
    }
    const auto start = graphics::glibNewThread();
    if (!start) g_error("GLib's g_thread_new is missing");
    return start(name, func, data);
}
