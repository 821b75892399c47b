/*
 * Writes formatted diagnostic lines to standard error, or to a sink installed with setLogSink. log
 * and the per-level functions all go through vlog, which checks the atomic level before doing any
 * formatting work. emit then builds the timestamped line under one mutex, the same one that
 * setLogSink takes. The level starts from the environment the first time any function reads it.
 */
#include "platform/foundation/Log.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace foundation {
namespace {

// The match is exact and case-sensitive, so "DEBUG", "info" or any unknown text all give Info.
LogLevel initialLevel() {
    const char* env = std::getenv("ZT_LOG_LEVEL");
    if (!env) return LogLevel::Info;
    std::string v = env;
    if (v == "debug") return LogLevel::Debug;
    if (v == "warning") return LogLevel::Warning;
    if (v == "error") return LogLevel::Error;
    return LogLevel::Info;
}

std::atomic<int>& levelStore() {
    // A function-local static is initialised once, thread-safely, on first use; being atomic, it
    // lets setLogLevel and isLogged work without a lock.
    static std::atomic<int> level{static_cast<int>(initialLevel())};
    return level;
}

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& sinkStore() {
    static LogSink sink;
    return sink;
}

char levelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return 'D';
        case LogLevel::Info:
            return 'I';
        case LogLevel::Warning:
            return 'W';
        case LogLevel::Error:
            return 'E';
    }
    return '?';
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures the length, on a copy, because vsnprintf consumes a va_list;
    // the buffer gets one extra byte for the terminator, which resize then drops. On a format
    // error the raw format text is returned.
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return fmt;
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

void emit(LogLevel level, const std::string& message) {
    // The mutex covers the sink call and the write to standard error, so lines from different
    // threads never interleave and setLogSink cannot swap the sink in the middle of a call; a sink
    // must not log through these functions, since the mutex is not recursive.
    std::lock_guard lock(sinkMutex());
    if (sinkStore()) {
        sinkStore()(level, message);
        return;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    std::string line;
    line.reserve(message.size() + 48);
    char prefix[64];
    // Example: Warning at 14:03:07 plus 42 ms, on thread 1234, gives "[zt W 14:03:07.042 t1234] ".
    std::snprintf(prefix, sizeof prefix, "[zt %c %s.%03ld t%ld] ", levelLetter(level), stamp,
                  ts.tv_nsec / 1000000, static_cast<long>(::syscall(SYS_gettid)));
    line += prefix;
    line += message;
    // A newline is added only when missing, so a message that already ends in one is not doubled.
    if (line.empty() || line.back() != '\n') line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void vlog(LogLevel level, const char* fmt, va_list args) {
    if (!isLogged(level)) return;
    emit(level, format(fmt, args));
}

}  // namespace

void log(LogLevel level, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vlog(level, fmt, args);
    va_end(args);
}

// Each per-level function repeats log's body because a variadic function cannot pass its ... on to
// another variadic function, only a va_list.
#define ZT_LOG_AT(name, level)        \
    void name(const char* fmt, ...) { \
        va_list args;                 \
        va_start(args, fmt);          \
        vlog(level, fmt, args);       \
        va_end(args);                 \
    }
ZT_LOG_AT(logDebug, LogLevel::Debug)
ZT_LOG_AT(logInfo, LogLevel::Info)
ZT_LOG_AT(logWarning, LogLevel::Warning)
ZT_LOG_AT(logError, LogLevel::Error)
#undef ZT_LOG_AT

void setLogLevel(LogLevel level) {
    levelStore().store(static_cast<int>(level));
}
LogLevel logLevel() {
    return static_cast<LogLevel>(levelStore().load());
}
bool isLogged(LogLevel level) {
    // The enum order makes this a threshold: at Warning (2), Warning and Error pass while Debug
    // and Info are dropped.
    return static_cast<int>(level) >= levelStore().load();
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    sinkStore() = std::move(sink);
}

}  // namespace foundation
