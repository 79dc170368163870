#pragma once
// "Reduced motion": a player's setting that tones the screen's movement down (shakes barely
// move, flashes are short and faint). Kept in the key-value store, read where motion is made.
namespace motion {

constexpr const char* kReducedKey = "reduced_motion_key";
// Strength and length factors a reduced screen applies to its shakes and flashes.
constexpr float kReducedShake = 0.2f;
constexpr float kReducedFlash = 0.3f;

bool reduced();
void setReduced(bool reduced);

}  // namespace motion
