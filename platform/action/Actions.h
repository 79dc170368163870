#pragma once
// The action set. Every create() returns an autoreleased action, never null.
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/action/Action.h"
#include "platform/base/Geometry.h"

namespace platform {

// Moves in a straight line to a fixed point from wherever the node stands at the start, so the
// speed depends on the distance.
class MoveTo final : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override;  // not meaningful: a copy (logged)
protected:
    Vec2 m_start, m_end;
};

// Moves by an offset and, unlike MoveTo, leaves room for other movers acting on the same node
// during the run.
class MoveBy final : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    // m_previous is the position this action wrote last. Any difference found on the next update
    // was made by others and is added to m_start.
    Vec2 m_delta, m_start, m_previous;
};

class ScaleTo final : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;

protected:
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

// Multiplies the scale found at the start: from 2, a factor of 1.5 ends at 3, and a factor of 1
// changes nothing.
class ScaleBy final : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

protected:
    float m_byX = 1, m_byY = 1, m_startX = 1, m_startY = 1;
};

class RotateTo final : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override;

protected:
    // Degrees. m_start may lie whole turns away from the angle the node reports, such as -10 for
    // 350.
    float m_start = 0, m_end = 0;
    float m_skewYOffset = 0;  // a mirrored node (rotation skew Y 180° apart) stays mirrored
};

// Turns by the full signed angle with no choice of the shorter way: 720 makes two turns.
class RotateBy final : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    // Each axis turns from its own start, so a mirrored node (skew Y 180) stays mirrored.
    float m_by = 0, m_start = 0, m_startY = 0;
};

// Open for derivation because FadeIn and FadeOut fix the end value and share its start, update and
// reverse.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override;

protected:
    uint8_t m_start = 255, m_end = 255;
};

// Fades to 255 from the current opacity, not from 0, so a full fade-in needs a node that is
// already at 0.
class FadeIn final : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

class FadeOut final : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

// Changes nothing on the node; its duration is what counts, as a gap between the parts of a
// Sequence.
class DelayTime final : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

// Easing wrappers: rate > 1 sharpens the curve.
class EaseIn : public ActionInterval {
public:
    static EaseIn* create(ActionInterval* inner, float rate);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    EaseIn* clone() const override;
    EaseIn* reverse() const override;

protected:
    // Driven by update() with an eased fraction, not by step(). It is still started and stopped
    // along with the wrapper.
    RefPtr<ActionInterval> m_inner;
    // Exponent of the curve, which EaseOut inverts; 1 leaves the timing linear.
    float m_rate = 2;
};

// Shares the start and stop of the inner action with EaseIn. The inherited reverse() tells the two
// apart by their dynamic type.
class EaseOut final : public EaseIn {
public:
    static EaseOut* create(ActionInterval* inner, float rate);
    void update(float t) override;
    EaseOut* clone() const override;
};

// Parts one after another; time left over by a part flows into the next in the same step.
class Sequence final : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        // The braces select the initializer_list overload, where each argument converts to
        // FiniteTimeAction* by itself, so different action types can be mixed. A literal nullptr
        // among the later arguments does not compile, since A cannot be deduced from it.
        return create({first, rest...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    // Index of the running part; equal to the number of parts once all have finished.
    std::size_t m_current = 0;
    // Set by the first start and not cleared by stop(). It keeps a sequence that was never started
    // from counting as done.
    bool m_started = false;
};

// Parts at the same time; lasts as long as the longest.
class Spawn final : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create({first, rest...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

protected:
    // No index or flag is kept beside them: a part that still has a target is running, one without
    // has finished or was not started.
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
};

// Runs the same action object again and again, and each round starts from the state the last one
// left, so a MoveBy of 10 repeated 3 times moves the node by 30.
class Repeat final : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

protected:
    RefPtr<FiniteTimeAction> m_inner;
    // m_done counts finished rounds of the current run. With m_times at 0 the inner action is not
    // started.
    unsigned m_times = 1, m_done = 0;
};

// Repeats forever; leftover time of each round flows into the next. Never done.
class RepeatForever final : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // A Sequence therefore does not get past a part of this type, and a Spawn holding one does not
    // finish until it is stopped.
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

protected:
    RefPtr<ActionInterval> m_inner;
};

class CallFunc final : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);
    void update(float) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

protected:
    std::function<void()> m_func;
};

// Calls with the target node.
class CallFuncN final : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& func);
    void update(float) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

protected:
    std::function<void(Node*)> m_func;
};

class Show final : public ActionInstant {
public:
    static Show* create();
    void update(float) override;
    Show* clone() const override;
    // Returns the common base because the opposite of Show is another class, Hide.
    ActionInstant* reverse() const override;
};

class Hide final : public ActionInstant {
public:
    static Hide* create();
    void update(float) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

// Removes the target from its parent (with cleanup by default).
class RemoveSelf final : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

protected:
    bool m_cleanup = true;
};

}  // namespace platform
