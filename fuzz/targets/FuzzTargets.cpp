#include "fuzz/targets/FuzzTargets.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace fuzz {

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"plist", plist}, {"level", level},   {"atlas", atlas},         {"armature", armature},
        {"image", image}, {"script", script}, {"cmdline", commandLine},
    };
    return all;
}

const std::string& scratchDirectory() {
    // Removed when the process ends; the working directory when none could be made.
    static const testing_support::TempDir temp("starfall-fuzz");
    static const std::string directory = temp.path().empty() ? std::string(".") : temp.path();
    return directory;
}

}  // namespace fuzz
