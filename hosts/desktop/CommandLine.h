#pragma once
// The starfall command line. Parsing never exits the process and never throws: it says
// whether to run, and otherwise the exit code and the text to print (the help on stdout,
// an error on stderr).
#include <string>
#include <vector>

namespace desktop {

// Exit codes of the starfall executable.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // could not start or finish what was asked (no window, no data, ...)
constexpr int kExitUsage = 2;    // bad command line or bad script

struct Options {
    std::string dataDir;      // empty: the built data pack beside the executable
    std::string profilePath;  // empty: defaultProfilePath() (DesktopHost.h)
    float designWidth = 640;  // the window's shape in design points (the game always sees 640 wide)
    float designHeight = 1136;
    float scale = 0;  // pixels per design point; 0: fit the screen (1 when headless)
    bool headless = false;
    long frames = -1;  // -1: run until quit (headless: until the script is done)
    int fps = 60;      // the fixed step is 1 / fps
    std::string scriptPath;
    std::string screenshotPath;
    bool hasSeed = false;
    long seed = 0;
    bool hasClock = false;  // --clock T: a headless run's clock starts at Unix time T
    long clock = 0;
    bool mute = false;
    bool gallery = false;
    bool fullscreen = false;  // --fullscreen: the window starts fullscreen (F11 leaves it)
    long level = -1;          // --level N: open level N (from 0) after start-up; -1: the usual first screen
    std::string reportPath;   // --report FILE: the level's steps, score and targets at the end
};

struct ParseOutcome {
    bool run = false;  // false: print `message` and exit with `exitCode`
    int exitCode = kExitOk;
    std::string message;
    Options options;
};

// `args` are the arguments after the program name. Values follow their flag ("--frames 60")
// or are joined to it with "=" ("--frames=60").
ParseOutcome parseCommandLine(const std::vector<std::string>& args);
std::string usageText();
// "starfall <version>" and the licence line, as --version prints it.
std::string versionText();

// Strict number reading: the whole text must be the number.
bool parseWholeNumber(const std::string& text, long& value);
bool parseDecimal(const std::string& text, double& value);

}  // namespace desktop
