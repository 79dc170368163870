#pragma once
// The real starfall binary run as a player's process, for the end-to-end tests: each test gets a
// directory of its own (profile, script, screenshots, output) and runs the game on the built data
// pack or on a copy of it with a level file of the test's own. Only the e2e tests, which know
// where the binary is, include this.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/PlatformTest.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

namespace testing_support {

// A PNG's pixels as packed RGBA words, row by row from the top; empty when it cannot be read.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool empty() const { return pixels.empty(); }
    // Channel k (0 red, 1 green, 2 blue, 3 alpha) of the pixel at (x, row).
    int channel(int x, int row, int k) const {
        return static_cast<int>((pixels[static_cast<std::size_t>(row) * width + x] >> (8 * k)) & 0xff);
    }

    static Png read(const std::string& path) {
        Png png;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return png;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return png;
        png.width = rgba->w;
        png.height = rgba->h;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(rgba->pixels) +
                                                                     y * rgba->pitch);
            png.pixels.insert(png.pixels.end(), row, row + rgba->w);
        }
        SDL_FreeSurface(rgba);
        return png;
    }
};

class GameRun : public ::testing::Test {
public:
    static std::string readFile(const std::string& path) { return readTextFile(path); }

protected:
    void SetUp() override {
        m_dir = std::make_unique<TempDir>("starfall-e2e");
        dir = m_dir->path();
        ASSERT_FALSE(dir.empty()) << "no temporary directory could be made";
    }
    void TearDown() override { m_dir.reset(); }

    static void expectDataPack() {
        ASSERT_TRUE(std::filesystem::is_directory(dataDir()))
            << "the data pack is missing: build the data_pack target";
    }

    // Runs starfall in the test's directory with `args`, the profile DIR/profile.sqlite and the data
    // pack `pack` (the built one when empty); standard output and errors go to files. The exit code.
    int runGame(const std::string& args, const std::string& pack = "") {
        const std::string command = "cd '" + dir + "' && STARFALL_LOG_QUIET=1 '" + STARFALL_EXECUTABLE +
                                    "' --data '" + (pack.empty() ? dataDir() : pack) + "' --profile '" + dir +
                                    "/profile.sqlite' " + args + " >'" + dir + "/out.txt' 2>'" + dir +
                                    "/err.txt'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Writes the script `lines` to the test's directory; returns the flag that plays it.
    std::string script(const std::string& lines) {
        std::ofstream(dir + "/play.txt") << lines;
        return "--script play.txt";
    }
    std::string errors() const { return readFile(dir + "/err.txt"); }

    // A copy of the built pack (every entry linked) whose level file is `levelFile`; its path.
    std::string packWithLevelFile(const std::string& levelFile) {
        namespace fs = std::filesystem;
        const std::string pack = dir + "/pack";
        fs::create_directories(pack + "/level");
        for (const auto& entry : fs::directory_iterator(dataDir())) {
            if (entry.path().filename() != "level")
                fs::create_symlink(entry.path(), pack + "/" + entry.path().filename().string());
        }
        for (const auto& entry : fs::directory_iterator(dataDir() + "/level")) {
            if (entry.path().filename() != "levelPoint.xml") {
                fs::create_symlink(entry.path(), pack + "/level/" + entry.path().filename().string());
            }
        }
        std::ofstream(pack + "/level/levelPoint.xml") << levelFile;
        return pack;
    }

    std::string dir;

private:
    std::unique_ptr<TempDir> m_dir;
};

}  // namespace testing_support
