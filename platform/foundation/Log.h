#pragma once
// Diagnostics to standard error.
//
//   foundation::log(foundation::LogLevel::Warning, "cannot read %s", path.c_str());
//   foundation::logError("download failed: %s", message.c_str());
//
// Every line carries the level, the time and the thread. Messages below the
// process-wide level (setLogLevel, default Info; the environment variable
// ZT_LOG_LEVEL=debug|info|warning|error overrides it at start) are dropped.
// Never log passwords, tokens, secrets, keys or request form fields.
// Tests can capture lines with setLogSink. Safe from any thread.

#include <functional>
#include <string_view>

namespace foundation {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

#if defined(__GNUC__)
#define ZT_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define ZT_PRINTF_FORMAT(fmt, first)
#endif

void log(LogLevel level, const char* format, ...) ZT_PRINTF_FORMAT(2, 3);
void logDebug(const char* format, ...) ZT_PRINTF_FORMAT(1, 2);
void logInfo(const char* format, ...) ZT_PRINTF_FORMAT(1, 2);
void logWarning(const char* format, ...) ZT_PRINTF_FORMAT(1, 2);
void logError(const char* format, ...) ZT_PRINTF_FORMAT(1, 2);

void setLogLevel(LogLevel level);
LogLevel logLevel();
bool isLogged(LogLevel level);

// Receives each message (without the line prefix) instead of standard error;
// an empty function restores standard error. For tests.
using LogSink = std::function<void(LogLevel, std::string_view message)>;
void setLogSink(LogSink sink);

}  // namespace foundation
