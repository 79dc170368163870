/*
 * Checks how file names turn into full paths, how contents are read, and where a user's writable
 * directory lies. The fixture lays out a small tree in which the same name exists in several
 * places with different contents, then points the shared FileUtils at it. Lookups go through the
 * search paths in order and then the data root, and an empty string means not found. The last
 * tests change environment variables and put them back when they end.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "support/PlatformTest.h"

namespace {

namespace fs = std::filesystem;
using platform::FileUtils;

// Creates the parent directories first, as opening a stream does not. The temporary stream is
// closed at the end of the statement, so the file is complete when the function returns.
void writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

class FileUtilsTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        root = tempDir() + "/root";
        other = tempDir() + "/elsewhere";
        writeFile(root + "/first/both.txt", "first");
        writeFile(root + "/second/both.txt", "second");
        writeFile(root + "/second/only-second.txt", "second");
        writeFile(root + "/both.txt", "root");
        writeFile(root + "/root-only.txt", "root");
        writeFile(other + "/absolute.txt", "absolute");
        // The name begins with two dots but is an ordinary file name, so the check for parent
        // components must let it pass.
        writeFile(root + "/..dots.txt", "dots");
        files().setDataRoot(root);
        // The FileUtils instance is shared by the whole process, so the search paths are replaced
        // before new ones are added. "first" and "second" are relative to the data root, while the
        // last path is absolute.
        files().setSearchPaths({});
        files().addSearchPath("first");
        files().addSearchPath("second");
        files().addSearchPath(other);
    }
    FileUtils& files() { return FileUtils::getInstance(); }
    std::string root, other;
};

// both.txt exists in first, second and the root, and the earliest search path wins.
// "second/only-second.txt" matches in no search path and is found from the root itself.
TEST_F(FileUtilsTest, SearchPathsComeInOrderBeforeTheRoot) {
    struct Case {
        const char* name;
        std::string expected;  // "" when not found
    } cases[] = {
        {"both.txt", root + "/first/both.txt"},
        {"only-second.txt", root + "/second/only-second.txt"},
        {"absolute.txt", other + "/absolute.txt"},
        {"root-only.txt", root + "/root-only.txt"},
        {"second/only-second.txt", root + "/second/only-second.txt"},
        {"missing.txt", ""},
        {"second", ""},  // a directory is not a file
        {"..dots.txt", root + "/..dots.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files().fullPathForFilename(c.name), c.expected) << c.name;
    }
}

TEST_F(FileUtilsTest, AbsoluteNamesAreUsedAsTheyAre) {
    EXPECT_EQ(files().fullPathForFilename(other + "/absolute.txt"), other + "/absolute.txt");
    // both.txt exists in the search paths, yet an absolute name that misses does not fall back to
    // them.
    EXPECT_EQ(files().fullPathForFilename(other + "/both.txt"), "");
}

// A result must be absolute even when the root is not, or a second lookup would put the root in
// front again. The working directory belongs to the whole process, so it is restored before the
// results are checked.
TEST_F(FileUtilsTest, AFullPathFromARelativeRootResolvesToItselfAgain) {
    const fs::path previous = fs::current_path();
    fs::current_path(tempDir());
    files().setDataRoot("root/");
    const std::string full = files().fullPathForFilename("root-only.txt");
    const std::string again = files().fullPathForFilename(full);
    fs::current_path(previous);
    EXPECT_EQ(full, root + "/root-only.txt");
    EXPECT_EQ(again, full);
}

// The rule looks at the components, not at where the path ends up: "first/../both.txt" would stay
// inside the root and is refused too, as is an absolute name. Each name gets its own capture, so
// the count of 1 is per lookup.
TEST_F(FileUtilsTest, NamesWithParentComponentsAreRefusedWithOneLogLine) {
    const char* names[] = {"../root/both.txt", "first/../both.txt", "first/../../elsewhere/absolute.txt",
                           ".."};
    for (const char* name : names) {
        platform::LogCapture log;
        EXPECT_EQ(files().fullPathForFilename(name), "") << name;
        EXPECT_EQ(log.count("..", platform::LogLevel::Error), 1) << name;
    }
    platform::LogCapture log;
    std::string absolute = root + "/first/../both.txt";
    EXPECT_EQ(files().fullPathForFilename(absolute), "");
    EXPECT_EQ(log.count(absolute, platform::LogLevel::Error), 1);
}

TEST_F(FileUtilsTest, ContentsAreReadWholeAndBinary) {
    // The explicit length of 6 keeps the bytes after the embedded zero, where a plain literal
    // would stop.
    std::string binary("a\0b\r\n\xff", 6);
    writeFile(root + "/binary.bin", binary);
    std::string out = "stale";
    ASSERT_TRUE(files().getContents("binary.bin", out));
    EXPECT_EQ(out, binary);
    EXPECT_EQ(files().getStringFromFile("both.txt"), "first");

    EXPECT_FALSE(files().getContents("missing.txt", out));
    // A failed read clears the output, so a caller cannot mistake the earlier contents for the
    // missing file's.
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(files().getStringFromFile("missing.txt"), "");
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied because setenv may invalidate what
    // getenv returned. The name is kept as a pointer and must outlive the object; string literals
    // do.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old) m_old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was unset is unset again rather than left empty, which m_had tells
        // apart.
        if (m_had) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

TEST_F(FileUtilsTest, WritablePathFollowsXdgDataHomeAndIsCreated) {
    std::string xdg = tempDir() + "/xdg";
    ScopedEnv env("XDG_DATA_HOME", xdg.c_str());
    // The writable path ends with a slash and its directory exists on return; userDataDirectory
    // gives the same kind of path without the slash.
    EXPECT_EQ(files().getWritablePath("some-app"), xdg + "/some-app/");
    EXPECT_TRUE(fs::is_directory(xdg + "/some-app"));
    EXPECT_EQ(platform::FileUtils::userDataDirectory("other"), xdg + "/other");
}

TEST_F(FileUtilsTest, RelativeOrMissingXdgDataHomeFallsBackToHome) {
    std::string home = tempDir() + "/home";
    ScopedEnv homeEnv("HOME", home.c_str());
    // The cast gives the three values one type, without which the list would not compile. Unset,
    // relative and empty must each be ignored in favour of HOME.
    for (const char* xdg : {static_cast<const char*>(nullptr), "relative/dir", ""}) {
        ScopedEnv env("XDG_DATA_HOME", xdg);
        EXPECT_EQ(platform::FileUtils::userDataDirectory("some-app"), home + "/.local/share/some-app")
            << (xdg ? xdg : "(unset)");
    }
}

}  // namespace
