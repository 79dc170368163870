// The game's wings depend one way: base <- data, bridge <- board <- dialogs <- level, meta <-
// the root (AppDelegate, the scene flow's screens). The level screen and the meta screens never
// include each other: they open each other's scenes through the scene flow in base/. These
// tests read every include line of the sources and fail on an include that runs against those
// arrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(STARFALL_TEST_DIR) / "..";

struct Include {
    std::string file;  // relative to the repository root
    int line;
    std::string target;  // what is inside the quotes or angle brackets
};

std::vector<Include> includesUnder(const fs::path& folder) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
        std::string extension = entry.path().extension().string();
        if (extension == ".cpp" || extension == ".h") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<Include> found;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::smatch match;
            if (std::regex_search(text, match, include)) {
                found.push_back({fs::relative(file, kRoot).generic_string(), number, match[1]});
            }
        }
    }
    return found;
}

// "Classes/board/EItemLogic.cpp" -> "board"; "Classes/AppDelegate.cpp" -> "" (the root).
std::string wingOfFile(const std::string& file) {
    std::string rest = file.substr(std::string("Classes/").size());
    size_t slash = rest.find('/');
    return slash == std::string::npos ? "" : rest.substr(0, slash);
}

const std::set<std::string> kWings = {"base", "board", "data", "bridge", "dialogs", "level", "meta"};

// "board/EItemLogic.h" -> "board"; "platform/..." or a system header -> "".
std::string wingOfTarget(const std::string& target) {
    size_t slash = target.find('/');
    if (slash == std::string::npos) return "";
    std::string first = target.substr(0, slash);
    return kWings.count(first) ? first : "";
}

}  // namespace

TEST(WingIncludes, EachWingIncludesOnlyTheWingsBelowIt) {
    // What a wing may include besides itself.
    const std::map<std::string, std::set<std::string>> allowed = {
        {"base", {}},
        {"data", {"base"}},
        {"bridge", {"base"}},
        {"board", {"base", "data", "bridge"}},
        {"dialogs", {"base", "data", "bridge", "board"}},
        {"level", {"base", "data", "bridge", "board", "dialogs"}},
        {"meta", {"base", "data", "bridge", "board", "dialogs"}},
    };
    std::vector<std::string> faults;
    std::vector<Include> includes = includesUnder("Classes");
    ASSERT_GT(includes.size(), 50u);
    for (const Include& inc : includes) {
        std::string from = wingOfFile(inc.file);
        std::string to = wingOfTarget(inc.target);
        if (to.empty()) {
            // A game header named without its wing resolves only by accident of the include path.
            if (inc.target.find('/') == std::string::npos &&
                fs::exists(kRoot / "Classes" / from / inc.target) && !from.empty()) {
                faults.push_back(inc.file + ":" + std::to_string(inc.line) + " names " + inc.target +
                                 " without its wing");
            }
            continue;
        }
        if (from.empty() || to == from) continue;  // AppDelegate sees everything
        if (allowed.at(from).count(to)) continue;
        faults.push_back(inc.file + ":" + std::to_string(inc.line) + " (" + from + ") includes " +
                         inc.target);
    }
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const auto& f : faults) all += "  " + f + "\n";
        return all;
    }();
}

TEST(WingIncludes, TheGameReachesTheMachineOnlyThroughThePlatform) {
    // Time, files, windows and sound go through platform/; its back ends stay behind it.
    const std::vector<std::string> forbidden = {"SDL",
                                                "sqlite3",
                                                "pugixml",
                                                "chrono",
                                                "platform/render/",
                                                "platform/audio/sdl/",
                                                "platform/host/jni/",
                                                "jni.h"};
    std::vector<std::string> faults;
    for (const Include& inc : includesUnder("Classes")) {
        for (const std::string& bad : forbidden) {
            if (inc.target.rfind(bad, 0) == 0)
                faults.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << (faults.empty() ? "" : faults[0]);
}

TEST(WingIncludes, ThePlatformKnowsNothingOfTheGame) {
    std::vector<std::string> faults;
    for (const Include& inc : includesUnder("platform")) {
        if (!wingOfTarget(inc.target).empty() || inc.target == "AppDelegate.h") {
            faults.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << (faults.empty() ? "" : faults[0]);
}
