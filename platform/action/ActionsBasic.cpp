// The leaf actions: moves, scales, rotations, fades, delays and the instant ones.
#include <algorithm>
#include <cmath>

#include "platform/action/Actions.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace platform {

namespace {

// Gives the new action to the autorelease pool and returns it with its own type. Whoever wants to
// keep it past the draining of the pool must retain it, as the composites do with RefPtr.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Works in float because a fade downwards has a negative difference, then rounds to the nearest
// value: from 255 to 0 at t = 0.5 gives 127.5 and so 128. The clamp keeps a t outside 0 to 1 from
// wrapping round in the 8-bit result.
uint8_t lerpOpacity(uint8_t from, uint8_t to, float t) {
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// --- MoveTo

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->m_end = position;
    return autoreleased(action);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not in create(), since the node may move in between, for example
    // through an earlier part of a Sequence.
    if (target) m_start = target->getPosition();
}

void MoveTo::update(float t) {
    // Writes an absolute position, so moves made by others during the run are overwritten. From
    // (0, 0) to (100, 40), t = 0.25 gives (25, 10).
    if (m_target) m_target->setPosition(m_start + (m_end - m_start) * t);
}

// The start is left out on purpose of the copy's settings: the clone reads its own when it is
// started.
MoveTo* MoveTo::clone() const { return MoveTo::create(m_duration, m_end); }

MoveTo* MoveTo::reverse() const {
    logWarning("MoveTo::reverse has no meaning; the move is copied");
    return clone();
}

// --- MoveBy

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->m_delta = delta;
    return autoreleased(action);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // With both equal, the first update sees no movement by others.
    if (target) m_start = m_previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // Moves made by others while this runs (another MoveBy, a shake) are kept: only this
    // action's own share of the delta is applied.
    const Vec2 current = m_target->getPosition();
    // Example with a delta of 100 from x = 0: at t = 0.5 this action writes 50, then a shake
    // shifts the node to 53. The next update moves m_start to 3, and t = 0.6 gives 63, which is 60
    // of its own plus the 3 of the shake.
    m_start += current - m_previous;
    const Vec2 next = m_start + m_delta * t;
    m_target->setPosition(next);
    // Has to hold the position just written, or this action's own share would count as foreign
    // movement next time.
    m_previous = next;
}

MoveBy* MoveBy::clone() const { return MoveBy::create(m_duration, m_delta); }

MoveBy* MoveBy::reverse() const { return MoveBy::create(m_duration, Vec2(-m_delta.x, -m_delta.y)); }

// --- ScaleTo

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->m_endX = scaleX;
    action->m_endY = scaleY;
    return autoreleased(action);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Each axis keeps its own start, so a node with unequal scales reaches both ends at the same
    // time. A flipped axis going from -1 to 1 passes through 0 on the way.
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(m_duration, m_endX, m_endY); }

ScaleTo* ScaleTo::reverse() const {
    logWarning("ScaleTo::reverse has no meaning; the scale is copied");
    return clone();
}

// --- ScaleBy

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->m_byX = scaleX;
    action->m_byY = scaleY;
    return autoreleased(action);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!m_target) return;
    // The end is derived from the start found on the node: from 2 with a factor of 1.5 it is 3,
    // and t = 0.5 gives 2.5. Computing from the start each time keeps the factor from compounding
    // over the updates.
    m_target->setScaleX(m_startX + (m_startX * m_byX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_startY * m_byY - m_startY) * t);
}

ScaleBy* ScaleBy::clone() const { return ScaleBy::create(m_duration, m_byX, m_byY); }

ScaleBy* ScaleBy::reverse() const {
    // One axis at 0 is enough to give up, as its reciprocal below would divide by zero.
    if (m_byX == 0 || m_byY == 0) {
        logWarning("ScaleBy::reverse of a scale by 0 has no inverse; the scale is copied");
        return clone();
    }
    // Reciprocals undo the product: scaling by 4 and then by 0.25 returns to the first scale.
    return ScaleBy::create(m_duration, 1 / m_byX, 1 / m_byY);
}

// --- RotateTo

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->m_end = degrees;
    return autoreleased(action);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // For a node with skew X at 0 and skew Y at 180 this is 180, and update() adds it back on
    // every step.
    m_skewYOffset = target->getRotationSkewY() - target->getRotationSkewX();
    m_start = target->getRotation();
    // An angle within a turn is reached the short way round: the start is taken as the angle
    // equal to the current one (modulo 360) within half a turn of it. An angle beyond a full
    // turn asks for a spin ("rotate to 1500°") and is turned to all the way.
    if (std::fabs(m_end) > 360) return;
    // From 350 to 10 the difference is -340, which becomes 20 below, so the start turns into -10
    // and the node goes 20 degrees forward instead of 340 back. fmod keeps the sign of its first
    // operand, hence the two corrections.
    float diff = std::fmod(m_end - m_start, 360.0f);
    // A difference of exactly 180 either way is left alone, since both ways round are equally
    // long.
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    // The start is shifted rather than the end, so the node finishes at exactly the requested
    // angle and not at an equivalent one.
    m_start = m_end - diff;
}

void RotateTo::update(float t) {
    if (!m_target) return;
    const float angle = m_start + (m_end - m_start) * t;
    // The two skews are set one by one so that the offset between them survives: with an offset of
    // 180, an angle of 30 gives 30 and 210.
    m_target->setRotationSkewX(angle);
    m_target->setRotationSkewY(angle + m_skewYOffset);
}

RotateTo* RotateTo::clone() const { return RotateTo::create(m_duration, m_end); }

RotateTo* RotateTo::reverse() const {
    logWarning("RotateTo::reverse has no meaning; the rotation is copied");
    return clone();
}

// --- RotateBy

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->m_by = degrees;
    return autoreleased(action);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_start = target->getRotationSkewX();
    m_startY = target->getRotationSkewY();
}

void RotateBy::update(float t) {
    if (!m_target) return;
    // Computed from the stored start, so rounding errors do not add up over the steps. It also
    // means that a rotation made by others during the run is overwritten, unlike a move during
    // MoveBy.
    m_target->setRotationSkewX(m_start + m_by * t);
    m_target->setRotationSkewY(m_startY + m_by * t);
}

RotateBy* RotateBy::clone() const { return RotateBy::create(m_duration, m_by); }

RotateBy* RotateBy::reverse() const { return RotateBy::create(m_duration, -m_by); }

// --- fades

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->m_end = opacity;
    return autoreleased(action);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(lerpOpacity(m_start, m_end, t));
}

FadeTo* FadeTo::clone() const { return FadeTo::create(m_duration, m_end); }

// The end value alone decides, because m_start is not known before a run. A fade from 200 to 255
// thus reverses into a fade to 0, not to 200.
FadeTo* FadeTo::reverse() const {
    if (m_end == 255) return FadeOut::create(m_duration);
    if (m_end == 0) return FadeIn::create(m_duration);
    logWarning("FadeTo::reverse of a partial fade has no meaning; the fade is copied");
    return clone();
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    action->m_end = 255;
    return autoreleased(action);
}

// Overridden to keep the type; the inherited clone() would return a plain FadeTo.
FadeIn* FadeIn::clone() const { return FadeIn::create(m_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    action->m_end = 0;
    return autoreleased(action);
}

FadeOut* FadeOut::clone() const { return FadeOut::create(m_duration); }

// --- DelayTime

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}

DelayTime* DelayTime::clone() const { return DelayTime::create(m_duration); }

DelayTime* DelayTime::reverse() const { return clone(); }

// --- instants

CallFunc* CallFunc::create(const std::function<void()>& func) {
    auto* action = new CallFunc();
    action->m_func = func;
    return autoreleased(action);
}

void CallFunc::update(float) {
    // An empty function is skipped. The callback may stop or restart the action that contains this
    // one, so nothing is read from the action after the call; the composites check for this
    // themselves.
    if (m_func) m_func();
}

// Copies the function object: values it captured are duplicated, while captured pointers still
// refer to the same objects.
CallFunc* CallFunc::clone() const { return CallFunc::create(m_func); }

// A function has no known inverse. In a reversed Sequence the same call is made, at its mirrored
// place in the order.
CallFunc* CallFunc::reverse() const { return clone(); }

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    auto* action = new CallFuncN();
    action->m_func = func;
    return autoreleased(action);
}

void CallFuncN::update(float) {
    // The node comes from the current run, not from the creation, so a clone started on another
    // node passes that one.
    if (m_func) m_func(m_target);
}

CallFuncN* CallFuncN::clone() const { return CallFuncN::create(m_func); }

CallFuncN* CallFuncN::reverse() const { return clone(); }

Show* Show::create() { return autoreleased(new Show()); }

void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Show* Show::clone() const { return Show::create(); }

// The opposite is fixed and not the earlier state: a node that was visible before Show is hidden
// by the reversed action too.
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }

void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

Hide* Hide::clone() const { return Hide::create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->m_cleanup = cleanup;
    return autoreleased(action);
}

void RemoveSelf::update(float) {
    // Kept as the last act, since removing the node may stop this action and the composites around
    // it.
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(m_cleanup); }

// The former parent is not remembered, so a removal cannot be undone and is copied.
RemoveSelf* RemoveSelf::reverse() const { return clone(); }

}  // namespace platform
