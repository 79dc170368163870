#pragma once
// What the generator makes, gathered before anything is written: atlases by name, plain
// images, skeletal animations with their own atlases, and sounds.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ArmatureFile.h"
#include "Atlas.h"
#include "Audio.h"
#include "Canvas.h"

namespace assetgen {

class Pack final {
public:
    Atlas& atlas(const std::string& name);
    // A plain image file (".jpg" or ".png" by the name).
    void image(const std::string& fileName, Canvas picture);
    // An animation "<name>.ExportJson" (the file name may differ from the armature name)
    // with its atlas "<atlasName>.png/.plist".
    void animation(const std::string& jsonName, const std::string& atlasName, ArmatureDef armature);
    void sound(const std::string& fileName, Sound sound);

    // Writes everything into `directory` (sounds into its "music" folder).
    bool write(const std::string& directory) const;
    // Writes only the atlases and images: the high-density pictures, which share the
    // frame lists' names, animations and sounds of the pack drawn at scale 1.
    bool writePictures(const std::string& directory) const;

private:
    std::map<std::string, std::unique_ptr<Atlas>> m_atlases;
    std::map<std::string, Canvas> m_images;
    std::map<std::string, ArmatureDef> m_animations;
    std::map<std::string, Sound> m_sounds;
};

// The pictures of the pack (every part but the sounds and the icons), drawn at the current
// drawing scale (main.cpp).
void addPictures(Pack& pack);
// The "2x/" folder of a high-density screen's pictures.
constexpr const char* kSharpFolder = "2x";

// The parts of the pack, each in its own file.
void addBoardPieces(Pack& pack);  // Pieces.cpp
void addLevelScreen(Pack& pack);  // LevelScreen.cpp
void addMenus(Pack& pack);        // Menus.cpp
void addDialogs(Pack& pack);      // Dialogs.cpp
void addGuide(Pack& pack);        // Guide.cpp
void addImages(Pack& pack);       // Backgrounds.cpp
void addEffects(Pack& pack);      // Effects.cpp
void addSounds(Pack& pack);       // Sounds.cpp
// "icons/starfall-<size>.png" for each of kIconSizes (Icons.cpp)
void addIcons(Pack& pack);
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

}  // namespace assetgen
