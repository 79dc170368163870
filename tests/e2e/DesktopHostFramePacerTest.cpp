// The window's fixed-step clock: whole steps of real time, capped when a frame was slow.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/common/FramePacer.h"

namespace {

using desktop::FramePacer;

constexpr double kStep = 1.0 / 60.0;

TEST(DesktopHostFramePacer, SpendsRealTimeInWholeStepsAndCarriesTheRest) {
    struct Case {
        const char* what;
        std::vector<double> frames;  // real seconds of each frame
        std::vector<int> steps;      // steps each frame runs
    } cases[] = {
        {"a display at the step rate runs one step a frame", {kStep, kStep, kStep}, {1, 1, 1}},
        {"a 120 Hz display runs a step every other frame, the first at once",
         {kStep / 2, kStep / 2, kStep / 2, kStep / 2},
         {1, 0, 1, 0}},
        {"the first frame runs a step however soon it comes", {0.0, kStep / 10, kStep}, {1, 0, 1}},
        {"a 30 Hz display runs two steps a frame", {2 * kStep, 2 * kStep}, {2, 2}},
        {"a late frame catches up what it missed", {kStep, 3.5 * kStep, kStep / 2}, {1, 3, 1}},
        {"a slow frame runs at most five steps and drops the rest", {12 * kStep, kStep}, {5, 1}},
        {"a frame stopped in a debugger counts as a quarter second at most", {30.0, kStep}, {5, 1}},
        {"a clock that went backwards adds no time", {kStep, -1.0, kStep}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        FramePacer pacer(kStep);
        std::vector<int> got;
        // A hair over each frame's time, as real clocks never land on the step exactly.
        for (double seconds : c.frames) got.push_back(pacer.stepsFor(seconds + 1e-9));
        EXPECT_EQ(got, c.steps) << c.what;
    }
}

TEST(DesktopHostFramePacer, TimeBeforeAResetIsNotSpentAfterIt) {
    FramePacer pacer(kStep);
    EXPECT_EQ(pacer.stepsFor(kStep), 1);
    EXPECT_EQ(pacer.stepsFor(0.9 * kStep), 0);
    pacer.reset();  // back from the background
    EXPECT_EQ(pacer.stepsFor(0.2 * kStep), 1) << "a picture at once after the pause";
    EXPECT_EQ(pacer.stepsFor(0.5 * kStep), 0) << "0.9 + 0.2 + 0.5 steps would have run one";
    EXPECT_EQ(pacer.stepsFor(0.6 * kStep), 1);
}

}  // namespace
