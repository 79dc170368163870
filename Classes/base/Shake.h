#pragma once
// A timed action that jiggles its target by a fresh random offset every frame and puts it
// back exactly where it started when it ends or is stopped.
#include "platform/action/Action.h"

// min + u × (max − min) with u = lrand48() × 2⁻³¹, a float from 0 to 1 (the float rounding of
// the largest draws reaches 1 itself, so the result may be max).
float fgRangeRand(float min, float max);

class Shake final : public platform::ActionInterval {
public:
    // Same strength on both axes.
    static Shake* create(float duration, float strength);
    static Shake* create(float duration, float strengthX, float strengthY);

    Shake() = default;
    ~Shake() override;
    // The interval set-up with `duration`; the strengths are stored only when it succeeds.
    bool initWithDuration(float duration, float strengthX, float strengthY);

    Shake* clone() const override;
    // Both strengths negated: the same effect, the offsets cover the same ranges.
    Shake* reverse() const override;
    // Remembers the target's position as the point to shake around.
    void startWithTarget(platform::Node* target) override;
    // Puts the target back at its starting position, then ends the action.
    void stop() override;
    // The fraction is not used: every frame draws a new offset.
    void update(float fraction) override;

    float getStrengthX() const { return m_fStrengthX; }
    float getStrengthY() const { return m_fStrengthY; }

private:
    float m_fInitialX = 0;
    float m_fInitialY = 0;
    float m_fStrengthX = 0;
    float m_fStrengthY = 0;
};
