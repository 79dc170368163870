// Skeletal animations: bursts, beams, blasts, shimmer, the tapping hand and the rest. Each
// has its own small atlas; its frames are named "<armature>_<part>.png".
#include <cmath>

#include "Art.h"
#include "Pack.h"
#include "Shapes.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

// Collects one animation while it is in scope: pictures go to the atlas at once, bones gather in
// m_def, and the destructor hands the finished definition to the pack. Helpers take it by
// reference, since destroying a copy would hand the animation over a second time. The pack must
// outlive it.
class Effect {
public:
    Effect(Pack& pack, std::string name, std::string jsonName, std::string atlasName, int size, float seconds,
           bool loop)
        : m_pack(pack), m_atlas(std::move(atlasName)), m_json(std::move(jsonName)) {
        m_def.name = std::move(name);
        m_def.width = size;
        m_def.height = size;
        m_def.frameRate = 60;
        // At least two frames, so last() is 1 or more and the first and last keys fall on
        // different frames. 0.5 seconds gives 30 frames, numbered 0 to 29.
        m_def.frameCount = std::max(2, static_cast<int>(std::lround(seconds * 60)));
        m_def.loop = loop;
    }
    int last() const { return m_def.frameCount - 1; }
    // Clamped because the end of the animation rounds to one frame too many: in a half-second
    // effect at(0.5f) would be 30, but the last frame is 29. Two late times can therefore share a
    // frame.
    int at(float seconds) const { return std::min(last(), static_cast<int>(std::lround(seconds * 60))); }
    // Adds a picture to the effect's atlas; returns its frame name.
    std::string picture(const std::string& part, Canvas canvas) {
        // The returned name is what keys use as their display. Parts must differ within one
        // effect, or two pictures would share a name.
        std::string name = m_def.name + "_" + part + ".png";
        m_pack.atlas(m_atlas).add(name, std::move(canvas));
        return name;
    }
    // Callers fill the returned track before they add the next bone. Keep that order: the list
    // grows with each call and may move the tracks it holds.
    BoneTrack& bone(const std::string& name, int z) {
        m_def.bones.push_back(BoneTrack{name, z, {}});
        return m_def.bones.back();
    }
    // Runs at the closing brace of the effect's function, after the last bone and key are in
    // place, so no effect needs an explicit finishing call.
    ~Effect() { m_pack.animation(m_json, m_atlas, m_def); }

private:
    Pack& m_pack;
    std::string m_atlas;
    std::string m_json;
    ArmatureDef m_def;
};

// Sets both scales alike; a caller that wants a stretch changes scaleX or scaleY on the result.
// Opacity runs from 0 to 255, and y grows upwards here, unlike on a canvas. An empty display,
// paired with opacity 0, marks a bone as gone.
BoneKey key(int frame, const std::string& display, float x, float y, float scale, float opacity,
            float rotation = 0) {
    BoneKey k;
    k.frame = frame;
    k.display = display;
    k.x = x;
    k.y = y;
    k.scaleX = scale;
    k.scaleY = scale;
    k.opacity = opacity;
    k.rotation = rotation;
    return k;
}

// The radius stops a pixel short of the canvas edge. Callers give outer an alpha of 0, so the disc
// fades out instead of ending in a hard rim.
Canvas glow(int size, const Rgba& inner, const Rgba& outer) {
    Canvas c(size, size);
    float h = size / 2.0f;
    c.fill(circle(h, h, h - 1), radial(Vec2{h, h}, h - 1, inner, outer));
    return c;
}

Canvas ringPicture(int size, float thickness, const Rgba& colour) {
    Canvas c(size, size);
    float h = size / 2.0f;
    c.fill(ring(h, h, h - thickness, thickness), colour, 1, thickness * 0.8f);
    // A near-white band on the same radius, two fifths as thick: thickness 8 gets a core of 3.2,
    // with the colour showing on both sides.
    c.fill(ring(h, h, h - thickness, thickness * 0.4f), rgb(0xffffff, 0.8f));
    return c;
}

Canvas sparklePicture(int size, const Rgba& colour) {
    Canvas c(size, size);
    float h = size / 2.0f;
    drawSparkle(c, h, h, h - 1, colour);
    return c;
}

Canvas starPicture(int size, const Rgba& colour) {
    Canvas c(size, size);
    float h = size / 2.0f;
    glossyFill(c, star(h, h + 1, h - 2, (h - 2) * 0.45f, 5, 0), colour, 1.5f, 0);
    return c;
}

// Particles flying out from the centre: one bone each, fading as they go.
void burstParticles(Effect& e, const std::string& display, int count, float distance, float startScale,
                    float endScale, int endFrame, float spin, int z) {
    for (int i = 0; i < count; ++i) {
        // Particles are spaced evenly, with the ring turned 15 degrees so none starts straight up:
        // a count of 4 gives 15, 105, 195 and 285. Sine drives x and cosine y, so 0 is up and
        // angles run clockwise.
        float a = (360.0f * i / count + 15) * kPi / 180;
        // The name is built from z and the index, so two bursts in one effect need different z
        // values to keep their bones apart.
        BoneTrack& b = e.bone("particle" + std::to_string(z) + "_" + std::to_string(i), z);
        b.keys.push_back(key(0, display, 0, 0, startScale, 255, 0));
        b.keys.push_back(
            key(endFrame, display, distance * std::sin(a), distance * std::cos(a), endScale, 0, spin));
        // A burst that stops early gets an empty closing key on the last frame. When endFrame is
        // already the last frame, a second key there would collide with the one above.
        if (endFrame < e.last()) b.keys.push_back(key(e.last(), "", 0, 0, endScale, 0, spin));
    }
}

// A streak of light pointing right (its head at the right end): a spark's trail.
Canvas streakPicture(int w, int h, const Rgba& colour) {
    Canvas c(w, h);
    float cy = h / 2.0f;
    // The outline starts as a point at the tail, is widest at w - cy and closes in a short tip. At
    // 34 by 9, cy is 4.5, so the widest place is x 29.5 and the tip 33. Callers that turn it along
    // a path rely on the head being on the right.
    c.fill(polygon({Vec2{1, cy}, Vec2{w - cy, 1}, Vec2{w - 1.0f, cy}, Vec2{w - cy, h - 1.0f}}),
           linear(Vec2{1, cy}, withAlpha(colour, 0), Vec2{w - 1.0f, cy}, colour), 1, 1.5f);
    c.fill(circle(w - cy, cy, cy * 0.6f), rgb(0xffffff));
    return c;
}

// A sharp splinter: a shard of a burst piece, of ice or of earth.
Canvas shardPicture(int size, const Rgba& light, const Rgba& dark, const Rgba& edge, int variant) {
    Canvas c(size, size);
    // The outlines below are laid out on a 34-pixel square and scaled to the requested size: at
    // size 18 the factor is about 0.53, and the corner (15, 3) lands near (7.9, 1.6).
    float s = size / 34.0f;
    const std::vector<std::vector<Vec2>> outlines = {
        {Vec2{4, 28}, Vec2{15, 3}, Vec2{30, 22}},
        {Vec2{5, 10}, Vec2{26, 4}, Vec2{30, 26}, Vec2{12, 30}},
        {Vec2{3, 18}, Vec2{20, 4}, Vec2{31, 12}, Vec2{17, 30}},
    };
    std::vector<Vec2> points;
    // The variant wraps round the three outlines, so 3 draws the first one again.
    for (Vec2 p : outlines[variant % outlines.size()]) points.push_back(Vec2{p.x * s, p.y * s});
    Shape piece = polygon(points);
    // The grown edge colour goes down first, and the face covers all but a rim of 1.2 pixels. That
    // width does not scale with size, so small shards keep a readable edge.
    c.fill(grow(piece, 1.2f), edge);
    c.fill(piece, linear(Vec2{0, 3 * s}, light, Vec2{0, 30 * s}, dark));
    // Each outline lists its left end first and then climbs, so the first segment is the
    // upper-left side, where the highlight goes.
    c.fill(capsule(points[0], points[1], 0.9f), rgb(0xffffff, 0.7f));
    return c;
}

// Particles thrown out and falling: each a bone keyed along its arc (linear between keys),
// fading over the last part of its life. Angles in degrees, 0 up, clockwise.
struct Spray {
    // A frame name as returned by Effect::picture. spray() cuts its last four characters, the
    // ".png", to name the bones.
    std::string display;
    int count = 8;
    float fromAngle = 0, toAngle = 360;
    float speedMin = 200, speedMax = 400;  // points per second
    float gravity = 600;                   // points per second², downwards
    float startRadius = 0;
    // life is an upper limit: a particle gets between 75 and 100 percent of it, so 0.48 means 0.36
    // to 0.48 seconds.
    float delay = 0, life = 0.4f;  // seconds
    float startScale = 1, endScale = 0.4f;
    float spin = 0;          // degrees over the life (alternating sides)
    bool alongPath = false;  // turn the picture along its motion (streaks)
    // Picks the random layout and is also part of the bone names, so two sprays of the same
    // picture in one effect need different seeds.
    unsigned seed = 1;
    int z = 1;
};

// Turns one Spray into count bones. Per particle it draws a direction, speed, life and starting
// turn, then samples the flight at six moments and writes a key for each distinct frame. Straight
// lines between those keys stand in for the curve.
void spray(Effect& e, const Spray& s) {
    // A generator per spray keeps sprays independent, but its particles share the one sequence:
    // one more draw inside the loop would change the flights that follow.
    Lcg random(s.seed);
    const float kPiF = 3.14159265f;
    for (int i = 0; i < s.count; ++i) {
        // The sector is cut into count slices and a particle stays in the middle 70 percent of its
        // own, so the spread is uneven but without clumps. With 2 particles from -60 to 60, the
        // first lies between -51 and -9, the second between 9 and 51.
        float angle = s.fromAngle + (s.toAngle - s.fromAngle) * (i + random.uniform(0.15f, 0.85f)) / s.count;
        float a = angle * kPiF / 180;
        float speed = random.uniform(s.speedMin, s.speedMax);
        float life = s.life * random.uniform(0.75f, 1.0f);
        // turn0 is drawn even when alongPath replaces the rotation further down, so switching that
        // flag leaves the directions and speeds as they were.
        float turn0 = random.uniform(0, 360), spin = (i % 2 ? 1 : -1) * s.spin;
        float vx = speed * std::sin(a), vy = speed * std::cos(a);
        // Picture, seed and index together make the name: "yuans3_shard0.png" with seed 11 gives
        // "yuans3_shard0_11_0" for its first particle.
        BoneTrack& b = e.bone(s.display.substr(0, s.display.size() - 4) + "_" + std::to_string(s.seed) + "_" +
                                  std::to_string(i),
                              s.z);
        int first = e.at(s.delay);
        // A delayed particle needs an empty key on frame 0 to stay hidden until its start. Without
        // a delay, frame 0 belongs to the first flight key.
        if (first > 0) b.keys.push_back(key(0, "", 0, 0, s.startScale, 0));
        int previous = -1;
        const int steps = 5;
        for (int k = 0; k <= steps; ++k) {
            float t = life * k / steps;
            int frame = std::min(e.last(), e.at(s.delay + t));
            // Close samples can round to the same frame, and late ones are clamped to the last.
            // Skipping them keeps the frames of a bone strictly rising; previous starts at -1 so
            // that frame 0 gets through.
            if (frame <= previous) continue;
            previous = frame;
            float x = s.startRadius * std::sin(a) + vx * t;
            // Thrown motion with y upwards, so gravity is subtracted: at 700 a shard has dropped
            // about 81 points below its straight path after 0.48 seconds. A negative gravity makes
            // smoke and dust rise.
            float y = s.startRadius * std::cos(a) + vy * t - s.gravity * t * t / 2;
            float u = static_cast<float>(k) / steps;
            // Full opacity for the first 55 percent of the life, then a straight fade. Of the six
            // samples the first three have 255, and the others about 227, 113 and 0.
            float opacity = u < 0.55f ? 255 : 255 * (1 - (u - 0.55f) / 0.45f);
            float rotation = turn0 + spin * u;
            // The heading comes from the velocity at this moment, so a streak tips over as gravity
            // bends its path. The picture points right, which is rotation 0; the minus sign turns
            // an upward flight into -90.
            if (s.alongPath) rotation = -std::atan2(vy - s.gravity * t, vx) * 180 / kPiF;
            b.keys.push_back(key(frame, s.display, x, y, s.startScale + (s.endScale - s.startScale) * u,
                                 opacity, rotation));
        }
        // Hides the bone on the frame after its final key. The test keeps previous + 1 within the
        // animation.
        if (previous < e.last()) b.keys.push_back(key(previous + 1, "", 0, 0, s.endScale, 0));
    }
}

// Layers are stacked by z: flash 0, ring 1, shards 2, streaks 3, star sparks 4. Flash and ring are
// gone by 0.3 seconds, while the shards may fly until the end.
void pieceBurst(Pack& pack) {
    // A piece pops: a flash and a ring, shards thrown out and falling, sparks streaking away.
    Effect e(pack, "yuans3", "yuans3.ExportJson", "yuans30", 130, 0.5f, false);
    std::string flash = e.picture("flash", glow(90, rgb(0xffffff, 1), rgb(0xffd040, 0)));
    std::string ringFrame = e.picture("ring", ringPicture(110, 8, rgb(0xffc830, 0.95f)));
    std::string spark = e.picture("spark", starPicture(22, rgb(0xffd040)));
    std::string streak = e.picture("streak", streakPicture(34, 9, rgb(0xfff0a0)));
    std::vector<std::string> shards;
    for (int i = 0; i < 3; ++i)
        shards.push_back(e.picture("shard" + std::to_string(i),
                                   shardPicture(18, rgb(0xffffff), rgb(0xffd870), rgb(0xc08a20), i)));
    BoneTrack& f = e.bone("flash", 0);
    // The flash swells to 1.1 within 5 frames at full opacity, then fades until frame 18. The
    // quick rise against the slow fade gives the pop its punch.
    f.keys = {key(0, flash, 0, 0, 0.5f, 255), key(e.at(0.08f), flash, 0, 0, 1.1f, 255),
              key(e.at(0.3f), "", 0, 0, 1.3f, 0)};
    BoneTrack& r = e.bone("ring", 1);
    r.keys = {key(0, ringFrame, 0, 0, 0.3f, 255), key(e.at(0.22f), ringFrame, 0, 0, 1.0f, 160),
              key(e.at(0.3f), "", 0, 0, 1.1f, 0)};
    // A Spray has a single picture, so each shard shape gets its own. Their sectors, -60 to 60, 60
    // to 180 and 180 to 300, fill the circle without overlap.
    for (int i = 0; i < 3; ++i) {
        Spray shardSpray;
        shardSpray.display = shards[i];
        shardSpray.count = 2;
        shardSpray.fromAngle = i * 120.0f - 60;
        shardSpray.toAngle = i * 120.0f + 60;
        shardSpray.speedMin = 160;
        shardSpray.speedMax = 260;
        shardSpray.gravity = 700;
        shardSpray.startRadius = 8;
        shardSpray.life = 0.48f;
        shardSpray.startScale = 1.0f;
        shardSpray.endScale = 0.6f;
        shardSpray.spin = 300;
        // Different seeds keep the three shapes from flying in the same pattern.
        shardSpray.seed = 11 + i;
        shardSpray.z = 2;
        spray(e, shardSpray);
    }
    Spray streaks;
    streaks.display = streak;
    streaks.count = 8;
    streaks.speedMin = 220;
    streaks.speedMax = 320;
    streaks.gravity = 0;
    streaks.startRadius = 10;
    streaks.life = 0.3f;
    streaks.endScale = 0.5f;
    streaks.alongPath = true;
    streaks.seed = 21;
    streaks.z = 3;
    spray(e, streaks);
    burstParticles(e, spark, 4, 52, 1.0f, 0.3f, e.at(0.4f), 180, 4);
}

// Used for two animations of different length, so the phases are fractions of seconds: the
// gathering takes the first 40 percent, the pop the rest. Keep new timings relative too, or the
// shorter one will lose them.
void propBurst(Pack& pack, const std::string& name, const std::string& json, const std::string& atlas,
               float seconds) {
    // A prop is made: sparks rush in to the centre, then it pops with a flash and a ring.
    Effect e(pack, name, json, atlas, 140, seconds, false);
    std::string flash = e.picture("flash", glow(120, rgb(0xffffff, 1), rgb(0xff70c0, 0)));
    std::string spark = e.picture("spark", starPicture(26, rgb(0xffd040)));
    std::string streak = e.picture("streak", streakPicture(30, 8, rgb(0xffc0f0)));
    std::string ringFrame = e.picture("ring", ringPicture(120, 6, rgb(0xff9ae0, 0.95f)));
    // Frame 12 of 30 for the half-second version, frame 7 of 18 for the one of 0.3 seconds.
    int gather = e.at(seconds * 0.4f);
    for (int i = 0; i < 8; ++i) {
        float a = (i * 45.0f + 20) * kPi / 180;
        BoneTrack& b = e.bone("in" + std::to_string(i), 2);
        // The streak starts at (sin a, cos a) from the centre, so its way in is the negated
        // vector; the angle is then worked out as in spray().
        float angle = -std::atan2(-std::cos(a), -std::sin(a)) * 180 / kPi;  // head towards the centre
        // The streak fades in at radius 70, is brightest at 52 and shrinks to 6, then vanishes a
        // frame after gathering. std::max keeps the second key off frame 0, which the first one
        // holds.
        b.keys = {key(0, streak, 70 * std::sin(a), 70 * std::cos(a), 0.6f, 0, angle),
                  key(std::max(1, gather / 3), streak, 52 * std::sin(a), 52 * std::cos(a), 1.0f, 255, angle),
                  key(gather, streak, 6 * std::sin(a), 6 * std::cos(a), 0.5f, 200, angle),
                  key(gather + 1, "", 0, 0, 0.5f, 0)};
    }
    BoneTrack& f = e.bone("flash", 0);
    // The empty first key keeps the flash out of sight until the streaks arrive. The ring below
    // waits in the same way.
    f.keys = {key(0, "", 0, 0, 0.2f, 0), key(gather, flash, 0, 0, 0.3f, 255),
              key(e.at(seconds * 0.7f), flash, 0, 0, 1.1f, 230), key(e.last(), "", 0, 0, 1.2f, 0)};
    BoneTrack& r = e.bone("ring", 1);
    r.keys = {key(0, "", 0, 0, 0.2f, 0), key(gather, ringFrame, 0, 0, 0.2f, 255),
              key(e.last(), "", 0, 0, 1.15f, 0)};
    Spray pop;
    pop.display = spark;
    pop.count = 6;
    pop.speedMin = 150;
    pop.speedMax = 230;
    pop.gravity = 200;
    // The delay equals the gathering time, so the stars leave as the streaks meet. Delay and life
    // add up to the whole length, and no star is planned to outlast the effect.
    pop.delay = seconds * 0.4f;
    pop.life = seconds * 0.6f;
    pop.startScale = 0.8f;
    pop.endScale = 0.3f;
    pop.spin = 180;
    pop.seed = 31;
    pop.z = 3;
    spray(e, pop);
}

void clean(Pack& pack) {
    Effect e(pack, "clean", "cleanAnim.ExportJson", "clean", 120, 0.4f, false);
    std::string flash = e.picture("flash", glow(100, rgb(0xffffff, 1), rgb(0xa0e0ff, 0)));
    std::string spark = e.picture("spark", sparklePicture(24, rgb(0xffffff)));
    BoneTrack& f = e.bone("flash", 0);
    f.keys = {key(0, flash, 0, 0, 0.3f, 255), key(e.last(), "", 0, 0, 1.2f, 0)};
    // The burst runs to the last frame, so burstParticles adds no closing key of its own.
    burstParticles(e, spark, 4, 45, 1.0f, 0.3f, e.last(), 90, 1);
    Spray glints;
    // Pictures can be added between bones; what counts is that the name exists before spray()
    // reads it.
    glints.display = e.picture("streak", streakPicture(26, 7, rgb(0xc0f0ff)));
    glints.count = 6;
    glints.speedMin = 160;
    glints.speedMax = 240;
    glints.gravity = 0;
    glints.startRadius = 8;
    glints.life = 0.3f;
    glints.alongPath = true;
    glints.seed = 41;
    glints.z = 2;
    spray(e, glints);
}

void bombBlast(Pack& pack) {
    Effect e(pack, "zadan1", "zadan1.ExportJson", "zadan10", 160, 0.6f, false);
    Canvas cloud(150, 150);
    // Nine overlapping puffs, 40 degrees apart. Their centres lie 38 from the middle and their
    // radius is 30, so the cloud reaches 68 of the 75 pixels available. On a canvas y runs down,
    // hence the minus before the cosine.
    for (int i = 0; i < 9; ++i) {
        float a = i * 40 * kPi / 180;
        cloud.fill(circle(75 + 38 * std::sin(a), 75 - 38 * std::cos(a), 30),
                   radial(Vec2{75, 75}, 75, rgb(0xffe080), rgb(0xff5a10, 0.9f)));
    }
    // The puffs leave a gap of radius 8 in the middle; the hot core covers it and is drawn last to
    // lie on top.
    cloud.fill(circle(75, 75, 45), radial(Vec2{75, 75}, 45, rgb(0xffffff), rgb(0xffd040)));
    std::string fire = e.picture("fire", std::move(cloud));
    std::string flash = e.picture("flash", glow(160, rgb(0xffffff, 1), rgb(0xffe060, 0)));
    std::string wave = e.picture("wave", ringPicture(160, 8, rgb(0xffb040, 0.9f)));
    std::string ember = e.picture("ember", glow(24, rgb(0xffffff), rgb(0xff7020, 0)));
    BoneTrack& f = e.bone("flash", 0);
    f.keys = {key(0, flash, 0, 0, 0.3f, 255), key(e.at(0.1f), flash, 0, 0, 1.2f, 255),
              key(e.at(0.3f), "", 0, 0, 1.3f, 0)};
    BoneTrack& w = e.bone("wave", 1);
    // The ring is already transparent at 0.45 seconds, and the empty key then ends it at the same
    // scale.
    w.keys = {key(0, wave, 0, 0, 0.2f, 255), key(e.at(0.45f), wave, 0, 0, 1.3f, 0),
              key(e.last(), "", 0, 0, 1.3f, 0)};
    BoneTrack& c = e.bone("fire", 2);
    // The fireball keeps turning as it grows, 40 degrees by 0.2 seconds and 90 by the end, which
    // hides that it is a single still picture.
    c.keys = {key(0, fire, 0, 0, 0.3f, 255, 0), key(e.at(0.2f), fire, 0, 0, 1.0f, 255, 40),
              key(e.last(), "", 0, 0, 1.15f, 0, 90)};
    burstParticles(e, ember, 8, 95, 1.2f, 0.5f, e.at(0.5f), 0, 3);
    // Debris flung high and falling, sparks streaking out, smoke left hanging.
    for (int i = 0; i < 3; ++i) {
        Spray debris;
        debris.display = e.picture("debris" + std::to_string(i),
                                   shardPicture(20, rgb(0x8a8fa0), rgb(0x3a3f4c), rgb(0x1a1c24), i));
        debris.count = 3;
        debris.fromAngle = i * 120.0f;
        debris.toAngle = i * 120.0f + 120;
        debris.speedMin = 260;
        debris.speedMax = 380;
        // Strong enough to bring pieces down within the effect: one thrown straight up at 380
        // peaks about 80 points higher after 0.42 seconds.
        debris.gravity = 900;
        debris.startRadius = 15;
        debris.life = 0.58f;
        debris.startScale = 1.1f;
        debris.endScale = 0.7f;
        debris.spin = 420;
        debris.seed = 51 + i;
        debris.z = 4;
        spray(e, debris);
    }
    Spray sparks;
    sparks.display = e.picture("streak", streakPicture(44, 10, rgb(0xffd060)));
    sparks.count = 12;
    sparks.speedMin = 380;
    sparks.speedMax = 520;
    sparks.gravity = 300;
    sparks.startRadius = 20;
    sparks.life = 0.35f;
    sparks.alongPath = true;
    sparks.seed = 61;
    sparks.z = 5;
    spray(e, sparks);
    Spray smoke;
    smoke.display = e.picture("smoke", glow(60, rgb(0x9a9090, 0.7f), rgb(0x6a6060, 0)));
    smoke.count = 6;
    smoke.speedMin = 60;
    smoke.speedMax = 110;
    // Negative, so the smoke drifts up, about 9 points in 0.48 seconds. It starts at 0.12 seconds,
    // after the flash has peaked, and grows while it fades.
    smoke.gravity = -80;
    smoke.startRadius = 30;
    smoke.delay = 0.12f;
    smoke.life = 0.48f;
    smoke.startScale = 0.6f;
    smoke.endScale = 1.4f;
    smoke.seed = 71;
    smoke.z = 1;
    spray(e, smoke);
}

void hintShimmer(Pack& pack) {
    Effect e(pack, "tishi", "tishi.ExportJson", "tishi0", 80, 1.0f, true);
    std::string halo = e.picture("halo", ringPicture(76, 5, rgb(0xfff6a0, 0.9f)));
    std::string spark = e.picture("spark", sparklePicture(22, rgb(0xffffff)));
    BoneTrack& h = e.bone("halo", 0);
    // The first and last keys are the same, so the pulse repeats without a jump.
    h.keys = {key(0, halo, 0, 0, 0.9f, 120), key(e.at(0.5f), halo, 0, 0, 1.05f, 255),
              key(e.last(), halo, 0, 0, 0.9f, 120)};
    BoneTrack& s = e.bone("spark", 1);
    // Five keys for four quarter turns: the fifth has the position and scale of the first, and its
    // rotation of 360 looks like 0. Its time, 1 second, is clamped to the last frame, which closes
    // the loop.
    for (int i = 0; i <= 4; ++i) {
        float a = i * 90 * kPi / 180;
        s.keys.push_back(key(e.at(0.25f * i), spark, 30 * std::sin(a), 30 * std::cos(a), i % 2 ? 1.0f : 0.6f,
                             255, i * 90.0f));
    }
}

void hammer(Pack& pack) {
    Effect e(pack, "cuizhi", "cuizhi.ExportJson", "cuizhi0", 140, 0.6f, false);
    Canvas head(90, 90);
    Shape handle = box(40, 30, 50, 88, 4);
    head.fill(grow(handle, 1.5f), rgb(0x4a2a10));
    head.fill(handle, rgb(0xc8884a));
    glossyFill(head, box(10, 6, 80, 36, 6), rgb(0x8a94a8), 2, 2);
    std::string tool = e.picture("hammer", std::move(head));
    std::string impact = e.picture("impact", starPicture(90, rgb(0xfff06a)));
    BoneTrack& t = e.bone("hammer", 1);
    // The hammer swings from 50 to -40 degrees and snaps to 10 at 0.3 seconds. The impact star
    // below appears on that same frame, so change both times together.
    t.keys = {key(0, tool, 30, 40, 1, 255, 50), key(e.at(0.2f), tool, 20, 30, 1, 255, -40),
              key(e.at(0.3f), tool, 10, 20, 1, 255, 10), key(e.last(), "", 10, 20, 1, 0, 10)};
    BoneTrack& i = e.bone("impact", 0);
    i.keys = {key(0, "", 0, 0, 0.2f, 0), key(e.at(0.3f), impact, 0, 0, 0.3f, 255),
              key(e.last(), impact, 0, 0, 1.3f, 0, 30)};
}

// The burst star is at full size by 0.15 seconds and fades by the end, while the small stars live
// up to 0.38 seconds of the 0.4.
void monsterHit(Pack& pack) {
    Effect e(pack, "shoujit", "shoujit.ExportJson", "shoujit0", 160, 0.4f, false);
    std::string bang = e.picture("bang", starPicture(110, rgb(0xffe040)));
    std::string wave = e.picture("wave", ringPicture(150, 6, rgb(0xffffff, 0.9f)));
    BoneTrack& b = e.bone("bang", 1);
    b.keys = {key(0, bang, 0, 0, 0.3f, 255, 0), key(e.at(0.15f), bang, 0, 0, 1.0f, 255, 20),
              key(e.last(), "", 0, 0, 1.2f, 0, 30)};
    BoneTrack& w = e.bone("wave", 0);
    w.keys = {key(0, wave, 0, 0, 0.2f, 255), key(e.last(), "", 0, 0, 1.2f, 0)};
    Spray stars;
    stars.display = e.picture("star", starPicture(24, rgb(0xfff27a)));
    stars.count = 6;
    stars.speedMin = 220;
    stars.speedMax = 300;
    stars.gravity = 500;
    stars.startRadius = 20;
    stars.life = 0.38f;
    stars.endScale = 0.5f;
    stars.spin = 240;
    stars.seed = 81;
    stars.z = 2;
    spray(e, stars);
}

// Shared by lineBeam and rocketFlight so both show the same rocket. It faces right: a heading of 0
// flies right, 180 left.
Canvas rocketPicture() {
    Canvas c(70, 40);
    drawRocket(c, 35, 20, 66, 90);
    return c;
}

void lineBeam(Pack& pack) {
    // Crosses the whole board from the prop's cell: the prop's two rockets (the same drawing
    // as the prop) shoot off both ways, each leaving a trail of sparks; the band of light
    // grows to 1300 points (beyond nine cells on either side) in a fifth of a second, then
    // fades. Drawn along a row; the column's beam is this one turned.
    Effect e(pack, "henshu1", "henshu1.ExportJson", "henshu10", 200, 0.5f, false);
    Canvas band(260, 60);
    band.fill(box(0, 4, 260, 56, 26), linear(Vec2{0, 4}, rgb(0x60c0ff, 0), Vec2{0, 30}, rgb(0xa0e8ff, 0.9f)),
              1, 6);
    band.fill(box(0, 4, 260, 56, 26), linear(Vec2{0, 30}, rgb(0xa0e8ff, 0.9f), Vec2{0, 56}, rgb(0x60c0ff, 0)),
              0.6f, 6);
    band.fill(box(0, 24, 260, 36, 6), rgb(0xffffff), 1, 3);
    std::string beam = e.picture("beam", std::move(band));
    std::string core = e.picture("core", glow(100, rgb(0xffffff), rgb(0x80d0ff, 0)));
    std::string rocket = e.picture("rocket", rocketPicture());
    std::string spark = e.picture("spark", starPicture(30, rgb(0xffe060)));
    std::string smoke = e.picture("smoke", glow(48, rgb(0xffffff, 0.85f), rgb(0xc0e0ff, 0)));
    BoneTrack& b = e.bone("beam", 0);
    // key() scales both axes alike, so the width is set separately. The band is 260 wide: 0.3
    // gives 78 points at the start and 5.0 gives 1300. At the end it keeps its length and thins to
    // 0.3 of its height.
    BoneKey start = key(0, beam, 0, 0, 1, 255);
    start.scaleX = 0.3f;
    BoneKey full = key(e.at(0.2f), beam, 0, 0, 1, 255);
    full.scaleX = 5.0f;
    BoneKey gone = key(e.last(), "", 0, 0, 1, 0);
    gone.scaleX = 5.0f;
    gone.scaleY = 0.3f;
    b.keys = {start, full, gone};
    BoneTrack& c = e.bone("core", 1);
    c.keys = {key(0, core, 0, 0, 0.5f, 255), key(e.at(0.2f), core, 0, 0, 1.2f, 255),
              key(e.last(), "", 0, 0, 0.6f, 0)};
    // Half the full beam is 650 points, so each rocket ends just past the tip of the light.
    const float reach = 660, flight = 0.32f;
    for (float side : {1.0f, -1.0f}) {
        std::string tag = side > 0 ? "right" : "left";
        float heading = side > 0 ? 0.0f : 180.0f;
        // Sparks and puffs shed along the way, scattering behind where the rocket passed.
        for (int k = 1; k <= 7; ++k) {
            // Time and place use the same fraction of the flight, so a puff lights up about when
            // the rocket passes: k = 4 gives 0.16 seconds and 330 points. A change to reach or
            // flight carries over to the trail.
            float t = flight * k / 8, x = side * reach * k / 8;
            BoneTrack& trail = e.bone("trail_" + tag + std::to_string(k), 2);
            // Odd steps shed a star, even ones smoke. Over the next 0.16 seconds a puff slides 30
            // points back towards the centre and moves to a height of -8, 14 or -30, by k % 3, so
            // the trail does not end in a line.
            trail.keys = {key(0, "", x, 0, 1, 0),
                          key(e.at(t), k % 2 ? spark : smoke, x, 0, 1.0f, 255, k * 40.0f),
                          key(std::min(e.last(), e.at(t + 0.16f)), k % 2 ? spark : smoke, x - side * 30,
                              (k % 3 - 1) * 22.0f - 8, 0.4f, 0, k * 40.0f + 90)};
        }
        BoneTrack& r = e.bone("rocket_" + tag, 3);
        // The rocket reaches its end on frame 19 and is gone on frame 20, while the band and the
        // last puffs are still fading.
        r.keys = {key(0, rocket, 0, 0, 0.8f, 255, heading),
                  key(e.at(flight), rocket, side * reach, 0, 1.0f, 255, heading),
                  key(e.at(flight) + 1, "", side * reach, 0, 1.0f, 0, heading)};
    }
}

void rocketFlight(Pack& pack) {
    // The row item flying to the right (the game moves the armature): the prop's rocket,
    // its flame flickering, sparks falling behind.
    Effect e(pack, "jiac1", "jiac1.ExportJson", "jiac10", 120, 0.3f, true);
    std::string rocket = e.picture("rocket", rocketPicture());
    Canvas flame(80, 40);
    // The flame is white at its right end, next to the rocket, and clear at the left, where it
    // trails off.
    flame.fill(ellipse(44, 20, 36, 14), linear(Vec2{80, 0}, rgb(0xffffff), Vec2{0, 0}, rgb(0xff6020, 0)));
    std::string fire = e.picture("flame", std::move(flame));
    std::string spark = e.picture("spark", starPicture(16, rgb(0xffe060)));
    BoneTrack& f = e.bone("flame", 0);
    // The flame stretches to 1.3 and dims halfway through, and the last key repeats the first so
    // the flicker loops cleanly.
    BoneKey k0 = key(0, fire, -62, 0, 1, 255), k1 = key(e.at(0.15f), fire, -64, 0, 1, 200),
            k2 = key(e.last(), fire, -62, 0, 1, 255);
    k1.scaleX = 1.3f;
    f.keys = {k0, k1, k2};
    for (int i = 0; i < 4; ++i) {
        // Each spark falls back behind the rocket over the loop, one after another.
        BoneTrack& s = e.bone("spark" + std::to_string(i), 1);
        // Starts are 0.075 seconds apart, spreading the four sparks over the loop of 18 frames.
        int born = e.at(0.075f * i);
        float y = (i % 2 ? 1 : -1) * 6.0f;
        if (born > 0) s.keys.push_back(key(0, "", -40, y, 1, 0));
        s.keys.push_back(key(born, spark, -40, y, 1.0f, 255, 0));
        // A spark normally takes 12 frames to fall back. The third is born on frame 9 and would
        // end on 21, so it is clamped to 17 and covers the same distance faster.
        s.keys.push_back(key(std::min(e.last(), born + 12), spark, -110, y - 14, 0.4f, 0, 180));
        // Only a spark that finishes before the last frame needs hiding afterwards; born + 13 is
        // then still inside the loop.
        if (born + 12 < e.last()) s.keys.push_back(key(born + 13, "", -40, y, 1, 0));
    }
    BoneTrack& r = e.bone("rocket", 2);
    r.keys = {key(0, rocket, 0, 0, 1, 255, 0), key(e.at(0.15f), rocket, 0, 2, 1, 255, 0),
              key(e.last(), rocket, 0, 0, 1, 255, 0)};
}

void fireball(Pack& pack) {
    // The column item rising up the board, shedding embers.
    Effect e(pack, "huoqiu1", "huoqiu1.ExportJson", "huoqiu10", 120, 0.3f, true);
    Canvas ball(60, 60);
    // The gradient's centre is 4 pixels above the ball's, so the hot spot sits high, on the side
    // it climbs towards.
    ball.fill(circle(30, 30, 28), radial(Vec2{30, 26}, 28, rgb(0xffffff), rgb(0xff6a10, 0.9f)));
    std::string core = e.picture("ball", std::move(ball));
    Canvas tail(44, 90);
    tail.fill(ellipse(22, 50, 18, 40), linear(Vec2{0, 10}, rgb(0xffe060), Vec2{0, 90}, rgb(0xff3010, 0)));
    std::string trail = e.picture("tail", std::move(tail));
    BoneTrack& t = e.bone("tail", 0);
    // The tail hangs 50 points below the ball, bright at the top and clear at the bottom. Midway
    // it stretches by a quarter, and the end matches the start for the loop.
    BoneKey a = key(0, trail, 0, -50, 1, 230), b = key(e.at(0.15f), trail, 0, -54, 1, 255),
            c = key(e.last(), trail, 0, -50, 1, 230);
    b.scaleY = 1.25f;
    t.keys = {a, b, c};
    // Embers shed one after another, falling back below the ball as it climbs.
    std::string ember = e.picture("ember", glow(18, rgb(0xffffff), rgb(0xff7020, 0)));
    for (int i = 0; i < 4; ++i) {
        BoneTrack& s = e.bone("ember" + std::to_string(i), 0);
        int born = e.at(0.075f * i);
        // Sides alternate and the distance grows: -8, 12, -16, 20. Falling back, an ember spreads
        // to 1.8 times that, so the wake opens out like a fan.
        float x = (i % 2 ? 1 : -1) * (8.0f + 4 * i);
        if (born > 0) s.keys.push_back(key(0, "", x, -30, 1, 0));
        s.keys.push_back(key(born, ember, x, -30, 1.2f, 255));
        s.keys.push_back(key(std::min(e.last(), born + 12), ember, x * 1.8f, -105, 0.4f, 0));
        if (born + 12 < e.last()) s.keys.push_back(key(born + 13, "", x, -30, 1, 0));
    }
    BoneTrack& o = e.bone("ball", 1);
    // One full turn per loop, with 180 as the middle key: 360 at the end looks the same as 0 at
    // the start.
    o.keys = {key(0, core, 0, 0, 1, 255, 0), key(e.at(0.15f), core, 0, 0, 1.08f, 255, 180),
              key(e.last(), core, 0, 0, 1, 255, 360)};
}

void confetti(Pack& pack) {
    Effect e(pack, "xxbz", "xxbz.ExportJson", "xxbz0", 600, 2.0f, true);
    const int colours[] = {0xff4a6a, 0xffd040, 0x4ad0ff, 0x7ae05a, 0xb070ff};
    std::vector<std::string> pieces;
    for (int i = 0; i < 5; ++i) {
        Canvas c(18, 28);
        c.fill(box(2, 2, 16, 26, 3), rgb(colours[i]));
        pieces.push_back(e.picture("paper" + std::to_string(i), std::move(c)));
    }
    // The fixed seed gives the same arrangement on each run. Draws come in the order x, drift,
    // phase, so adding one changes the papers that follow.
    Lcg random(7);
    for (int i = 0; i < 14; ++i) {
        BoneTrack& b = e.bone("paper" + std::to_string(i), i);
        float x = random.uniform(-280, 280), drift = random.uniform(-60, 60);
        float offsetTime = random.uniform(0, 2.0f);
        // The frame where the paper reaches the bottom. With a phase of 0.5 seconds it starts at y
        // 150 and has 1.5 seconds left to fall, which makes split 90.
        int split = e.at(2.0f - offsetTime);
        // Each paper falls the full height once per loop, starting at its own phase.
        float yAtStart = 300 - 600 * (offsetTime / 2.0f);
        // Fourteen papers share five pictures in turn, so paper 5 has the colour of paper 0.
        const std::string& display = pieces[i % pieces.size()];
        b.keys.push_back(key(0, display, x, yAtStart, 1, 255, 0));
        if (split > 0 && split < e.last()) {
            b.keys.push_back(key(split, display, x + drift, -300, 1, 255, 540));
            // The jump from -300 back to 300 takes a single frame, so no position between the two
            // is shown.
            b.keys.push_back(key(split + 1, display, x, 300, 1, 255, 0));
        }
        // After the jump the paper falls again for the rest of the loop and ends about where it
        // began, so its height carries on when frame 0 returns.
        b.keys.push_back(key(e.last(), display, x + drift * (offsetTime / 2.0f), yAtStart - 1, 1, 255,
                             540 * (offsetTime / 2.0f)));
    }
}

void starBurst(Pack& pack) {
    Effect e(pack, "slxc1", "slxc1.ExportJson", "slxc10", 200, 0.5f, false);
    std::string flash = e.picture("flash", glow(180, rgb(0xffffff), rgb(0xffe060, 0)));
    std::string spark = e.picture("spark", starPicture(30, rgb(0xffd040)));
    BoneTrack& f = e.bone("flash", 0);
    f.keys = {key(0, flash, 0, 0, 0.2f, 255), key(e.at(0.2f), flash, 0, 0, 1.0f, 255),
              key(e.last(), "", 0, 0, 1.2f, 0)};
    // Here the stars live until the last frame, while the streaks below last at most 0.45 of the
    // 0.5 seconds.
    burstParticles(e, spark, 8, 90, 1.0f, 0.4f, e.last(), 180, 1);
    Spray streaks;
    streaks.display = e.picture("streak", streakPicture(40, 10, rgb(0xfff0a0)));
    streaks.count = 10;
    streaks.speedMin = 300;
    streaks.speedMax = 420;
    streaks.gravity = 250;
    streaks.startRadius = 16;
    streaks.life = 0.45f;
    streaks.alongPath = true;
    streaks.seed = 131;
    streaks.z = 2;
    spray(e, streaks);
}

void levelHighlight(Pack& pack) {
    Effect e(pack, "xzgq", "xzgq.ExportJson", "xzgq0", 120, 1.2f, true);
    std::string halo = e.picture("halo", glow(120, rgb(0xfff6a0, 0.9f), rgb(0xffa020, 0)));
    std::string circleFrame = e.picture("ring", ringPicture(110, 5, rgb(0xffffff, 0.9f)));
    BoneTrack& h = e.bone("halo", 0);
    // The halo swells and settles back to its first key, so it breathes without a step at the
    // loop.
    h.keys = {key(0, halo, 0, 0, 0.85f, 180), key(e.at(0.6f), halo, 0, 0, 1.05f, 255),
              key(e.last(), halo, 0, 0, 0.85f, 180)};
    BoneTrack& r = e.bone("ring", 1);
    // The ring is fully transparent when it reaches 1.1, which hides its jump back to 0.6 as the
    // loop restarts.
    r.keys = {key(0, circleFrame, 0, 0, 0.6f, 255), key(e.last(), circleFrame, 0, 0, 1.1f, 0)};
}

// One routine for two materials: ice picks the colours, the second kind of particle and its
// motion, while the timing and the throw of the shards are shared. A change to the shared values
// affects both animations.
void shatter(Pack& pack, const std::string& name, const std::string& atlas, bool ice) {
    // Ice bursts into glassy splinters and glints; a clod crumbles into clumps and dust.
    Effect e(pack, name, name + ".ExportJson", atlas, 140, 0.55f, false);
    std::string puff =
        e.picture("puff", glow(100, ice ? rgb(0xffffff, 0.9f) : rgb(0xe8d0b0, 0.8f), rgb(0xffffff, 0)));
    BoneTrack& p = e.bone("puff", 0);
    p.keys = {key(0, puff, 0, 0, 0.4f, 255), key(e.at(0.35f), "", 0, 0, 1.2f, 0)};
    for (int i = 0; i < 3; ++i) {
        Canvas piece = ice ? shardPicture(30, rgb(0xf4feff), rgb(0x8fd3f2), rgb(0x3a8ec0), i)
                           : shardPicture(28, rgb(0xc98a4b), rgb(0x7a4a22), rgb(0x4a2c12), i);
        Spray shards;
        shards.display = e.picture("shard" + std::to_string(i), std::move(piece));
        shards.count = 3;
        // The sectors run from -50 to 70, 70 to 190 and 190 to 310, so the three shapes together
        // cover the circle once.
        shards.fromAngle = i * 120.0f - 50;
        shards.toAngle = i * 120.0f + 70;
        shards.speedMin = 150;
        shards.speedMax = 260;
        shards.gravity = 800;
        shards.startRadius = 10;
        shards.life = 0.55f;
        shards.startScale = 1.0f;
        shards.endScale = 0.65f;
        shards.spin = 360;
        // Separate seed ranges, 91 to 93 for ice and 101 to 103 for earth, keep the two from
        // breaking in the same pattern.
        shards.seed = (ice ? 91 : 101) + i;
        shards.z = 2;
        spray(e, shards);
    }
    Spray bits;
    bits.display = ice ? e.picture("glint", streakPicture(28, 7, rgb(0xe0faff)))
                       : e.picture("dust", glow(26, rgb(0xd8b890, 0.9f), rgb(0xa08060, 0)));
    bits.count = 8;
    bits.speedMin = ice ? 240.0f : 60.0f;
    bits.speedMax = ice ? 340.0f : 120.0f;
    // Glints are quick and fall, shrinking and turned along their flight. Dust is slow and, with
    // negative gravity, floats up while growing to 1.5; its round picture has no direction to
    // turn.
    bits.gravity = ice ? 200.0f : -40.0f;
    bits.startRadius = 12;
    bits.life = 0.4f;
    bits.startScale = ice ? 1.0f : 0.7f;
    bits.endScale = ice ? 0.4f : 1.5f;
    bits.alongPath = ice;
    bits.seed = ice ? 111 : 121;
    bits.z = 3;
    spray(e, bits);
}

void tappingHand(Pack& pack) {
    Effect e(pack, "dianji_shou", "dianji_shou.ExportJson", "dianji_shou0", 120, 1.0f, true);
    Canvas hand(70, 90);
    Shape finger = box(22, 4, 36, 50, 7);
    Shape palm = box(18, 36, 60, 84, 16);
    Shape knuckles = unite(box(36, 30, 48, 56, 6), box(47, 34, 58, 58, 5));
    // The pivot (15, 57) is the middle of the thumb's own box, so it tilts in place instead of
    // swinging away from the palm.
    Shape thumb = rotated(box(8, 44, 22, 70, 7), 15, 57, -30);
    // The parts are merged before drawing, so the outline runs round the whole hand and no seams
    // show where fingers meet the palm.
    Shape whole = unite(unite(finger, palm), unite(knuckles, thumb));
    // Shadow, outline, skin and nail are painted from back to front; another order would bury the
    // later ones.
    hand.fill(offset(whole, 2, 3), rgb(0x000000, 0.25f), 1, 3);
    hand.fill(grow(whole, 2), rgb(0x5a3a2a));
    hand.fill(whole, linear(Vec2{0, 4}, rgb(0xfff0e0), Vec2{0, 84}, rgb(0xf0c8a8)));
    hand.fill(box(24, 6, 34, 14, 4), rgb(0xffffff, 0.8f));
    std::string handFrame = e.picture("hand", std::move(hand));
    std::string ripple = e.picture("ripple", ringPicture(70, 4, rgb(0xffffff, 0.9f)));
    // The guide places the hand 65–75 right of and 15–25 above the cell to tap, so the
    // fingertip and its ripple land at (tipX, tipY) from the origin, on that cell. The fingertip is
    // 41 above and 6 left of the picture's centre.
    const float tipX = -70, tipY = -20, pressed = 0.92f;
    // The fingertip's offset from the centre shrinks with the picture, so it is multiplied by the
    // pressed scale: x is -70 + 5.52 = -64.48 and y is -20 - 37.72 = -57.72. Without that the tip
    // would drift off the ripple while pressing.
    const float pressX = tipX + 6 * pressed, pressY = tipY - 41 * pressed;
    BoneTrack& r = e.bone("ripple", 0);
    // The ripple starts on the frame where the hand is fully pressed, 0.35 seconds, so the two
    // times belong together.
    r.keys = {key(0, "", tipX, tipY, 0.3f, 0), key(e.at(0.35f), ripple, tipX, tipY, 0.3f, 255),
              key(e.at(0.8f), ripple, tipX, tipY, 1.2f, 0), key(e.last(), "", tipX, tipY, 0.3f, 0)};
    BoneTrack& h = e.bone("hand", 1);
    // The hand rests 10 points right and 11 up at full size, presses down, holds until 0.5 seconds
    // and returns. The first and last keys match for the loop.
    h.keys = {key(0, handFrame, pressX + 10, pressY + 11, 1, 255),
              key(e.at(0.35f), handFrame, pressX, pressY, pressed, 255),
              key(e.at(0.5f), handFrame, pressX, pressY, pressed, 255),
              key(e.last(), handFrame, pressX + 10, pressY + 11, 1, 255)};
}

}  // namespace

// The pack receives the animations in this order, since an effect hands itself over when its
// function returns. propBurst and shatter run twice, with different names and atlases: the second
// prop burst lasts 0.3 seconds instead of 0.5, and the second shatter uses earth instead of ice.
void addEffects(Pack& pack) {
    clean(pack);
    bombBlast(pack);
    hintShimmer(pack);
    hammer(pack);
    monsterHit(pack);
    lineBeam(pack);
    pieceBurst(pack);
    propBurst(pack, "hecheng1", "hecheng1.ExportJson", "hecheng10", 0.5f);
    fireball(pack);
    rocketFlight(pack);
    confetti(pack);
    starBurst(pack);
    levelHighlight(pack);
    shatter(pack, "bingkuai1", "bingkuai10", true);
    shatter(pack, "tukuai1", "tukuai10", false);
    tappingHand(pack);
    propBurst(pack, "hecheng1_1", "hecheng1_1.ExportJson", "hecheng1_10", 0.3f);
}

}  // namespace assetgen
