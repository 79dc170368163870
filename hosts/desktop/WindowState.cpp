#include "hosts/desktop/WindowState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hosts/desktop/CommandLine.h"
#include "hosts/desktop/DesktopHost.h"
#include "platform/base/Log.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {

// Far beyond any screen; a larger number in the file is damage, not a place.
constexpr long kMaxCoordinate = 100000;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string windowStatePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/starfall/window.conf";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.config/starfall/window.conf";
    return "";
}

WindowState parseWindowState(const std::string& text, const std::string& sourceName) {
    WindowState state;
    bool hasX = false, hasY = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        const auto equals = line.find('=');
        const std::string key = equals == std::string::npos ? line : trimmed(line.substr(0, equals));
        const std::string text = equals == std::string::npos ? "" : trimmed(line.substr(equals + 1));
        long value = 0;
        const bool number_ok = parseWholeNumber(text, value) && std::labs(value) <= kMaxCoordinate;
        bool used = false;
        if (number_ok) {
            used = true;
            if (key == "x") {
                state.x = static_cast<int>(value), hasX = true;
            } else if (key == "y") {
                state.y = static_cast<int>(value), hasY = true;
            } else if (key == "width" && value > 0) {
                state.width = static_cast<int>(value);
            } else if (key == "height" && value > 0) {
                state.height = static_cast<int>(value);
            } else if (key == "maximised" && (value == 0 || value == 1)) {
                state.maximised = value == 1;
            } else if (key == "fullscreen" && (value == 0 || value == 1)) {
                state.fullscreen = value == 1;
            } else {
                used = false;
            }
        }
        if (!used) {
            platform::logWarning("Desktop: %s:%d: '%s' is not a window setting; ignored", sourceName.c_str(),
                                 number, line.c_str());
        }
    }
    state.hasPlace = hasX && hasY;
    if (state.width <= 0 || state.height <= 0) state.width = state.height = 0;
    return state;
}

std::string formatWindowState(const WindowState& state) {
    std::ostringstream out;
    out << "# Starfall's window as it was left (written by the game)\n";
    if (state.hasPlace) out << "x=" << state.x << "\ny=" << state.y << "\n";
    if (state.width > 0 && state.height > 0)
        out << "width=" << state.width << "\nheight=" << state.height << "\n";
    out << "maximised=" << (state.maximised ? 1 : 0) << "\n";
    out << "fullscreen=" << (state.fullscreen ? 1 : 0) << "\n";
    return out.str();
}

WindowState loadWindowState(const std::string& path) {
    if (path.empty()) return WindowState{};
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return WindowState{};
    std::ifstream file(path, std::ios::binary);
    // A few lines: anything much larger is not this file.
    std::string contents(4096 + 1, '\0');
    file.read(&contents[0], static_cast<std::streamsize>(contents.size()));
    contents.resize(static_cast<std::size_t>(file.gcount()));
    if (contents.size() > 4096) {
        platform::logWarning("Desktop: %s is too large for a window setting; ignored", path.c_str());
        return WindowState{};
    }
    return parseWindowState(contents, path);
}

bool saveWindowState(const std::string& path, const WindowState& state) {
    if (path.empty()) return false;
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    const std::string temporary = path + ".new";
    bool ok = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << formatWindowState(state);
        file.flush();
        ok = static_cast<bool>(file);
    }
    if (ok) {
        fs::rename(temporary, path, error);
        ok = !error;
    }
    if (!ok) {
        fs::remove(temporary, error);
        platform::logWarning("Desktop: cannot remember the window in %s", path.c_str());
    }
    return ok;
}

WindowSize openingSize(float designWidth, float designHeight, int usableWidth, int usableHeight,
                       const WindowState& remembered) {
    if (remembered.width > 0 && remembered.height > 0 &&
        (usableWidth <= 0 || (remembered.width <= usableWidth && remembered.height <= usableHeight))) {
        return {remembered.width, remembered.height};
    }
    const float scale = fitScale(designWidth, designHeight, usableWidth, usableHeight);
    return {std::max(1, static_cast<int>(std::lround(designWidth * scale))),
            std::max(1, static_cast<int>(std::lround(designHeight * scale)))};
}

}  // namespace desktop
