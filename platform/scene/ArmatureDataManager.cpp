// Reading armature descriptions (the ".ExportJson" format of data/README.md).
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/scene/Armature.h"
#include "platform/scene/ArmatureData.h"
#include "platform/scene/SpriteFrameCache.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// Frame numbers and rates beyond these are no animation anyone made (a million frames is
// over four hours at 60 per second), and the player's frame arithmetic stays exact in a
// float and in range of an int.
constexpr double kMaxFrame = 1000000;
constexpr float kMaxFrameRate = 10000;

// A field absent or not a number takes the fallback; a number the field cannot hold (a
// frame of 3e9, a coordinate of 1e39) makes the file malformed rather than an undefined
// conversion.
bool floatValue(const Json& number, const char* what, float& out, std::string& error) {
    // Held as a double so the range is tested before narrowing; 1e39 is finite here but beyond a
    // float.
    const double value = number.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        error = std::string("\"") + what + "\" is out of range";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// On failure `error` is set and `out` is left alone, so callers can chain these calls with || and
// stop at the first bad field.
bool floatField(const Json& object, const char* key, float fallback, float& out, std::string& error) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number()) {
        out = fallback;
        return true;
    }
    return floatValue(*found, key, out, error);
}

bool intField(const Json& object, const char* key, int fallback, int& out, std::string& error,
              double limit = std::numeric_limits<int>::max()) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number()) {
        out = fallback;
        return true;
    }
    const double value = found->get<double>();
    // Written as a negated range so that a NaN fails as well. With the default limit the lowest
    // accepted value is -2147483648, the smallest int. Fractions are cut towards zero by the cast
    // below: 2.7 becomes 2.
    if (!(value >= -limit - 1 && value <= limit)) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// A value of another type counts as absent and raises no error.
std::string stringOr(const Json& object, const char* key, const std::string& fallback) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

bool readTrack(const Json& keys, std::vector<BoneKey>& track, std::string& error) {
    if (!keys.is_array()) {
        error = "a track is not a list of keyframes";
        return false;
    }
    // The first keyframe inherits the BoneKey defaults: frame 0, scale 1, full opacity and no
    // display, so a bone stays hidden until a key names a picture.
    BoneKey previous;
    for (const Json& key : keys) {
        if (!key.is_object()) {
            error = "a keyframe is not an object";
            return false;
        }
        // After a key with display "arm" and x 10, a key giving only frame 10 and rotation 90
        // still has that display and x.
        BoneKey k = previous;
        k.display = stringOr(key, "display", previous.display);
        if (!intField(key, "frame", previous.frame, k.frame, error, kMaxFrame) ||
            !floatField(key, "x", previous.x, k.x, error) || !floatField(key, "y", previous.y, k.y, error) ||
            !floatField(key, "scaleX", previous.scaleX, k.scaleX, error) ||
            !floatField(key, "scaleY", previous.scaleY, k.scaleY, error) ||
            !floatField(key, "rotation", previous.rotation, k.rotation, error) ||
            !floatField(key, "opacity", previous.opacity, k.opacity, error))
            return false;
        // Clamped before it is carried on, so later keys inherit the limited value and draw() can
        // turn it into a byte.
        k.opacity = std::clamp(k.opacity, 0.0f, 255.0f);
        // poseAt() scans forward and relies on this order. Equal frames are allowed: two keys at
        // frame 10 after one at 0 blend towards the first of them, then jump to the second.
        if (!track.empty() && k.frame < track.back().frame) {
            error = "keyframes are not in frame order";
            return false;
        }
        track.push_back(k);
        previous = k;
    }
    return true;
}

// Fills `data` as it goes, so after a false return it may be half filled and the caller must drop
// it. Broken structure fails the whole file, while a few odd bones or a missing size are
// tolerated.
bool readArmature(const Json& entry, ArmatureData& data, std::string& error) {
    if (!entry.is_object()) {
        error = "an armature is not an object";
        return false;
    }
    data.name = stringOr(entry, "name", "");
    // The name is the key under which the manager stores the armature.
    if (data.name.empty()) {
        error = "an armature has no name";
        return false;
    }
    auto size = entry.find("size");
    // Anything but a list of exactly two numbers leaves the size at its default.
    if (size != entry.end() && size->is_array() && size->size() == 2 && (*size)[0].is_number() &&
        (*size)[1].is_number()) {
        float width = 0, height = 0;
        if (!floatValue((*size)[0], "size", width, error) || !floatValue((*size)[1], "size", height, error))
            return false;
        data.size = Size(width, height);
    }
    auto bones = entry.find("bones");
    if (bones != entry.end() && bones->is_array()) {
        for (const Json& bone : *bones) {
            // Bones that are not objects, or have no name, are skipped: tracks are matched to
            // bones by name. A z out of range still fails the file.
            if (!bone.is_object()) continue;
            BoneData b;
            b.name = stringOr(bone, "name", "");
            if (!intField(bone, "z", 0, b.z, error)) return false;
            if (!b.name.empty()) data.bones.push_back(b);
        }
    }
    // Stable, so bones with equal z keep the file's order: A (1), B (0), C (1) are drawn as B, A,
    // C, with C over A.
    std::stable_sort(data.bones.begin(), data.bones.end(),
                     [](const BoneData& a, const BoneData& b) { return a.z < b.z; });
    auto movements = entry.find("movements");
    // The list must be there but may be empty; such an armature draws nothing, and playing any
    // name on it takes the unknown path.
    if (movements == entry.end() || !movements->is_array()) {
        error = "armature \"" + data.name + "\" has no movements";
        return false;
    }
    for (const Json& m : *movements) {
        if (!m.is_object()) {
            error = "a movement is not an object";
            return false;
        }
        MovementData movement;
        movement.name = stringOr(m, "name", "");
        if (!intField(m, "frameCount", 1, movement.frameCount, error, kMaxFrame) ||
            !floatField(m, "frameRate", 60, movement.frameRate, error))
            return false;
        // Only too high a rate is an error; zero and negative rates become 60 below.
        if (movement.frameRate > kMaxFrameRate) {
            error = "\"frameRate\" is out of range";
            return false;
        }
        // At least one frame and a positive rate keep the duration above zero and the last frame
        // index at 0 or more, which the clamp in getCurrentFrameIndex() needs.
        movement.frameCount = std::max(1, movement.frameCount);
        if (movement.frameRate <= 0) movement.frameRate = 60;
        auto loop = m.find("loop");
        // Only a JSON true counts; 1 or "true" means no loop. A play() with a loop argument of 0
        // or more overrides it.
        movement.loop = loop != m.end() && loop->is_boolean() && loop->get<bool>();
        auto tracks = m.find("tracks");
        if (tracks != m.end() && tracks->is_object()) {
            // An empty list still makes an entry, which draw() skips. A track for a bone that is
            // not listed is kept but not drawn, since drawing goes through the bones.
            for (auto it = tracks->begin(); it != tracks->end(); ++it)
                if (!readTrack(it.value(), movement.tracks[it.key()], error)) return false;
        }
        data.movements.push_back(std::move(movement));
    }
    return true;
}

}  // namespace

// Needs keys in ascending frame order, as readTrack() checks. Outside the keyed range the first or
// last key is held unchanged.
BoneKey poseAt(const std::vector<BoneKey>& keys, float frame) {
    // No keys give a hidden pose: no display and opacity 0.
    if (keys.empty()) return BoneKey{0, "", 0, 0, 1, 1, 0, 0};
    if (frame <= static_cast<float>(keys.front().frame)) return keys.front();
    // Ends on the last key whose frame is not beyond the wanted one; among keys sharing a frame
    // that is the latest.
    std::size_t i = 0;
    while (i + 1 < keys.size() && static_cast<float>(keys[i + 1].frame) <= frame) ++i;
    const BoneKey& from = keys[i];
    if (i + 1 >= keys.size()) return from;
    const BoneKey& to = keys[i + 1];
    const float span = static_cast<float>(to.frame) - static_cast<float>(from.frame);
    // With keys at 10 and 20 and a wanted frame of 14, t is 0.4, so an x going from 0 to 50 is 20.
    const float t = span > 0 ? (frame - static_cast<float>(from.frame)) / span : 0;
    // The copy carries the display over, so the picture changes only when the next key is reached.
    BoneKey pose = from;
    pose.x = from.x + (to.x - from.x) * t;
    pose.y = from.y + (to.y - from.y) * t;
    pose.scaleX = from.scaleX + (to.scaleX - from.scaleX) * t;
    pose.scaleY = from.scaleY + (to.scaleY - from.scaleY) * t;
    // Blended as a plain number, not by the shortest way round: 350 to 10 turns back through 340
    // degrees.
    pose.rotation = from.rotation + (to.rotation - from.rotation) * t;
    pose.opacity = from.opacity + (to.opacity - from.opacity) * t;
    return pose;
}

ArmatureDataManager& ArmatureDataManager::getInstance() {
    // Created on first use and never deleted, so it can still be reached while other static
    // objects are destroyed at exit.
    static auto* manager = new ArmatureDataManager();
    return *manager;
}

ArmatureDataManager::ArmatureDataManager() = default;
ArmatureDataManager::~ArmatureDataManager() = default;

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imageFile, const std::string& plistFile,
                                              const std::string& exportJsonFile) {
    // Done before the description is looked at, so the atlas is registered even when the
    // description was read earlier or turns out to be bad.
    if (!plistFile.empty()) SpriteFrameCache::getInstance().addSpriteFramesWithFile(plistFile, imageFile);

    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(exportJsonFile);
    if (path.empty()) {
        logError("ArmatureDataManager: animation file \"%s\" not found", exportJsonFile.c_str());
        return false;
    }
    // Armatures already handed out point at their data: a file read before is not read again.
    if (m_loadedFiles.count(path)) return true;
    std::string text;
    if (!files.getContents(path, text)) {
        logError("ArmatureDataManager: animation file \"%s\" cannot be read", exportJsonFile.c_str());
        return false;
    }
    // Armatures are gathered here first, so a file with one bad entry registers none of them.
    std::vector<ArmatureData> parsed;
    std::string error;
    try {
        // The last argument turns parse exceptions off, and bad text gives a discarded value
        // instead. The catch below is for exceptions from the rest of the reading.
        const Json root = Json::parse(text, nullptr, false);
        if (root.is_discarded() || !root.is_object()) {
            error = "not valid JSON";
        } else if (root.contains("format") && stringOr(root, "format", "") != "starfall-armature") {
            // A file with no format field is accepted. A format that is not a string reads as
            // empty and is refused.
            error = "unknown format \"" + stringOr(root, "format", "") + "\"";
        } else {
            auto armatures = root.find("armatures");
            if (armatures == root.end() || !armatures->is_array()) {
                error = "no armature list";
            } else {
                for (const Json& entry : *armatures) {
                    ArmatureData data;
                    if (!readArmature(entry, data, error)) break;
                    parsed.push_back(std::move(data));
                }
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    // The text is the only failure signal here, so a reader that returns false must also set
    // `error`; otherwise the break above would pass for success.
    if (!error.empty()) {
        logError("ArmatureDataManager: animation file \"%s\" is malformed: %s", exportJsonFile.c_str(),
                 error.c_str());
        return false;
    }
    // Recorded only after success, so a file that was missing or malformed is tried again on the
    // next call.
    m_loadedFiles.insert(path);
    for (ArmatureData& data : parsed) {
        // Keeping the first leaves pointers from getArmatureData() valid; replacing the entry
        // could free the data behind them.
        if (m_armatures.count(data.name)) {
            logWarning("ArmatureDataManager: armature \"%s\" is defined again in \"%s\"; the first is kept",
                       data.name.c_str(), exportJsonFile.c_str());
            continue;
        }
        // Copied before the move, because the right side of the assignment is evaluated first and
        // would empty data.name before it served as the key.
        const std::string name = data.name;
        m_armatures[name] = std::make_shared<ArmatureData>(std::move(data));
    }
    return true;
}

// The plain pointer is good only while the manager keeps the entry; whoever holds on to the data
// past removeAll() needs shareArmatureData().
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto found = m_armatures.find(name);
    return found == m_armatures.end() ? nullptr : found->second.get();
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::shareArmatureData(const std::string& name) const {
    auto found = m_armatures.find(name);
    if (found == m_armatures.end()) return nullptr;
    return found->second;
}

std::vector<std::string> ArmatureDataManager::armatureNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_armatures) names.push_back(entry.first);
    return names;
}

// Both go together: with the paths left in place, adding a file again would return early and its
// armatures would stay gone. Sprite frames already added to the cache are not touched.
void ArmatureDataManager::removeAll() {
    m_armatures.clear();
    m_loadedFiles.clear();
}

}  // namespace platform
