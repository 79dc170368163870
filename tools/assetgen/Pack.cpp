#include "Pack.h"

#include <cstdio>
#include <filesystem>

namespace assetgen {

Atlas& Pack::atlas(const std::string& name) {
    // operator[] leaves an empty pointer for a new name, which the next line fills.
    auto& slot = m_atlases[name];
    if (!slot) slot = std::make_unique<Atlas>(name);
    return *slot;
}

void Pack::image(const std::string& fileName, Canvas picture) { m_images[fileName] = std::move(picture); }

void Pack::animation(const std::string& jsonName, const std::string& atlasName, ArmatureDef armature) {
    atlas(atlasName);  // the animation's frames go into this atlas; make sure it exists
    m_animations[jsonName] = std::move(armature);
}

void Pack::sound(const std::string& fileName, Sound sound) { m_sounds[fileName] = std::move(sound); }

bool Pack::write(const std::string& directory) const {
    std::error_code error;
    std::filesystem::create_directories(directory + "/music", error);
    bool ok = !error && writePictures(directory);
    for (const auto& [name, armature] : m_animations) {
        if (!writeArmatureFile(directory + "/" + name, armature)) {
            std::fprintf(stderr, "assetgen: cannot write animation %s\n", name.c_str());
            ok = false;
        }
    }
    int serial = 0x53460001;  // fixed per file, in name order
    for (const auto& [name, sound] : m_sounds) {
        std::string path = directory + "/music/" + name;
        bool ogg = name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0;
        bool written = ogg ? writeOgg(path, sound, serial++) : writeMp3(path, sound);
        if (!written) {
            std::fprintf(stderr, "assetgen: cannot write sound %s\n", name.c_str());
            ok = false;
        }
    }
    return ok;
}

bool Pack::writePictures(const std::string& directory) const {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    bool ok = !error;
    for (const auto& [name, atlas] : m_atlases) {
        if (!atlas->write(directory)) {
            std::fprintf(stderr, "assetgen: cannot write atlas %s\n", name.c_str());
            ok = false;
        }
    }
    for (const auto& [name, picture] : m_images) {
        std::filesystem::create_directories(std::filesystem::path(directory + "/" + name).parent_path(),
                                            error);
        bool jpg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
        bool written =
            jpg ? picture.saveJpg(directory + "/" + name, 90) : picture.savePng(directory + "/" + name);
        if (!written) {
            std::fprintf(stderr, "assetgen: cannot write image %s\n", name.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace assetgen
