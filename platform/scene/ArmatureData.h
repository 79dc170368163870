#pragma once
// The parsed form of an armature description (internal to the armature player).
#include <map>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"

namespace platform {

// One keyframe of a bone, with every field filled in (left-out fields carry the previous
// keyframe's values, as the format says).
struct BoneKey {
    int frame = 0;
    std::string display;  // "" hides the bone
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, opacity = 255;
};

struct BoneData {
    std::string name;
    int z = 0;
};

struct MovementData {
    std::string name;
    int frameCount = 1;
    float frameRate = 60;
    bool loop = false;
    std::map<std::string, std::vector<BoneKey>> tracks;  // by bone name, keys by frame
    float duration() const { return frameRate > 0 ? static_cast<float>(frameCount) / frameRate : 0; }
};

struct ArmatureData {
    std::string name;
    Size size;
    std::vector<BoneData> bones;  // in draw order: ascending z, ties as listed
    std::vector<MovementData> movements;
    const MovementData* findMovement(const std::string& movementName) const {
        for (const MovementData& m : movements)
            if (m.name == movementName) return &m;
        return nullptr;
    }
};

// The pose of a bone at a (fractional) frame: the display of the last key reached, the
// transform and opacity interpolated linearly towards the next key.
BoneKey poseAt(const std::vector<BoneKey>& keys, float frame);

}  // namespace platform
