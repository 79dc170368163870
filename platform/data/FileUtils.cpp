/*
 * Turns file names into full paths of existing regular files and reads them. Reading goes through
 * fullPathForFilename, which joins the name to the search paths and root kept in the shared
 * instance, so these should be set before files are asked for. The per-user directory is worked
 * out separately from the environment and uses neither.
 */
#include "platform/data/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/base/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// ".." anywhere in a name could walk out of the data directory; such names are refused.
bool hasParentComponent(const std::string& name) {
    // Compared part by part, so "maps/../x" is refused while "level..1" passes.
    for (const fs::path& part : fs::path(name)) {
        if (part == "..") return true;
    }
    return false;
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    // With an error code, a missing or unreachable path reads as false instead of throwing.
    return fs::is_regular_file(path, error);
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

// The root is kept absolute: full paths handed out can then be passed back in (an atlas
// names its texture by the path it was found at) without being joined to the root twice.
void FileUtils::setDataRoot(const std::string& directory) {
    std::string root = directory.empty() ? std::string(".") : withoutTrailingSlash(directory);
    std::error_code error;
    fs::path absolute = fs::absolute(root, error);
    // With the working directory /srv/app, "." becomes "/srv/app/." and then "/srv/app/", whose
    // slash is dropped; if no absolute path can be formed, the root stays as given.
    m_root = error ? root : withoutTrailingSlash(absolute.lexically_normal().string());
}

void FileUtils::addSearchPath(const std::string& path) {
    std::string cleaned = withoutTrailingSlash(path);
    for (const std::string& known : m_searchPaths) {
        // A repeated path keeps its first place in the order; "fonts/" counts as "fonts".
        if (known == cleaned) return;
    }
    m_searchPaths.push_back(cleaned);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (hasParentComponent(name)) {
        logError("FileUtils: refusing file name with \"..\": \"%s\"", name.c_str());
        return "";
    }
    fs::path asGiven(name);
    if (asGiven.is_absolute()) return isRegularFile(asGiven) ? name : "";

    const fs::path root(m_root);
    for (const std::string& searchPath : m_searchPaths) {
        fs::path base(searchPath);
        // Joined at lookup time, so a later change of root also moves the relative search paths.
        if (!base.is_absolute()) base = root / base;
        fs::path candidate = base / asGiven;
        if (isRegularFile(candidate)) return candidate.string();
    }
    fs::path inRoot = root / asGiven;
    return isRegularFile(inRoot) ? inRoot.string() : "";
}

bool FileUtils::getContents(const std::string& name, std::string& out) const {
    out.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    out = std::move(contents);
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    // A missing file and an empty one both give "" here; the result of getContents tells them
    // apart.
    std::string contents;
    getContents(name, contents);
    return contents;
}

std::string FileUtils::userDataDirectory(const std::string& application) {
    // XDG says relative values of XDG_DATA_HOME are to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withoutTrailingSlash(xdg) + "/" + application;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return withoutTrailingSlash(home) + "/.local/share/" + application;
    return "./" + application;
}

std::string FileUtils::getWritablePath(const std::string& application) const {
    std::string directory = userDataDirectory(application);
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) {
        logError("FileUtils: cannot create the writable directory \"%s\": %s", directory.c_str(),
                 error.message().c_str());
    }
    // The path is returned even after a failure, which then shows only in the log and when the
    // caller tries to write there.
    return directory + "/";
}

}  // namespace platform
