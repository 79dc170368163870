#pragma once
// SDL_mixer's functions as the sound engine calls them, opened at run time
// (platform/sdl/RuntimeLibrary.h) on the thread that opens the sound once the first frame is up.
#include <SDL_mixer.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct MixerLibrary {
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_LoadWAV_RW) loadWavRw;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_LoadMUS) loadMusic;
    decltype(&Mix_FreeMusic) freeMusic;
    decltype(&Mix_PlayMusic) playMusic;
    decltype(&Mix_HaltMusic) haltMusic;
    decltype(&Mix_PauseMusic) pauseMusic;
    decltype(&Mix_ResumeMusic) resumeMusic;
    decltype(&Mix_PlayingMusic) playingMusic;
    decltype(&Mix_PausedMusic) pausedMusic;
    decltype(&Mix_VolumeMusic) volumeMusic;
    decltype(&Mix_PlayChannel) playChannel;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_Resume) resume;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_SetPanning) setPanning;
};

// The library, opened on the first call (thread-safe); nullptr, after one warning, when it is
// not installed or lacks a function: the sound is off.
const MixerLibrary* mixerLibrary();

#ifdef STARFALL_SDL_LIBRARIES_AT_RUN_TIME
// The first of `names` that loads with every function: what mixerLibrary() does once.
std::optional<MixerLibrary> loadMixerLibrary(const std::vector<std::string>& names);
#endif

}  // namespace platform
