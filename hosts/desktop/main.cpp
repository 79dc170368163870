// The starfall executable: the command line, then the desktop host (DesktopHost.h).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "hosts/desktop/CommandLine.h"
#include "hosts/desktop/DesktopHost.h"
#include "platform/base/Log.h"

int main(int argc, char** argv) {
    platform::readLogSwitches("STARFALL");
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    desktop::ParseOutcome parsed = desktop::parseCommandLine(args);
    if (!parsed.run) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == desktop::kExitOk ? stdout : stderr);
        return parsed.exitCode;
    }
    try {
        return desktop::runDesktop(parsed.options, argc > 0 ? argv[0] : "starfall");
    } catch (const std::exception& error) {
        // Nothing should throw this far; if something does, say so instead of aborting.
        std::fprintf(stderr, "starfall: unexpected error: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "starfall: unexpected error\n");
    }
    return desktop::kExitFailure;
}
