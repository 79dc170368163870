#include "platform/audio/sdl/MixerLibrary.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace platform {

#ifdef STARFALL_MIXER_AT_RUN_TIME

namespace {

template <typename Function>
void bind(void* library, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    if (!function && missing.empty()) missing = name;
}

}  // namespace

std::optional<MixerLibrary> loadMixerLibrary(const std::vector<std::string>& names) {
    void* library = nullptr;
    std::string why;
    for (const std::string& name : names) {
        library = SDL_LoadObject(name.c_str());
        if (library) break;
        if (why.empty()) why = SDL_GetError();
    }
    if (!library) {
        logWarning("audio: SDL_mixer cannot be loaded (%s); sound is off", why.c_str());
        return std::nullopt;
    }
    MixerLibrary table{};
    std::string missing;
    bind(library, "Mix_Init", table.init, missing);
    bind(library, "Mix_Quit", table.quit, missing);
    bind(library, "Mix_OpenAudio", table.openAudio, missing);
    bind(library, "Mix_CloseAudio", table.closeAudio, missing);
    bind(library, "Mix_AllocateChannels", table.allocateChannels, missing);
    bind(library, "Mix_LoadWAV_RW", table.loadWavRw, missing);
    bind(library, "Mix_FreeChunk", table.freeChunk, missing);
    bind(library, "Mix_LoadMUS", table.loadMusic, missing);
    bind(library, "Mix_FreeMusic", table.freeMusic, missing);
    bind(library, "Mix_PlayMusic", table.playMusic, missing);
    bind(library, "Mix_HaltMusic", table.haltMusic, missing);
    bind(library, "Mix_PauseMusic", table.pauseMusic, missing);
    bind(library, "Mix_ResumeMusic", table.resumeMusic, missing);
    bind(library, "Mix_PlayingMusic", table.playingMusic, missing);
    bind(library, "Mix_PausedMusic", table.pausedMusic, missing);
    bind(library, "Mix_VolumeMusic", table.volumeMusic, missing);
    bind(library, "Mix_PlayChannel", table.playChannel, missing);
    bind(library, "Mix_HaltChannel", table.haltChannel, missing);
    bind(library, "Mix_Playing", table.playing, missing);
    bind(library, "Mix_Pause", table.pause, missing);
    bind(library, "Mix_Resume", table.resume, missing);
    bind(library, "Mix_Volume", table.volume, missing);
    bind(library, "Mix_SetPanning", table.setPanning, missing);
    if (!missing.empty()) {
        // Not the SDL_mixer the game was built for (an older one, or another library).
        logWarning("audio: the SDL_mixer found has no %s; sound is off", missing.c_str());
        SDL_UnloadObject(library);
        return std::nullopt;
    }
    // Never unloaded: its threads and callbacks may outlive any owner here.
    return table;
}

namespace {

// The runtime package's name first; the development link where only that is installed.
std::optional<MixerLibrary> open() {
    return loadMixerLibrary({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
}

}  // namespace

#else

namespace {

std::optional<MixerLibrary> open() {
    return MixerLibrary{
        &Mix_Init,        &Mix_Quit,        &Mix_OpenAudio,   &Mix_CloseAudio,   &Mix_AllocateChannels,
        &Mix_LoadWAV_RW,  &Mix_FreeChunk,   &Mix_LoadMUS,     &Mix_FreeMusic,    &Mix_PlayMusic,
        &Mix_HaltMusic,   &Mix_PauseMusic,  &Mix_ResumeMusic, &Mix_PlayingMusic, &Mix_PausedMusic,
        &Mix_VolumeMusic, &Mix_PlayChannel, &Mix_HaltChannel, &Mix_Playing,      &Mix_Pause,
        &Mix_Resume,      &Mix_Volume,      &Mix_SetPanning};
}

}  // namespace

#endif

const MixerLibrary* mixerLibrary() {
    static const std::optional<MixerLibrary> library = open();
    return library ? &*library : nullptr;
}

}  // namespace platform
