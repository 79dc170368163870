#include "hosts/common/StartChecks.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/EGameData.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {

// The level files and the atlases every screen draws from; a pack with these is a built
// pack, not some other folder (the sources' data/, an empty one, /etc).
std::vector<std::string> requiredFiles() {
    std::vector<std::string> files = {EGameData::kLevelFile, "level/checkPoing.xml", "level/shop.xml",
                                      "level/language.xml"};
    for (const char* atlas : {"ItemRes", "Guide", "SuccessFail", "gift", "cuizhi1", "cuizhi2"}) {
        files.push_back(std::string(atlas) + ".plist");
        files.push_back(std::string(atlas) + ".png");
    }
    return files;
}

// Why `path` cannot be read, or "": it is read through to the end. A file that is there but
// cannot be read would otherwise start a game with an empty map or no pictures. (What the
// files hold is their readers' to judge: a level file that does not parse is the level's
// message, as before.)
std::string whyUnreadable(const fs::path& path) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return errno ? std::strerror(errno) : "it cannot be opened";
    char buffer[65536];
    while (in.read(buffer, sizeof buffer)) {
    }
    if (in.bad()) return errno ? std::strerror(errno) : "reading it failed";
    return "";
}

}  // namespace

std::string checkDataPack(const std::string& dir) {
    std::vector<std::string> missing;
    for (const std::string& file : requiredFiles()) {
        std::error_code error;
        if (!fs::is_regular_file(fs::path(dir) / file, error)) missing.push_back(file);
    }
    if (missing.empty()) {
        for (const std::string& file : requiredFiles()) {
            const fs::path path = fs::path(dir) / file;
            const std::string why = whyUnreadable(path);
            if (!why.empty()) return "the data pack's '" + path.string() + "' cannot be read: " + why;
        }
        return "";
    }
    std::string list;
    for (std::size_t i = 0; i < missing.size() && i < 4; ++i) list += (i ? ", " : "") + missing[i];
    if (missing.size() > 4) list += " and " + std::to_string(missing.size() - 4) + " more";
    return "'" + dir + "' is not a built data pack: it has no " + list +
           ". Build the pack with 'cmake --build build --target data_pack' (scripts/play does) and pass "
           "--data build/data";
}

std::string checkOutputSize(double width, double height) {
    if (width <= kMaxOutputSide && height <= kMaxOutputSide && width * height <= kMaxOutputPixels) return "";
    return "the output would be " + std::to_string(std::lround(width)) + " x " +
           std::to_string(std::lround(height)) + " pixels; at most " + std::to_string(kMaxOutputSide) +
           " a side and " + std::to_string(static_cast<long>(kMaxOutputPixels)) +
           " in all can be drawn (lower --scale or --size)";
}

bool isRealVideoDriver(const char* driver) {
    if (!driver) return false;
    const std::string name = driver;
    return name != "offscreen" && name != "dummy" && name != "evdev";
}

}  // namespace desktop
