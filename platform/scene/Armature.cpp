/*
 * Plays keyed skeletal movements and draws the pose they have reached. The animation object owns
 * the clock: play() only records what is wanted, and the next update() sends START, adds the
 * frame's time and reports the end or the wraps. Drawing reads that same clock and movement name
 * without changing them, so a stopped or finished armature keeps showing its last pose. The bone
 * data belongs to the manager's shared copy, fetched once when the armature is created, and an
 * armature without data draws nothing.
 */
#include "platform/scene/Armature.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/scene/ArmatureData.h"
#include "platform/scene/RenderTarget.h"
#include "platform/scene/SpriteFrameCache.h"

namespace platform {

namespace {

// A movement reaches its end within this much (float sums of frame times).
constexpr float kTimeTolerance = 1e-5f;

// Null both for an empty armature and for a name the data does not have, so callers need one test
// for the two.
const MovementData* movementOf(const ArmatureData* data, const std::string& name) {
    return data ? data->findMovement(name) : nullptr;
}

// Scales first, then rotates, then moves by the origin plus the key's offset. A rotation of 90 at
// scale 1 gives c = 0 and s = -1, so (a, b) is (0, -1): the bone's x axis turns clockwise to point
// down.
AffineTransform boneTransform(const BoneKey& pose, float originX, float originY) {
    const float radians = -pose.rotation * static_cast<float>(M_PI) / 180.0f;  // clockwise
    const float c = std::cos(radians), s = std::sin(radians);
    AffineTransform t;
    t.a = c * pose.scaleX;
    t.b = s * pose.scaleX;
    t.c = -s * pose.scaleY;
    t.d = c * pose.scaleY;
    t.tx = originX + pose.x;
    t.ty = originY + pose.y;
    return t;
}

}  // namespace

// --- ArmatureAnimation

void ArmatureAnimation::play(const std::string& movementName, int /*durationTo*/, int loop) {
    // An update() that is in the middle of sending events compares this number and stops when a
    // handler has started another movement.
    ++m_generation;
    m_movement = movementName;
    m_time = 0;
    m_loop = loop;
    m_complete = false;
    m_paused = false;
    m_playing = true;
    if (!movementOf(m_owner->m_data, movementName)) {
        logError("Armature \"%s\": no movement \"%s\"", m_owner->m_armatureName.c_str(),
                 movementName.c_str());
        // Reported as started and complete on the next frame, so chains waiting for the end go on.
        m_pendingUnknown = true;
        // At most one pending flag is set after play(): the unknown case sends its own START in
        // update().
        m_pendingStart = false;
        return;
    }
    m_pendingUnknown = false;
    m_pendingStart = true;
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const ArmatureData* data = m_owner->m_data;
    // A bad index becomes a name such as "#7", which takes play()'s path for unknown movements
    // (unless a movement bears that name), so START and COMPLETE still arrive.
    if (!data || index < 0 || static_cast<std::size_t>(index) >= data->movements.size()) {
        play("#" + std::to_string(index), durationTo, loop);
        return;
    }
    play(data->movements[static_cast<std::size_t>(index)].name, durationTo, loop);
}

// Sends no COMPLETE. The clock and the movement name stay, so draw() goes on showing the pose
// reached.
void ArmatureAnimation::stop() {
    ++m_generation;
    m_playing = false;
    m_pendingStart = false;
    m_pendingUnknown = false;
}

// Pending events wait too: a play() paused before the next update() sends its START only after
// resume(). isPlaying() stays true meanwhile.
void ArmatureAnimation::pause() { m_paused = true; }

void ArmatureAnimation::resume() { m_paused = false; }

int ArmatureAnimation::getCurrentFrameIndex() const {
    const MovementData* movement = movementOf(m_owner->m_data, m_movement);
    if (!movement) return 0;
    // The tolerance lifts a product such as 5.999995 to frame 6. At the end of 30 frames the
    // product is 30, which the clamp below brings back to 29.
    const int frame = static_cast<int>(std::floor(m_time * movement->frameRate + kTimeTolerance));
    return std::clamp(frame, 0, movement->frameCount - 1);
}

float ArmatureAnimation::getMovementDuration(const std::string& movementName) const {
    const MovementData* movement = movementOf(m_owner->m_data, movementName);
    return movement ? movement->duration() : 0;
}

std::vector<std::string> ArmatureAnimation::getMovementNames() const {
    std::vector<std::string> names;
    if (const ArmatureData* data = m_owner->m_data)
        for (const MovementData& m : data->movements) names.push_back(m.name);
    return names;
}

void ArmatureAnimation::update(float dt) {
    if (!m_playing || m_paused) return;
    const unsigned generation = m_generation;
    // Handlers may play another movement, stop, or replace the handler: each event goes
    // out through a copy, and nothing of an older play is sent after a new one began.
    auto send = [&](MovementEventType type) {
        if (m_callback) {
            MovementCallback callback = m_callback;
            // The handler gets this copy because a play() inside it overwrites m_movement while it
            // may still be reading its argument.
            const std::string movement = m_movement;
            callback(m_owner, type, movement);
        }
        // False once a handler called play() or stop(); the caller must then return without
        // touching the state. Reading the member here needs the armature alive after the handler,
        // which Armature::update ensures with its reference.
        return generation == m_generation;
    };

    if (m_pendingUnknown) {
        // The flags are settled before the events go out, so that they do not overwrite what a
        // handler's own play() has just set.
        m_pendingUnknown = false;
        m_playing = false;
        m_complete = true;
        if (send(MovementEventType::START)) send(MovementEventType::COMPLETE);
        return;
    }
    if (m_pendingStart) {
        // Cleared before sending: a handler that calls play() sets it again for the new movement,
        // and clearing it afterwards would lose that START.
        m_pendingStart = false;
        if (!send(MovementEventType::START)) return;
    }
    const MovementData* movement = movementOf(m_owner->m_data, m_movement);
    if (!movement) {
        m_playing = false;
        return;
    }
    const float duration = movement->duration();
    const bool loop = m_loop < 0 ? movement->loop : m_loop > 0;
    m_time += std::max(0.0f, dt) * m_speedScale;
    // Sixty steps of 1/60 may add up to slightly less than 1; the tolerance still ends a
    // one-second movement on the sixtieth.
    if (m_time + kTimeTolerance < duration) return;
    // A zero duration cannot loop, as the subtraction below would never shorten the time.
    if (!loop || duration <= 0) {
        m_time = duration;
        m_playing = false;
        m_complete = true;
        send(MovementEventType::COMPLETE);
        return;
    }
    // With a duration of 0.5 and the clock at 1.3, two passes leave 0.3 and two LOOP_COMPLETE
    // events follow. The cap bounds the work after a huge step; time left over is handled by the
    // next update().
    int wraps = 0;
    while (m_time + kTimeTolerance >= duration && wraps < 1000) {
        m_time -= duration;
        ++wraps;
    }
    // A wrap taken within the tolerance can leave a tiny negative remainder. The clock is final
    // before handlers run, so they read the new position.
    m_time = std::max(0.0f, m_time);
    for (int i = 0; i < wraps; ++i)
        if (!send(MovementEventType::LOOP_COMPLETE)) return;
}

// --- Armature

Armature::Armature() : m_animation(new ArmatureAnimation(this)) { m_anchor = Vec2(0.5f, 0.5f); }

Armature::~Armature() = default;

// An unknown name still gives an armature; null comes only from a failed Node::init(). The result
// is autoreleased, so the caller must retain it or add it to a parent to keep it.
Armature* Armature::create(const std::string& name) {
    auto* armature = new Armature();
    if (!armature->initWithName(name)) {
        PLATFORM_REPORT("Armature::create initialize return false");
        delete armature;
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

bool Armature::initWithName(const std::string& name) {
    if (!Node::init()) return false;
    m_armatureName = name;
    m_dataHold = ArmatureDataManager::getInstance().shareArmatureData(name);
    m_data = m_dataHold.get();
    if (!m_data) {
        // An empty armature (nothing drawn, movements end at once) keeps the caller going.
        logError("Armature: unknown armature \"%s\"", name.c_str());
        return true;
    }
    setContentSize(m_data->size);
    return true;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() { Node::onExit(); }

void Armature::update(float dt) {
    RefPtr<Armature> self(this);  // a movement handler may remove the armature
    m_animation->update(dt);
}

void Armature::draw(RenderTarget& target, const AffineTransform& world, uint8_t displayedOpacity) {
    if (!m_data || displayedOpacity == 0) return;
    const MovementData* movement = m_data->findMovement(m_animation->m_movement);
    // Before the first play(), or after an unknown name, the clock is at 0 and the first
    // movement's opening pose is shown.
    if (!movement && !m_data->movements.empty()) movement = &m_data->movements.front();
    if (!movement) return;
    // Kept fractional so that poseAt() can blend between keys. The cap holds the last frame until
    // the movement wraps or ends: with 10 frames, 9.5 becomes 9.
    const float frame =
        std::min(m_animation->m_time * movement->frameRate, static_cast<float>(movement->frameCount - 1));
    const float originX = m_contentSize.width / 2, originY = m_contentSize.height / 2;
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    for (const BoneData& bone : m_data->bones) {
        auto track = movement->tracks.find(bone.name);
        if (track == movement->tracks.end() || track->second.empty()) continue;
        const BoneKey pose = poseAt(track->second, frame);
        if (pose.display.empty() || pose.opacity <= 0) continue;
        SpriteFrame* picture = frames.getSpriteFrameByName(pose.display);
        if (!picture) continue;
        const AffineTransform boneToWorld = world.after(boneTransform(pose, originX, originY));
        // The quad is placed around the point the offset is measured from, not the middle of the
        // trimmed picture: a width of 40 with offset 5 spans -15 to 25, so trimming does not shift
        // the bone's pivot.
        const Size trimmed = picture->getRect().size;
        const float left = picture->getOffset().x - trimmed.width / 2, right = left + trimmed.width;
        const float bottom = picture->getOffset().y - trimmed.height / 2, top = bottom + trimmed.height;
        const Quad quad{boneToWorld.apply({left, bottom}), boneToWorld.apply({right, bottom}),
                        boneToWorld.apply({right, top}), boneToWorld.apply({left, top})};
        // Key opacity is clamped to 0..255 when read, so the product fits a byte: 200 with 127.5
        // gives 100.
        const auto alpha = static_cast<uint8_t>(std::lround(displayedOpacity * pose.opacity / 255.0f));
        target.drawTexture(picture->getRegion(), quad, Color4B(m_color.r, m_color.g, m_color.b, alpha));
    }
}

}  // namespace platform
