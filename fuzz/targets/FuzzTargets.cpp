#include "fuzz/targets/FuzzTargets.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace fuzz {

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"plist", plist}, {"level", level},   {"atlas", atlas},         {"armature", armature},
        {"image", image}, {"script", script}, {"cmdline", commandLine},
    };
    return all;
}

const std::string& scratchDirectory() {
    static const std::string directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "starfall-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern : std::string("."));
    }();
    return directory;
}

}  // namespace fuzz
