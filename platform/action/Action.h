#pragma once
// Actions change a node over time. The action manager steps every running action once per
// frame; a running action retains its target, so the target lives until the action ends.
//
// Timing is exact across compositions: when a part of a Sequence ends inside a step, the
// time left over flows into the next part in the same step, so a chain of delays lands
// where its durations add up, at any frame rate. Zero-length parts complete in the step
// that reaches them.
#include "platform/base/Ref.h"

namespace platform {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    virtual Action* clone() const = 0;
    virtual Action* reverse() const = 0;
    virtual void startWithTarget(Node* target);
    // Ends the action: the manager calls it when the action is removed or done.
    virtual void stop();
    // Advances by `dt` seconds of time.
    virtual void step(float dt) = 0;
    // Sets the action to `time` in [0, 1] of its duration.
    virtual void update(float time);
    virtual bool isDone() const;

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

// An action of known length.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float m_duration = 0;
};

// The base of timed actions; subclasses implement update(fraction).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return static_cast<float>(m_elapsed); }
    // Time of `dt` that went past the end in the last step (0 while running).
    float getOvershoot() const { return m_overshoot; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    // Summed in double: float sums of frame times drift a frame late over long delays.
    double m_elapsed = 0;
    float m_overshoot = 0;
    bool m_firstTick = true;
    // Bumped by every start: a composite whose part restarts it (a callback running the same
    // action again) sees the change and leaves the rest of the step to the new run.
    unsigned m_starts = 0;
};

// Happens at once: update(1) in the step that reaches it.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    bool m_done = false;
};

}  // namespace platform
