/*
 * Sorts the files of a data pack into animations, atlases and plain images, loading the first two
 * into the shared caches. The order of the passes matters: animations claim their picture and
 * frame list first, atlases take the remaining matching pairs, and only pictures nobody claimed
 * are listed as plain. A file that cannot be used adds a line to the problems, which are logged at
 * the end, and loading goes on with the rest.
 */
#include "hosts/desktop/GalleryAssets.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/base/Log.h"
#include "platform/data/PlistReader.h"
#include "platform/scene/Armature.h"
#include "platform/scene/SpriteFrameCache.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {

// Animations whose picture and frame list are not simply "<name>0.png" / "<name>0.plist".
const std::map<std::string, std::string> kAnimationAtlasStems = {
    {"cleanAnim", "clean"},
    {"hecheng1_1", "hecheng1_10"},
};

std::string extensionOf(const fs::path& path) { return path.extension().string(); }

// Property lists can hold other data too; only one with a dictionary under "frames" counts as an
// atlas.
bool isAtlasFrameList(const std::string& plistFile) {
    platform::ValueMap root = platform::PlistReader::readDictionary(plistFile);
    auto frames = root.find("frames");
    return frames != root.end() && frames->second.getType() == platform::Value::Type::Dict;
}

}  // namespace

GalleryContents loadGalleryAssets(const std::string& dataRoot) {
    GalleryContents contents;
    std::set<std::string> files;  // plain file names in the root
    std::error_code error;
    // The error_code overloads report a missing or unreadable folder through `error` instead of
    // throwing; names gathered before an error are still used.
    for (fs::directory_iterator it(dataRoot, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) files.insert(it->path().filename().string());
    }
    if (error)
        contents.problems.push_back(dataRoot + ": cannot list the data pack (" + error.message() + ")");

    std::set<std::string> atlasFiles;  // frame lists and textures already used
    for (const std::string& file : files) {
        if (extensionOf(file) != ".ExportJson") continue;
        std::string name = fs::path(file).stem().string();
        std::vector<std::string> stems;
        // Candidates run from the most specific to the plainest: "cleanAnim" tries "clean", then
        // "cleanAnim0", then "cleanAnim".
        auto known = kAnimationAtlasStems.find(name);
        if (known != kAnimationAtlasStems.end()) stems.push_back(known->second);
        stems.push_back(name + "0");
        stems.push_back(name);
        bool registered = false;
        for (const std::string& stem : stems) {
            if (!files.count(stem + ".png") || !files.count(stem + ".plist")) continue;
            registered = platform::ArmatureDataManager::getInstance().addArmatureFileInfo(
                stem + ".png", stem + ".plist", file);
            // Claimed whether or not registration succeeded, so the later passes neither load this
            // pair as an atlas nor list its picture.
            atlasFiles.insert(stem + ".png");
            atlasFiles.insert(stem + ".plist");
            break;
        }
        if (!registered) contents.problems.push_back(file + ": no usable picture and frame list for it");
    }

    for (const std::string& file : files) {
        if (extensionOf(file) != ".plist" || atlasFiles.count(file)) continue;
        std::string texture = fs::path(file).stem().string() + ".png";
        // Skipped without being claimed, so a picture beside an unrelated property list still
        // appears as a plain image.
        if (!files.count(texture) || !isAtlasFrameList(dataRoot + "/" + file)) continue;
        if (platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(file, texture) == 0) {
            contents.problems.push_back(file + ": an atlas without frames");
        }
        atlasFiles.insert(file);
        atlasFiles.insert(texture);
    }

    for (const std::string& file : files) {
        std::string extension = extensionOf(file);
        if ((extension == ".png" || extension == ".jpg") && !atlasFiles.count(file)) {
            contents.plainImages.push_back(file);
        }
    }
    contents.frameNames = platform::SpriteFrameCache::getInstance().frameNames();
    contents.armatureNames = platform::ArmatureDataManager::getInstance().armatureNames();
    for (const std::string& problem : contents.problems) platform::logWarning("Gallery: %s", problem.c_str());
    return contents;
}

}  // namespace desktop
