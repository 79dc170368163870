/*
 * Holds the process's one audio backend in a function-local static, built silent on first use, and
 * swaps it on request.
 */
#include "platform/audio/AudioEngine.h"

namespace platform {

namespace {

std::unique_ptr<AudioEngine>& current() {
    static std::unique_ptr<AudioEngine> engine = std::make_unique<SilentAudio>();
    return engine;
}

}  // namespace

AudioEngine& Audio::get() { return *current(); }

std::unique_ptr<AudioEngine> Audio::set(std::unique_ptr<AudioEngine> engine) {
    std::unique_ptr<AudioEngine> previous = std::move(current());
    // Null is never stored, since get() dereferences the pointer without checking.
    current() = engine ? std::move(engine) : std::make_unique<SilentAudio>();
    return previous;
}

}  // namespace platform
