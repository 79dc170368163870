#pragma once
// Where a level stands on its way to an end. A level is played until its targets are met (won:
// the rules pause and the bonus waits), the props left on the board go off and the steps left
// turn into props (bonus), and the passed screen opens (passed). Or its steps run out (out of
// steps), the extra-steps offer opens (offered), and either extra steps resume play or the
// player gives up; a board without any move is given up at once. Passed and given up are ends.

enum class LevelPhase { Playing, Won, Bonus, Passed, OutOfSteps, Offered, GivenUp };

// The moves a level can make, and no other: a win is never taken back, and nothing resumes a
// level that was given up.
constexpr bool levelPhaseCanMove(LevelPhase from, LevelPhase to) {
    switch (from) {
        case LevelPhase::Playing:
            return to == LevelPhase::Won || to == LevelPhase::OutOfSteps || to == LevelPhase::GivenUp;
        case LevelPhase::Won:
            // Won on the last step, the passed screen may open before the bonus delay is over.
            return to == LevelPhase::Bonus || to == LevelPhase::Passed;
        case LevelPhase::Bonus:
            return to == LevelPhase::Passed;
        case LevelPhase::OutOfSteps:
            return to == LevelPhase::Offered || to == LevelPhase::Playing;
        case LevelPhase::Offered:
            return to == LevelPhase::Playing || to == LevelPhase::GivenUp;
        case LevelPhase::Passed:
        case LevelPhase::GivenUp:
            return false;
    }
    return false;
}

// The targets are met: only the passed screen lies ahead.
constexpr bool levelPhaseWon(LevelPhase phase) {
    return phase == LevelPhase::Won || phase == LevelPhase::Bonus || phase == LevelPhase::Passed;
}

// The level's failure has been announced (and not taken back by extra steps).
constexpr bool levelPhaseFailed(LevelPhase phase) {
    return phase == LevelPhase::OutOfSteps || phase == LevelPhase::Offered || phase == LevelPhase::GivenUp;
}

constexpr const char* levelPhaseName(LevelPhase phase) {
    switch (phase) {
        case LevelPhase::Playing:
            return "playing";
        case LevelPhase::Won:
            return "won";
        case LevelPhase::Bonus:
            return "bonus";
        case LevelPhase::Passed:
            return "passed";
        case LevelPhase::OutOfSteps:
            return "out of steps";
        case LevelPhase::Offered:
            return "offered";
        case LevelPhase::GivenUp:
            return "given up";
    }
    return "?";
}
