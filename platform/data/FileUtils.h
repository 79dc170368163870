#pragma once
// Finding and reading an application's data files. A relative name is looked for in each search
// path (relative to the data root, in the order added), then in the data root itself.
// Absolute names are used as they are. Names containing ".." components are refused.
#include <string>
#include <vector>

namespace platform {

class FileUtils final {
public:
    static FileUtils& getInstance();
    void setDataRoot(const std::string& directory);
    const std::string& getDataRoot() const { return m_root; }
    void addSearchPath(const std::string& path);  // relative to the root, or absolute
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    void setSearchPaths(const std::vector<std::string>& paths) { m_searchPaths = paths; }

    // Full path of an existing file, or "" when it is found nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Whole contents; false (and `out` empty) when missing or unreadable.
    bool getContents(const std::string& name, std::string& out) const;
    std::string getStringFromFile(const std::string& name) const;
    // The user's directory for `application` (a folder name the host chooses):
    // $XDG_DATA_HOME/<application>, ~/.local/share/<application> when that is unset or
    // relative; not created here.
    static std::string userDataDirectory(const std::string& application);
    // userDataDirectory(application) with a trailing "/", created on demand.
    std::string getWritablePath(const std::string& application) const;

private:
    std::string m_root = ".";
    std::vector<std::string> m_searchPaths;
};

}  // namespace platform
