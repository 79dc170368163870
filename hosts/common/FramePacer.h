#pragma once
// The window's fixed-step clock: real time accumulates and is spent in whole steps of
// 1 / fps, so the game runs the same at any display rate.
//
// A frame that took very long (a debugger stop, a dragged window) counts as at most
// kMaxFrameSeconds, and at most kMaxStepsPerFrame steps run per frame; time beyond that is
// dropped, so a slow machine sees the game slow down instead of falling further behind.
// Only the last step of a frame needs drawing: the others are never shown.
//
// The first frame after the start (or a reset) runs a step at once, whatever time has gone
// by: the window has nothing to show yet, or a picture from before the pause. Waiting for a
// whole step of real time first would keep the window blank for up to two frames.
namespace desktop {

class FramePacer final {
public:
    static constexpr int kMaxStepsPerFrame = 5;
    static constexpr double kMaxFrameSeconds = 0.25;

    explicit FramePacer(double stepSeconds) : m_stepSeconds(stepSeconds) {}
    // Adds the real time since the last frame and returns how many steps to run now.
    int stepsFor(double elapsedSeconds);
    // Forgets time not yet spent (the loop was stopped, as in the background).
    void reset() {
        m_accumulator = 0;
        m_started = false;
    }

private:
    double m_stepSeconds;
    double m_accumulator = 0;
    bool m_started = false;
};

}  // namespace desktop
