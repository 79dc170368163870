#pragma once
// Skeletal animations in our ".ExportJson" format (data/README.md): one armature with one
// movement "Animation1", bones keyed by frame.
#include <deque>
#include <string>
#include <vector>

namespace assetgen {

struct BoneKey {
    int frame = 0;
    std::string display;  // frame name; "" hides the bone
    float x = 0, y = 0;   // points from the armature's centre, y up
    float scaleX = 1, scaleY = 1;
    float rotation = 0;  // degrees, clockwise
    float opacity = 255;
};

struct BoneTrack {
    std::string name;
    int z = 0;
    std::vector<BoneKey> keys;  // in frame order
};

struct ArmatureDef {
    std::string name;
    int width = 0, height = 0;
    int frameCount = 0;
    int frameRate = 60;
    bool loop = false;
    std::deque<BoneTrack> bones;  // a deque: adding a bone keeps references to the others valid
};

// Writes `file` holding the armature; false when it cannot be written.
bool writeArmatureFile(const std::string& file, const ArmatureDef& armature);

}  // namespace assetgen
