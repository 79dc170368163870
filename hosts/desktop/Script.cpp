#include "hosts/desktop/Script.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hosts/desktop/CommandLine.h"
#include "platform/app/EventDispatcher.h"

namespace desktop {

namespace {

// Splits at any run of spaces or tabs, so columns may be aligned freely; a carriage return at the
// end of a line is dropped as well.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    std::string field;
    while (stream >> field) fields.push_back(field);
    return fields;
}

// Reads fields [first, first + count) as coordinates into `out`; names the bad one in `error`.
bool readNumbers(const std::vector<std::string>& fields, std::size_t first, std::size_t count,
                 std::vector<double>& out, std::string& error) {
    // The fields are indexed without a bounds check, so callers must have checked the number of
    // fields first.
    for (std::size_t i = first; i < first + count; ++i) {
        double value = 0;
        if (!parseDecimal(fields[i], value)) {
            error = "'" + fields[i] + "' is not a number";
            return false;
        }
        // The limit itself is allowed, on both sides of the origin: -100000 passes and 100001 does
        // not.
        if (std::fabs(value) > kMaxScriptPoint) {
            error = "the point coordinate " + fields[i] + " is too far out (at most " +
                    std::to_string(static_cast<int>(kMaxScriptPoint)) + ")";
            return false;
        }
        out.push_back(value);
    }
    return true;
}

std::string secondsText(double seconds) { return std::to_string(static_cast<int>(seconds)) + " s"; }

// One line's event; false with `error` set when the line is wrong.
bool parseLine(const std::vector<std::string>& fields, ScriptEvent& event, std::string& error) {
    if (fields.size() < 2) {
        error = "a line needs a time and a verb (tap, drag, key, screenshot)";
        return false;
    }
    if (!parseDecimal(fields[0], event.time)) {
        error = "'" + fields[0] + "' is not a time in seconds";
        return false;
    }
    if (event.time < 0) {
        error = "the time " + fields[0] + " is before the start";
        return false;
    }
    if (event.time > kMaxScriptSeconds) {
        error = "the time " + fields[0] + " is later than a script may run (" +
                secondsText(kMaxScriptSeconds) + ")";
        return false;
    }
    const std::string& verb = fields[1];
    const std::size_t values = fields.size() - 2;
    std::vector<double> numbers;
    if (verb == "tap") {
        if (values != 2) {
            error = "tap takes x and y, as in '1.5 tap 320 480'";
            return false;
        }
        if (!readNumbers(fields, 2, 2, numbers, error)) return false;
        event.kind = ScriptEvent::Kind::Tap;
        event.from = platform::Vec2(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]));
        return true;
    }
    if (verb == "drag") {
        if (values != 5) {
            error = "drag takes x1 y1 x2 y2 and seconds, as in '2.0 drag 320 480 320 200 0.5'";
            return false;
        }
        if (!readNumbers(fields, 2, 4, numbers, error)) return false;
        double seconds = 0;
        if (!parseDecimal(fields[6], seconds)) {
            error = "'" + fields[6] + "' is not a number";
            return false;
        }
        numbers.push_back(seconds);
        if (numbers[4] < 0) {
            error = "a drag cannot last " + fields[6] + " seconds";
            return false;
        }
        if (event.time + numbers[4] > kMaxScriptSeconds) {
            error = "a drag of " + fields[6] + " seconds ends later than a script may run (" +
                    secondsText(kMaxScriptSeconds) + ")";
            return false;
        }
        event.kind = ScriptEvent::Kind::Drag;
        event.from = platform::Vec2(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]));
        event.to = platform::Vec2(static_cast<float>(numbers[2]), static_cast<float>(numbers[3]));
        event.duration = numbers[4];
        return true;
    }
    if (verb == "key") {
        if (values != 1) {
            error = "key takes one key name (back, enter, space, left, 1, ...), as in '4.0 key back'";
            return false;
        }
        event.keyCode = platform::keyCodeNamed(fields[2]);
        // A space cannot be a field: the script names it "space".
        if (event.keyCode < 0 || fields[2] == " ") {
            error = "unknown key '" + fields[2] +
                    "' (back, menu, tab, backtab, enter, space, left, right, up, down, p, 0-9)";
            return false;
        }
        event.kind = ScriptEvent::Kind::Key;
        return true;
    }
    if (verb == "window" || verb == "click") {
        const bool window = verb == "window";
        if (values != 2) {
            error = window ? "window takes a width and a height, as in '7.0 window 800 800'"
                           : "click takes x and y in window units, as in '8.0 click 400 300'";
            return false;
        }
        if (!readNumbers(fields, 2, 2, numbers, error)) return false;
        if (window && (numbers[0] < 1 || numbers[1] < 1)) {
            error = "a window cannot be " + fields[2] + " x " + fields[3];
            return false;
        }
        event.kind = window ? ScriptEvent::Kind::Window : ScriptEvent::Kind::Click;
        event.from = platform::Vec2(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]));
        return true;
    }
    if (verb == "screenshot") {
        if (values != 1) {
            error = "screenshot takes one file name without spaces, as in '6.0 screenshot out.png'";
            return false;
        }
        event.kind = ScriptEvent::Kind::Screenshot;
        event.path = fields[2];
        return true;
    }
    error = "unknown verb '" + verb + "' (tap, drag, key, screenshot, window, click)";
    return false;
}

}  // namespace

ScriptParse parseScript(const std::string& text, const std::string& sourceName) {
    ScriptParse result;
    std::istringstream stream(text);
    std::string line;
    int number = 0;
    while (std::getline(stream, line)) {
        ++number;
        // Everything from the first '#' goes, wherever it stands, so a screenshot name cannot
        // contain one.
        std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::vector<std::string> fields = splitFields(line);
        // Blank and comment-only lines are skipped after being counted, so the numbers in messages
        // match the file.
        if (fields.empty()) continue;
        ScriptEvent event;
        event.line = number;
        std::string error;
        if (!parseLine(fields, event, error)) {
            result.error = sourceName + ":" + std::to_string(number) + ": " + error;
            // Events from the good lines before this one are dropped too, so a wrong script never
            // runs in part.
            result.events.clear();
            return result;
        }
        result.events.push_back(event);
    }
    // The sort must be stable: a plain sort could swap two events with the same time, which have
    // to keep their file order.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    result.ok = true;
    return result;
}

const ScriptEvent* firstWindowEvent(const std::vector<ScriptEvent>& events) {
    for (const ScriptEvent& event : events) {
        if (event.kind == ScriptEvent::Kind::Window || event.kind == ScriptEvent::Kind::Click) return &event;
    }
    return nullptr;
}

ScriptParse loadScript(const std::string& path) {
    std::error_code error;
    // A directory opens as a stream here and reads as nothing, which would pass for an empty
    // script. (Pipes stay welcome: `--script <(...)`.)
    const bool directory = std::filesystem::is_directory(path, error);
    std::ifstream file(path, std::ios::binary);
    // A path that does not exist is not a directory, but fails to open, so it ends here as well.
    if (directory || !file) {
        ScriptParse result;
        result.error = path + ": cannot read the script";
        return result;
    }
    // Read with a limit: --script /dev/zero would otherwise never end.
    std::string contents(kMaxScriptBytes + 1, '\0');
    // The buffer is one byte larger than the limit, so a script that is too long shows itself:
    // 1048576 bytes pass, and one more fills the buffer and is refused below.
    file.read(&contents[0], static_cast<std::streamsize>(contents.size()));
    // A shorter file ends the read early and leaves the stream in a failed state, which is
    // expected here; gcount still tells how many bytes arrived.
    contents.resize(static_cast<std::size_t>(file.gcount()));
    if (contents.size() > kMaxScriptBytes) {
        ScriptParse result;
        result.error = path + ": a script may hold at most " + std::to_string(kMaxScriptBytes >> 20) + " MB";
        return result;
    }
    return parseScript(contents, path);
}

}  // namespace desktop
