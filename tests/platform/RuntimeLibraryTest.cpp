// The SDL libraries the game opens while it runs: a machine without one (or with another
// library under its name) goes on without pictures, labels or sound and says why, once.
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/sdl/MixerLibrary.h"
#include "platform/base/Log.h"
#include "platform/render/DrawingLibraries.h"

#ifdef STARFALL_SDL_LIBRARIES_AT_RUN_TIME
namespace {

using Names = std::vector<std::string>;

struct Loader {
    const char* what;
    std::string realName;
    // Loads `names`: whether a table came back, and one of its functions in `sample`.
    std::function<bool(const Names&, const void*& sample)> load;
    const void* linked;
};

TEST(RuntimeLibrary, AMissingOrWrongLibraryIsNothingWithOneReasonAndTheRealOneIsTheLinkedOne) {
    const Loader loaders[] = {
        {"SDL_mixer", "libSDL2_mixer-2.0.so.0",
         [](const Names& names, const void*& sample) {
             auto table = platform::loadMixerLibrary(names);
             sample = table ? reinterpret_cast<const void*>(table->volumeMusic) : nullptr;
             return table.has_value();
         },
         reinterpret_cast<const void*>(&Mix_VolumeMusic)},
        {"SDL_image", "libSDL2_image-2.0.so.0",
         [](const Names& names, const void*& sample) {
             auto table = platform::loadImageLibrary(names);
             sample = table ? reinterpret_cast<const void*>(table->load) : nullptr;
             return table.has_value();
         },
         reinterpret_cast<const void*>(&IMG_Load)},
        {"SDL_ttf", "libSDL2_ttf-2.0.so.0",
         [](const Names& names, const void*& sample) {
             auto table = platform::loadFontLibrary(names);
             sample = table ? reinterpret_cast<const void*>(table->renderUtf8Blended) : nullptr;
             return table.has_value();
         },
         reinterpret_cast<const void*>(&TTF_RenderUTF8_Blended)},
    };
    for (const Loader& loader : loaders) {
        SCOPED_TRACE(loader.what);
        const void* sample = nullptr;
        platform::LogCapture log;
        EXPECT_FALSE(loader.load({"libstarfall-no-such-library.so.0"}, sample));
        EXPECT_EQ(log.count(std::string(loader.what) + " cannot be loaded", platform::LogLevel::Warning), 1);
        log.clear();
        // A library that opens but is another one: the first function it lacks is named.
        EXPECT_FALSE(loader.load({"libstarfall-no-such-library.so.0", "libm.so.6"}, sample));
        EXPECT_EQ(
            log.count(std::string("the ") + loader.what + " found has no ", platform::LogLevel::Warning), 1);
        log.clear();
        ASSERT_TRUE(loader.load({"libstarfall-no-such-library.so.0", loader.realName}, sample));
        EXPECT_EQ(sample, loader.linked) << "the library found is the one installed";
        EXPECT_EQ(log.lines().size(), 0u);
    }
}

// The names the game itself opens are this machine's libraries.
TEST(RuntimeLibrary, TheGamesOwnNamesFindTheInstalledLibraries) {
    platform::openDrawingLibrariesAhead().get();
    ASSERT_NE(platform::imageLibrary(), nullptr);
    ASSERT_NE(platform::fontLibrary(), nullptr);
    ASSERT_NE(platform::mixerLibrary(), nullptr);
    EXPECT_EQ(platform::imageLibrary()->savePng, &IMG_SavePNG);
    EXPECT_EQ(platform::fontLibrary()->init, &TTF_Init);
    EXPECT_EQ(platform::mixerLibrary()->openAudio, &Mix_OpenAudio);
}

}  // namespace
#endif
