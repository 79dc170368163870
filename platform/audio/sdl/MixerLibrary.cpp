#include "platform/audio/sdl/MixerLibrary.h"

#include "platform/sdl/RuntimeLibrary.h"

namespace platform {

#ifdef STARFALL_SDL_LIBRARIES_AT_RUN_TIME

std::optional<MixerLibrary> loadMixerLibrary(const std::vector<std::string>& names) {
    return loadFunctionTable<MixerLibrary>(names, "audio", "SDL_mixer", "sound is off",
                                           [](RuntimeLibrary& library, MixerLibrary& table) {
                                               library.bind("Mix_Init", table.init);
                                               library.bind("Mix_Quit", table.quit);
                                               library.bind("Mix_OpenAudio", table.openAudio);
                                               library.bind("Mix_CloseAudio", table.closeAudio);
                                               library.bind("Mix_AllocateChannels", table.allocateChannels);
                                               library.bind("Mix_LoadWAV_RW", table.loadWavRw);
                                               library.bind("Mix_FreeChunk", table.freeChunk);
                                               library.bind("Mix_LoadMUS", table.loadMusic);
                                               library.bind("Mix_FreeMusic", table.freeMusic);
                                               library.bind("Mix_PlayMusic", table.playMusic);
                                               library.bind("Mix_HaltMusic", table.haltMusic);
                                               library.bind("Mix_PauseMusic", table.pauseMusic);
                                               library.bind("Mix_ResumeMusic", table.resumeMusic);
                                               library.bind("Mix_PlayingMusic", table.playingMusic);
                                               library.bind("Mix_PausedMusic", table.pausedMusic);
                                               library.bind("Mix_VolumeMusic", table.volumeMusic);
                                               library.bind("Mix_PlayChannel", table.playChannel);
                                               library.bind("Mix_HaltChannel", table.haltChannel);
                                               library.bind("Mix_Playing", table.playing);
                                               library.bind("Mix_Pause", table.pause);
                                               library.bind("Mix_Resume", table.resume);
                                               library.bind("Mix_Volume", table.volume);
                                               library.bind("Mix_SetPanning", table.setPanning);
                                           });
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
