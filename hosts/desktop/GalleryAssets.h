#pragma once
// What the art gallery shows: it loads every atlas and every animation of a data pack into
// the platform's caches and lists the plain images beside them.
//
// An atlas is a "*.plist" frame list beside a same-named "*.png". An animation is a
// "*.ExportJson" registered with its own picture and frame list, named as the game's
// loading list names them (most are the animation's name with "0" appended; the known
// exceptions are listed in the source). Pictures that are atlas textures are not plain
// images.
#include <string>
#include <vector>

namespace desktop {

struct GalleryContents {
    std::vector<std::string> frameNames;     // every frame in the sprite-frame cache, sorted
    std::vector<std::string> plainImages;    // file names in the data root, sorted
    std::vector<std::string> armatureNames;  // every registered armature, sorted
    std::vector<std::string> problems;       // files that could not be used, one line each
};

GalleryContents loadGalleryAssets(const std::string& dataRoot);

}  // namespace desktop
