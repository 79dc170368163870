#pragma once
// The mascot (a little star called Tumbi) and the monsters, in their poses.
#include "Canvas.h"

namespace assetgen {

enum class MascotPose { Idle, Wave, Surprised, Cheer, Sad };
// Draws the mascot with its body centred at (cx, cy) and `size` across.
void drawMascot(Canvas& canvas, float cx, float cy, float size, MascotPose pose);

enum class MonsterPose { Idle, Hurt, Flinch };
void drawMonster(Canvas& canvas, float cx, float cy, float size, MonsterPose pose);

}  // namespace assetgen
