#pragma once
// Logging. Levels: Debug (developer detail, off unless switched on), Info (what the program
// is doing: scenes, loads, host calls), Warning (something odd but handled), Error (bad data
// or a failed call; the caller carries on with a safe result). Lines go to stderr as
// "[level] text": by default Info and above; the host chooses otherwise.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

// What reaches stderr: `quiet` keeps only warnings and errors, `debug` adds debug lines
// (quiet wins). Captures (LogCapture) record every line whatever is printed.
void setLogVerbosity(bool quiet, bool debug);
// The same switches from the environment: <prefix>_LOG_QUIET and <prefix>_LOG_DEBUG, each on
// when set, non-empty and not "0".
void readLogSwitches(const std::string& environmentPrefix);
// Whether debug lines reach stderr: for figures worth gathering only when someone reads them.
bool debugLinesShown();

void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The plain log line, for callers that name no level: Info.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While alive, every line is recorded here (and, with `silence`, not printed).
// Tests use it to assert that an expected error was reported exactly once.
class LogCapture final {
public:
    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return m_lines; }
    // Number of lines (of at least `level`) containing `fragment`.
    int count(const std::string& fragment, LogLevel atLeast = LogLevel::Debug) const;
    bool contains(const std::string& fragment) const { return count(fragment) > 0; }
    void clear() { m_lines.clear(); }

private:
    friend void deliverLogLine(LogLevel, const std::string&);
    std::vector<Line> m_lines;
    bool m_silence;
    LogCapture* m_previous;
};

}  // namespace platform
