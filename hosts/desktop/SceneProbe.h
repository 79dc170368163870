#pragma once
// Tells whether a scene draws anything at all: the host shows the art gallery instead of a
// game whose first scene is still an empty placeholder.
namespace platform {
class Node;
class RenderTarget;
}  // namespace platform

namespace desktop {

// Walks `root` as a frame would, without drawing. `measurer` answers text measuring.
bool drawsNothing(platform::Node* root, platform::RenderTarget& measurer);

}  // namespace desktop
