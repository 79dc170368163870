/*
 * Turns one armature into a JSON document and writes it out in a single go. Bones are listed with
 * name and depth only, while their keyframes sit in a separate object under the movement, so the
 * bone name is the sole link between the two. Everything is built in memory before the output is
 * opened, so a refused armature leaves an existing file untouched.
 */
#include "ArmatureFile.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

namespace assetgen {

namespace {

// Two decimals are plenty for points, scales and degrees, and keep the files short.
double rounded(float value) { return std::round(static_cast<double>(value) * 100.0) / 100.0; }

}  // namespace

bool writeArmatureFile(const std::string& file, const ArmatureDef& armature) {
    using Json = nlohmann::ordered_json;
    Json bones = Json::array();
    Json tracks = Json::object();
    for (const BoneTrack& bone : armature.bones) {
        // Tracks are keyed by bone name: a second bone of the same name would overwrite the first.
        if (tracks.contains(bone.name)) return false;
        bones.push_back(Json{{"name", bone.name}, {"z", bone.z}});
        Json keys = Json::array();
        for (const BoneKey& key : bone.keys) {
            // Rounding happens in double because a float 0.1 would otherwise print as
            // 0.10000000149; here it gives 10.0000001, then 10, then 0.1.
            keys.push_back(Json{{"frame", key.frame},
                                {"display", key.display},
                                {"x", rounded(key.x)},
                                {"y", rounded(key.y)},
                                {"scaleX", rounded(key.scaleX)},
                                {"scaleY", rounded(key.scaleY)},
                                {"rotation", rounded(key.rotation)},
                                {"opacity", rounded(key.opacity)}});
        }
        // Stored even when empty, so a bone without keys still counts for the duplicate check.
        tracks[bone.name] = keys;
    }
    Json movement{{"name", "Animation1"},
                  {"frameCount", armature.frameCount},
                  {"frameRate", armature.frameRate},
                  {"loop", armature.loop},
                  {"tracks", tracks}};
    Json document{{"format", "starfall-armature"},
                  {"version", 1},
                  {"armatures", Json::array({Json{{"name", armature.name},
                                                  {"size", Json::array({armature.width, armature.height})},
                                                  {"bones", bones},
                                                  {"movements", Json::array({movement})}}})}};
    std::ofstream out(file, std::ios::binary);
    out << document.dump(1) << "\n";
    // A stream that could not be opened stays failed through the write, so a missing folder is
    // reported as false.
    return static_cast<bool>(out);
}

}  // namespace assetgen
