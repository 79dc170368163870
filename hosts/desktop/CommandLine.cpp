#include "hosts/desktop/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "platform/base/Clock.h"

namespace desktop {

namespace {

// Builds a fresh outcome, so options already read are dropped. The message is ready to print: the
// program's name, the reason, then the hint about --help on its own line.
ParseOutcome failure(const std::string& message) {
    ParseOutcome outcome;
    outcome.run = false;
    outcome.exitCode = kExitUsage;
    outcome.message = "starfall: " + message + "\nTry 'starfall --help' for the options.\n";
    return outcome;
}

// Splits at the first x, so "640x1136" gives 640 and 1136, while "640x" fails on its empty second
// half and "1x2x3" on the "2x3" left over. Both sides must lie from 1 to 20000, and neither output
// is written until both have passed.
bool parseSize(const std::string& text, float& width, float& height) {
    std::size_t cross = text.find_first_of("xX");
    if (cross == std::string::npos) return false;
    double w = 0, h = 0;
    if (!parseDecimal(text.substr(0, cross), w) || !parseDecimal(text.substr(cross + 1), h)) return false;
    if (w < 1 || h < 1 || w > 20000 || h > 20000) return false;
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    return true;
}

}  // namespace

// Reads base 10 only, so "010" is 10 and "0x10" is refused. strtol skips leading blanks and takes
// a sign, but anything after the digits fails, as in "1.5" or "12 ".
bool parseWholeNumber(const std::string& text, long& value) {
    if (text.empty()) return false;
    // strtol leaves errno alone on success, so an older error would look like an overflow if it
    // were not cleared.
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // Three refusals: a number too large for a long, no digits at all, and text left after the
    // number.
    if (errno != 0 || end == text.c_str() || *end != '\0') return false;
    value = parsed;
    return true;
}

// Works as parseWholeNumber does, but with fractions and exponents: "1e3" is 1000.
bool parseDecimal(const std::string& text, double& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double parsed = std::strtod(text.c_str(), &end);
    // strtod reads "inf" and "nan" without an error, so they need the finite test; "1e999" already
    // fails through errno.
    if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

std::string usageText() {
    return "Usage: starfall [options]\n"
           "\n"
           "  --data DIR         the data pack (default: the built pack, build/data)\n"
           "  --profile FILE     the player profile (default: $XDG_DATA_HOME/starfall/profile.sqlite)\n"
           "  --size WxH         window shape in design points (default 640x1136; the game is 640 wide)\n"
           "  --scale F          pixels per design point (default: fit the screen; 1 headless)\n"
           "  --headless         no window: draw offscreen, no sound\n"
           "  --frames N         run exactly N fixed steps, then quit\n"
           "  --fps N            steps per second (default 60)\n"
           "  --script FILE      timed input, one line each: '1.5 tap X Y',\n"
           "                     '2.0 drag X1 Y1 X2 Y2 SECONDS', '4.0 key back' (or enter,\n"
           "                     space, left, right, up, down, tab, p, 1-5), '6.0 screenshot FILE';\n"
           "                     a headless run ends with its script, a window run goes on after\n"
           "                     it for the player (add --frames N to end it)\n"
           "  --screenshot FILE  write a PNG of the last frame at the end\n"
           "  --seed N           seed the random generator with N after start-up\n"
           "  --clock T          headless: the game's clock starts at Unix time T (levels seed from it)\n"
           "  --mute             no sound\n"
           "  --fullscreen       start fullscreen (F11 or Alt+Enter switches)\n"
           "  --gallery          show every picture and animation of the data pack\n"
           "  --level N          play level N (from 0, as the level file counts) after the loading screen\n"
           "  --report FILE      at the end, write the level's steps left, score and targets to FILE\n"
           "  --help             this text\n"
           "  --version          the game's version\n"
           "\n"
           "Exit codes: 0 done, 1 could not start or finish, 2 bad command line, script or level.\n";
}

std::string versionText() {
    return std::string("starfall ") + STARFALL_VERSION +
           "\nFree software under the zlib licence: use, change and share it; it comes with no warranty.\n";
}

ParseOutcome parseCommandLine(const std::vector<std::string>& args) {
    ParseOutcome outcome;
    outcome.run = true;
    Options& o = outcome.options;

    using Setter = std::function<bool(const std::string&, std::string&)>;
    // Each flag with a value checks it and explains what it wanted when it is wrong.
    const std::map<std::string, Setter> valued = {
        {"--data",
         [&](const std::string& v, std::string&) {
             o.dataDir = v;
             return true;
         }},
        {"--profile",
         [&](const std::string& v, std::string&) {
             o.profilePath = v;
             return true;
         }},
        {"--script",
         [&](const std::string& v, std::string&) {
             o.scriptPath = v;
             return true;
         }},
        {"--screenshot",
         [&](const std::string& v, std::string&) {
             o.screenshotPath = v;
             return true;
         }},
        {"--size",
         [&](const std::string& v, std::string& why) {
             why = "a size WxH in design points, such as 640x1136";
             return parseSize(v, o.designWidth, o.designHeight);
         }},
        {"--scale",
         [&](const std::string& v, std::string& why) {
             why = "a number of pixels per point above 0, at most 16";
             double scale = 0;
             if (!parseDecimal(v, scale) || scale <= 0 || scale > 16) return false;
             o.scale = static_cast<float>(scale);
             return true;
         }},
        {"--frames",
         [&](const std::string& v, std::string& why) {
             why = "a whole number of frames, at least 1";
             long frames = 0;
             if (!parseWholeNumber(v, frames) || frames < 1) return false;
             o.frames = frames;
             return true;
         }},
        {"--fps",
         [&](const std::string& v, std::string& why) {
             why = "a whole number of steps per second, 1 to 1000";
             long fps = 0;
             if (!parseWholeNumber(v, fps) || fps < 1 || fps > 1000) return false;
             o.fps = static_cast<int>(fps);
             return true;
         }},
        {"--level",
         [&](const std::string& v, std::string& why) {
             why = "a level number from 0";
             long level = 0;
             if (!parseWholeNumber(v, level) || level < 0 || level > 1000000) return false;
             o.level = level;
             return true;
         }},
        {"--report",
         [&](const std::string& v, std::string&) {
             o.reportPath = v;
             return true;
         }},
        {"--clock",
         [&](const std::string& v, std::string& why) {
             why = "a whole number of seconds since 1970, from 0 to " +
                   std::to_string(platform::Clock::kLatestSecond) + " (the end of the year 9999)";
             if (!parseWholeNumber(v, o.clock) || o.clock < 0 || o.clock > platform::Clock::kLatestSecond)
                 return false;
             o.hasClock = true;
             return true;
         }},
        {"--seed",
         [&](const std::string& v, std::string& why) {
             why = "a whole number";
             if (!parseWholeNumber(v, o.seed)) return false;
             o.hasSeed = true;
             return true;
         }},
    };
    const std::map<std::string, bool*> switches = {{"--headless", &o.headless},
                                                   {"--mute", &o.mute},
                                                   {"--gallery", &o.gallery},
                                                   {"--fullscreen", &o.fullscreen}};

    // CLI11 splits the words (values after their flag or joined with "="); the values are read
    // here, in the order given, so each message names the flag and the value as typed.
    CLI::App app("starfall", "starfall");
    app.set_help_flag();
    app.allow_extras();
    std::map<const CLI::Option*, std::string> flagOf;
    flagOf[app.add_flag("--help,-h")] = "--help";
    flagOf[app.add_flag("--version")] = "--version";
    for (const auto& entry : valued) {
        CLI::Option* option =
            app.add_option(entry.first)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        flagOf[option] = entry.first;
    }
    for (const auto& entry : switches) {
        CLI::Option* option = app.add_flag(entry.first)->disable_flag_override();
        flagOf[option] = entry.first;
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& error) {
        // "--frames" as the last word: CLI11 names the flag first in its message.
        std::string text = error.what();
        std::string flag = text.substr(0, text.find_first_of(": "));
        if (flag.rfind("--", 0) != 0) flag = "--" + flag;
        if (switches.count(flag)) return failure(flag + " takes no value");
        return failure(flag + " needs a value");
    } catch (const CLI::ParseError& error) {
        return failure(error.what());
    }
    // Words CLI11 did not take are unknown, in the order given, before anything else is read.
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) return failure("unknown option '" + extras.front() + "'");
    std::map<const CLI::Option*, std::size_t> used;
    for (const CLI::Option* option : app.parse_order()) {
        const std::string& flag = flagOf[option];
        if (flag.empty()) continue;
        // Help wins over what follows it, as the words are read in order.
        if (flag == "--help" || flag == "--version") {
            ParseOutcome shown;
            shown.run = false;
            shown.exitCode = kExitOk;
            shown.message = flag == "--help" ? usageText() : versionText();
            return shown;
        }
        auto sw = switches.find(flag);
        if (sw != switches.end()) {
            *sw->second = true;
            continue;
        }
        const std::string& value = option->results().at(used[option]++);
        // A flag in the value's place means the value was left out.
        if (value.empty() || value.rfind("--", 0) == 0) return failure(flag + " needs a value");
        std::string wanted;
        if (!valued.at(flag)(value, wanted)) return failure(flag + ": '" + value + "' is not " + wanted);
    }
    if (o.gallery && o.level >= 0) return failure("--level and --gallery cannot be used together");
    if (o.hasClock && !o.headless) return failure("--clock needs --headless (a window shows the real time)");
    return outcome;
}

}  // namespace desktop
