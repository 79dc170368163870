#pragma once
// A fresh empty directory under the system's temporary one, removed with all it holds when the
// object goes. path() is empty when none could be made: nothing is removed then.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

class TempDir final {
public:
    explicit TempDir(const std::string& prefix = "starfall-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace testing_support
