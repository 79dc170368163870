#pragma once
// The winding path of the level map. The map pictures draw it and level/checkPoing.xml
// places the 28 levels of one cycle on it (see data/README.md for the geometry).
namespace assetgen {

constexpr float kMapPageHeight = 1136;
constexpr float kPathCycle = 3072;  // the 28 positions repeat every 3072 units upwards
constexpr int kPathLevels = 28;

// x of the path's centre line at map height y (units from the bottom of the first page).
float pathX(float y);
// Centre of level i's button (i in 0…27) on the path.
float levelCentreY(int level);

}  // namespace assetgen
