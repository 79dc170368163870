// Skeletal animations: bursts, beams, blasts, shimmer, the tapping hand and the rest. Each
// has its own small atlas; its frames are named "<armature>_<part>.png".
#include <cmath>

#include "Art.h"
#include "Pack.h"
#include "Shapes.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

class Effect {
public:
    Effect(Pack& pack, std::string name, std::string jsonName, std::string atlasName, int size, float seconds,
           bool loop)
        : m_pack(pack), m_atlas(std::move(atlasName)), m_json(std::move(jsonName)) {
        m_def.name = std::move(name);
        m_def.width = size;
        m_def.height = size;
        m_def.frameRate = 60;
        m_def.frameCount = std::max(2, static_cast<int>(std::lround(seconds * 60)));
        m_def.loop = loop;
    }
    int last() const { return m_def.frameCount - 1; }
    int at(float seconds) const { return std::min(last(), static_cast<int>(std::lround(seconds * 60))); }
    // Adds a picture to the effect's atlas; returns its frame name.
    std::string picture(const std::string& part, Canvas canvas) {
        std::string name = m_def.name + "_" + part + ".png";
        m_pack.atlas(m_atlas).add(name, std::move(canvas));
        return name;
    }
    BoneTrack& bone(const std::string& name, int z) {
        m_def.bones.push_back(BoneTrack{name, z, {}});
        return m_def.bones.back();
    }
    ~Effect() { m_pack.animation(m_json, m_atlas, m_def); }

private:
    Pack& m_pack;
    std::string m_atlas;
    std::string m_json;
    ArmatureDef m_def;
};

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
        float a = (360.0f * i / count + 15) * kPi / 180;
        BoneTrack& b = e.bone("particle" + std::to_string(z) + "_" + std::to_string(i), z);
        b.keys.push_back(key(0, display, 0, 0, startScale, 255, 0));
        b.keys.push_back(
            key(endFrame, display, distance * std::sin(a), distance * std::cos(a), endScale, 0, spin));
        if (endFrame < e.last()) b.keys.push_back(key(e.last(), "", 0, 0, endScale, 0, spin));
    }
}

void pieceBurst(Pack& pack) {
    Effect e(pack, "yuans3", "yuans3.ExportJson", "yuans30", 130, 0.4f, false);
    std::string flash = e.picture("flash", glow(90, rgb(0xffffff, 1), rgb(0xffd040, 0)));
    std::string ringFrame = e.picture("ring", ringPicture(110, 8, rgb(0xffc830, 0.95f)));
    std::string spark = e.picture("spark", starPicture(24, rgb(0xffd040)));
    std::string dot = e.picture("dot", sparklePicture(20, rgb(0xffffff)));
    BoneTrack& f = e.bone("flash", 0);
    f.keys = {key(0, flash, 0, 0, 0.5f, 255), key(e.at(0.1f), flash, 0, 0, 1.1f, 255),
              key(e.last(), "", 0, 0, 1.3f, 0)};
    BoneTrack& r = e.bone("ring", 1);
    r.keys = {key(0, ringFrame, 0, 0, 0.3f, 255), key(e.at(0.25f), ringFrame, 0, 0, 1.0f, 200),
              key(e.last(), "", 0, 0, 1.2f, 0)};
    burstParticles(e, spark, 6, 58, 1.1f, 0.5f, e.last(), 180, 2);
    burstParticles(e, dot, 3, 36, 1.2f, 0.4f, e.at(0.3f), 0, 3);
}

void propBurst(Pack& pack, const std::string& name, const std::string& json, const std::string& atlas,
               float seconds) {
    Effect e(pack, name, json, atlas, 140, seconds, false);
    std::string flash = e.picture("flash", glow(120, rgb(0xffffff, 1), rgb(0xff70c0, 0)));
    std::string spark = e.picture("spark", starPicture(28, rgb(0xffd040)));
    BoneTrack& f = e.bone("flash", 0);
    f.keys = {key(0, flash, 0, 0, 0.2f, 255), key(e.at(seconds * 0.5f), flash, 0, 0, 1.0f, 255),
              key(e.last(), "", 0, 0, 1.2f, 0)};
    burstParticles(e, spark, 5, 60, 0.4f, 1.0f, e.last(), 90, 1);
}

void clean(Pack& pack) {
    Effect e(pack, "clean", "cleanAnim.ExportJson", "clean", 120, 0.4f, false);
    std::string flash = e.picture("flash", glow(100, rgb(0xffffff, 1), rgb(0xa0e0ff, 0)));
    std::string spark = e.picture("spark", sparklePicture(24, rgb(0xffffff)));
    BoneTrack& f = e.bone("flash", 0);
    f.keys = {key(0, flash, 0, 0, 0.3f, 255), key(e.last(), "", 0, 0, 1.2f, 0)};
    burstParticles(e, spark, 4, 45, 1.0f, 0.3f, e.last(), 90, 1);
}

void bombBlast(Pack& pack) {
    Effect e(pack, "zadan1", "zadan1.ExportJson", "zadan10", 160, 0.6f, false);
    Canvas cloud(150, 150);
    for (int i = 0; i < 9; ++i) {
        float a = i * 40 * kPi / 180;
        cloud.fill(circle(75 + 38 * std::sin(a), 75 - 38 * std::cos(a), 30),
                   radial(Vec2{75, 75}, 75, rgb(0xffe080), rgb(0xff5a10, 0.9f)));
    }
    cloud.fill(circle(75, 75, 45), radial(Vec2{75, 75}, 45, rgb(0xffffff), rgb(0xffd040)));
    std::string fire = e.picture("fire", std::move(cloud));
    std::string flash = e.picture("flash", glow(160, rgb(0xffffff, 1), rgb(0xffe060, 0)));
    std::string wave = e.picture("wave", ringPicture(160, 8, rgb(0xffb040, 0.9f)));
    std::string ember = e.picture("ember", glow(24, rgb(0xffffff), rgb(0xff7020, 0)));
    BoneTrack& f = e.bone("flash", 0);
    f.keys = {key(0, flash, 0, 0, 0.3f, 255), key(e.at(0.1f), flash, 0, 0, 1.2f, 255),
              key(e.at(0.3f), "", 0, 0, 1.3f, 0)};
    BoneTrack& w = e.bone("wave", 1);
    w.keys = {key(0, wave, 0, 0, 0.2f, 255), key(e.at(0.45f), wave, 0, 0, 1.3f, 0),
              key(e.last(), "", 0, 0, 1.3f, 0)};
    BoneTrack& c = e.bone("fire", 2);
    c.keys = {key(0, fire, 0, 0, 0.3f, 255, 0), key(e.at(0.2f), fire, 0, 0, 1.0f, 255, 40),
              key(e.last(), "", 0, 0, 1.15f, 0, 90)};
    burstParticles(e, ember, 8, 95, 1.2f, 0.5f, e.at(0.5f), 0, 3);
}

void hintShimmer(Pack& pack) {
    Effect e(pack, "tishi", "tishi.ExportJson", "tishi0", 80, 1.0f, true);
    std::string halo = e.picture("halo", ringPicture(76, 5, rgb(0xfff6a0, 0.9f)));
    std::string spark = e.picture("spark", sparklePicture(22, rgb(0xffffff)));
    BoneTrack& h = e.bone("halo", 0);
    h.keys = {key(0, halo, 0, 0, 0.9f, 120), key(e.at(0.5f), halo, 0, 0, 1.05f, 255),
              key(e.last(), halo, 0, 0, 0.9f, 120)};
    BoneTrack& s = e.bone("spark", 1);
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
    t.keys = {key(0, tool, 30, 40, 1, 255, 50), key(e.at(0.2f), tool, 20, 30, 1, 255, -40),
              key(e.at(0.3f), tool, 10, 20, 1, 255, 10), key(e.last(), "", 10, 20, 1, 0, 10)};
    BoneTrack& i = e.bone("impact", 0);
    i.keys = {key(0, "", 0, 0, 0.2f, 0), key(e.at(0.3f), impact, 0, 0, 0.3f, 255),
              key(e.last(), impact, 0, 0, 1.3f, 0, 30)};
}

void monsterHit(Pack& pack) {
    Effect e(pack, "shoujit", "shoujit.ExportJson", "shoujit0", 160, 0.4f, false);
    std::string bang = e.picture("bang", starPicture(110, rgb(0xffe040)));
    std::string wave = e.picture("wave", ringPicture(150, 6, rgb(0xffffff, 0.9f)));
    BoneTrack& b = e.bone("bang", 1);
    b.keys = {key(0, bang, 0, 0, 0.3f, 255, 0), key(e.at(0.15f), bang, 0, 0, 1.0f, 255, 20),
              key(e.last(), "", 0, 0, 1.2f, 0, 30)};
    BoneTrack& w = e.bone("wave", 0);
    w.keys = {key(0, wave, 0, 0, 0.2f, 255), key(e.last(), "", 0, 0, 1.2f, 0)};
}

void lineBeam(Pack& pack) {
    // Crosses the whole board from the prop's cell: the band grows to 1300 points (beyond
    // nine cells on either side) in a fifth of a second, then fades.
    Effect e(pack, "henshu1", "henshu1.ExportJson", "henshu10", 200, 0.5f, false);
    Canvas band(260, 60);
    band.fill(box(0, 4, 260, 56, 26), linear(Vec2{0, 4}, rgb(0x60c0ff, 0), Vec2{0, 30}, rgb(0xa0e8ff, 0.9f)),
              1, 6);
    band.fill(box(0, 4, 260, 56, 26), linear(Vec2{0, 30}, rgb(0xa0e8ff, 0.9f), Vec2{0, 56}, rgb(0x60c0ff, 0)),
              0.6f, 6);
    band.fill(box(0, 24, 260, 36, 6), rgb(0xffffff), 1, 3);
    std::string beam = e.picture("beam", std::move(band));
    std::string core = e.picture("core", glow(100, rgb(0xffffff), rgb(0x80d0ff, 0)));
    BoneTrack& b = e.bone("beam", 0);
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
}

void rocketFlight(Pack& pack) {
    // The row item flying to the right (the game moves the armature).
    Effect e(pack, "jiac1", "jiac1.ExportJson", "jiac10", 120, 0.3f, true);
    Canvas body(90, 44);
    Shape hull = unite(box(10, 12, 70, 32, 10), polygon({Vec2{66, 10}, Vec2{88, 22}, Vec2{66, 34}}));
    glossyFill(body, hull, rgb(0xf0f4ff), 2, 1);
    body.fill(box(30, 12, 40, 32), rgb(0xf03a3f));
    body.fill(polygon({Vec2{12, 12}, Vec2{2, 2}, Vec2{22, 12}}), rgb(0xf03a3f));
    body.fill(polygon({Vec2{12, 32}, Vec2{2, 42}, Vec2{22, 32}}), rgb(0xf03a3f));
    body.fill(circle(54, 22, 5), rgb(0x3a80f0));
    std::string rocket = e.picture("rocket", std::move(body));
    Canvas flame(80, 40);
    flame.fill(ellipse(44, 20, 36, 14), linear(Vec2{80, 0}, rgb(0xffffff), Vec2{0, 0}, rgb(0xff6020, 0)));
    std::string fire = e.picture("flame", std::move(flame));
    BoneTrack& f = e.bone("flame", 0);
    BoneKey k0 = key(0, fire, -60, 0, 1, 255), k1 = key(e.at(0.15f), fire, -62, 0, 1, 200),
            k2 = key(e.last(), fire, -60, 0, 1, 255);
    k1.scaleX = 1.3f;
    f.keys = {k0, k1, k2};
    BoneTrack& r = e.bone("rocket", 1);
    r.keys = {key(0, rocket, 0, 0, 1, 255), key(e.at(0.15f), rocket, 0, 2, 1, 255),
              key(e.last(), rocket, 0, 0, 1, 255)};
}

void fireball(Pack& pack) {
    // The column item rising up the board.
    Effect e(pack, "huoqiu1", "huoqiu1.ExportJson", "huoqiu10", 120, 0.3f, true);
    Canvas ball(60, 60);
    ball.fill(circle(30, 30, 28), radial(Vec2{30, 26}, 28, rgb(0xffffff), rgb(0xff6a10, 0.9f)));
    std::string core = e.picture("ball", std::move(ball));
    Canvas tail(44, 90);
    tail.fill(ellipse(22, 50, 18, 40), linear(Vec2{0, 10}, rgb(0xffe060), Vec2{0, 90}, rgb(0xff3010, 0)));
    std::string trail = e.picture("tail", std::move(tail));
    BoneTrack& t = e.bone("tail", 0);
    BoneKey a = key(0, trail, 0, -50, 1, 230), b = key(e.at(0.15f), trail, 0, -54, 1, 255),
            c = key(e.last(), trail, 0, -50, 1, 230);
    b.scaleY = 1.25f;
    t.keys = {a, b, c};
    BoneTrack& o = e.bone("ball", 1);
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
    Lcg random(7);
    for (int i = 0; i < 14; ++i) {
        BoneTrack& b = e.bone("paper" + std::to_string(i), i);
        float x = random.uniform(-280, 280), drift = random.uniform(-60, 60);
        float offsetTime = random.uniform(0, 2.0f);
        int split = e.at(2.0f - offsetTime);
        // Each paper falls the full height once per loop, starting at its own phase.
        float yAtStart = 300 - 600 * (offsetTime / 2.0f);
        const std::string& display = pieces[i % pieces.size()];
        b.keys.push_back(key(0, display, x, yAtStart, 1, 255, 0));
        if (split > 0 && split < e.last()) {
            b.keys.push_back(key(split, display, x + drift, -300, 1, 255, 540));
            b.keys.push_back(key(split + 1, display, x, 300, 1, 255, 0));
        }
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
    burstParticles(e, spark, 8, 90, 1.0f, 0.4f, e.last(), 180, 1);
}

void levelHighlight(Pack& pack) {
    Effect e(pack, "xzgq", "xzgq.ExportJson", "xzgq0", 120, 1.2f, true);
    std::string halo = e.picture("halo", glow(120, rgb(0xfff6a0, 0.9f), rgb(0xffa020, 0)));
    std::string circleFrame = e.picture("ring", ringPicture(110, 5, rgb(0xffffff, 0.9f)));
    BoneTrack& h = e.bone("halo", 0);
    h.keys = {key(0, halo, 0, 0, 0.85f, 180), key(e.at(0.6f), halo, 0, 0, 1.05f, 255),
              key(e.last(), halo, 0, 0, 0.85f, 180)};
    BoneTrack& r = e.bone("ring", 1);
    r.keys = {key(0, circleFrame, 0, 0, 0.6f, 255), key(e.last(), circleFrame, 0, 0, 1.1f, 0)};
}

void shatter(Pack& pack, const std::string& name, const std::string& atlas, bool ice) {
    Effect e(pack, name, name + ".ExportJson", atlas, 140, 0.5f, false);
    std::vector<std::string> shards;
    for (int i = 0; i < 4; ++i) {
        Canvas c(34, 34);
        Shape piece = ice ? polygon({Vec2{4, 30}, Vec2{17, 2}, Vec2{30, 24}})
                          : rotated(box(4, 12, 30, 22, 2), 17, 17, static_cast<float>(i * 40));
        if (ice) {
            c.fill(grow(piece, 1.5f), rgb(0x4aa9d8));
            c.fill(piece, linear(Vec2{0, 2}, rgb(0xeafcff), Vec2{0, 30}, rgb(0x8fd3f2)));
        } else {
            glossyFill(c, piece, rgb(0xc98a4b), 1.5f, 0);
        }
        shards.push_back(e.picture("shard" + std::to_string(i), std::move(c)));
    }
    std::string puff =
        e.picture("puff", glow(100, ice ? rgb(0xffffff, 0.9f) : rgb(0xe8d0b0, 0.8f), rgb(0xffffff, 0)));
    BoneTrack& p = e.bone("puff", 0);
    p.keys = {key(0, puff, 0, 0, 0.4f, 255), key(e.last(), "", 0, 0, 1.2f, 0)};
    for (int i = 0; i < 4; ++i) {
        float a = (45 + 90 * i) * kPi / 180;
        BoneTrack& b = e.bone("shard" + std::to_string(i), 1 + i);
        b.keys = {key(0, shards[i], 8 * std::sin(a), 8 * std::cos(a), 1, 255, 0),
                  key(e.last(), shards[i], 60 * std::sin(a), 60 * std::cos(a) - 25, 0.7f, 0,
                      i % 2 ? 200.0f : -200.0f)};
    }
}

void tappingHand(Pack& pack) {
    Effect e(pack, "dianji_shou", "dianji_shou.ExportJson", "dianji_shou0", 120, 1.0f, true);
    Canvas hand(70, 90);
    Shape finger = box(22, 4, 36, 50, 7);
    Shape palm = box(18, 36, 60, 84, 16);
    Shape knuckles = unite(box(36, 30, 48, 56, 6), box(47, 34, 58, 58, 5));
    Shape thumb = rotated(box(8, 44, 22, 70, 7), 15, 57, -30);
    Shape whole = unite(unite(finger, palm), unite(knuckles, thumb));
    hand.fill(offset(whole, 2, 3), rgb(0x000000, 0.25f), 1, 3);
    hand.fill(grow(whole, 2), rgb(0x5a3a2a));
    hand.fill(whole, linear(Vec2{0, 4}, rgb(0xfff0e0), Vec2{0, 84}, rgb(0xf0c8a8)));
    hand.fill(box(24, 6, 34, 14, 4), rgb(0xffffff, 0.8f));
    std::string handFrame = e.picture("hand", std::move(hand));
    std::string ripple = e.picture("ripple", ringPicture(70, 4, rgb(0xffffff, 0.9f)));
    // The fingertip is 41 points above the picture's centre; the tap lands on the origin.
    BoneTrack& r = e.bone("ripple", 0);
    r.keys = {key(0, "", 0, 0, 0.3f, 0), key(e.at(0.35f), ripple, 0, 0, 0.3f, 255),
              key(e.at(0.8f), ripple, 0, 0, 1.2f, 0), key(e.last(), "", 0, 0, 0.3f, 0)};
    BoneTrack& h = e.bone("hand", 1);
    h.keys = {key(0, handFrame, 12, -30, 1, 255), key(e.at(0.35f), handFrame, 2, -41, 0.92f, 255),
              key(e.at(0.5f), handFrame, 2, -41, 0.92f, 255), key(e.last(), handFrame, 12, -30, 1, 255)};
}

}  // namespace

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
