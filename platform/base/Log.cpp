/*
 * Formats printf-style messages and hands each line to the active capture, to stderr, or to both.
 * The public log functions differ only in level and all pass through emit(), which drops lines
 * nobody would see, and then deliverLogLine(). Captures form a linked stack headed by g_capture
 * and guarded by logMutex(), while the verbosity switches are atomics.
 */
#include "platform/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

// Declared outside the unnamed namespace because emit() needs it before its definition and
// LogCapture names it as a friend.
void deliverLogLine(LogLevel level, const std::string& text);

namespace {

std::mutex& logMutex() {
    // Never destroyed, so code running at exit can still log.
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

// The innermost live capture, or null; read and changed only under logMutex().
LogCapture* g_capture = nullptr;
std::atomic<bool> g_quiet{false};
std::atomic<bool> g_debug{false};

bool envFlag(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::strcmp(value, "0") != 0;
}

bool printed(LogLevel level) {
    const bool quiet = g_quiet;
    const bool debug = g_debug;
    switch (level) {
        case LogLevel::Debug:
            return debug && !quiet;
        case LogLevel::Info:
            return !quiet;
        // Warnings and errors print whatever the switches say.
        default:
            return true;
    }
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    // The measuring pass consumes its argument list, so it works on a copy and leaves args for the
    // real pass.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // Covers both an empty result and a formatting error; the empty line is still delivered.
    if (needed <= 0) return std::string();
    // One extra byte for the terminator, trimmed afterwards: "%d" with 42 needs 2, gets 3 and ends
    // at 2.
    std::string text(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, args);
    text.resize(static_cast<std::size_t>(needed));
    return text;
}

void emit(LogLevel level, const char* fmt, va_list args) {
    if (!fmt) return;
    {
        // Formatting costs: skip it when nobody will see the line.
        std::lock_guard<std::mutex> lock(logMutex());
        // The lock must be released before deliverLogLine(), which takes the same non-recursive
        // mutex and checks the state again.
        if (!g_capture && !printed(level)) return;
    }
    deliverLogLine(level, format(fmt, args));
}

}  // namespace

void deliverLogLine(LogLevel level, const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (g_capture) {
        // Only the innermost capture records the line; outer ones do not see it.
        g_capture->m_lines.push_back({level, text});
        if (g_capture->m_silence) return;
    }
    if (printed(level)) std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
}

void setLogVerbosity(bool quiet, bool debug) {
    g_quiet = quiet;
    g_debug = debug;
}

bool debugLinesShown() { return printed(LogLevel::Debug); }

void readLogSwitches(const std::string& environmentPrefix) {
    // Both switches are overwritten, so an unset variable turns its switch off.
    setLogVerbosity(envFlag((environmentPrefix + "_LOG_QUIET").c_str()),
                    envFlag((environmentPrefix + "_LOG_DEBUG").c_str()));
}

void logAt(LogLevel level, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(level, fmt, args);
    va_end(args);
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(LogLevel::Info, fmt, args);
    va_end(args);
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(LogLevel::Error, fmt, args);
    va_end(args);
}

void logWarning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(LogLevel::Warning, fmt, args);
    va_end(args);
}

void logDebug(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(LogLevel::Debug, fmt, args);
    va_end(args);
}

LogCapture::LogCapture(bool silence) : m_silence(silence) {
    std::lock_guard<std::mutex> lock(logMutex());
    m_previous = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(logMutex());
    // Captures nest like scopes; one destroyed out of order unlinks itself all the same.
    if (g_capture == this) {
        g_capture = m_previous;
        return;
    }
    // With B opened inside A, destroying A first finds B pointing at it and links B to A's
    // predecessor.
    for (LogCapture* c = g_capture; c; c = c->m_previous) {
        if (c->m_previous == this) {
            c->m_previous = m_previous;
            break;
        }
    }
}

int LogCapture::count(const std::string& fragment, LogLevel atLeast) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds one.
    for (const Line& line : m_lines)
        if (static_cast<int>(line.level) >= static_cast<int>(atLeast) &&
            line.text.find(fragment) != std::string::npos)
            ++n;
    return n;
}

}  // namespace platform
