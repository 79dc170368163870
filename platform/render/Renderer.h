#pragma once
// The SDL2 renderer: draws the scene graph into a window or an offscreen surface and writes
// PNG screenshots. (Filled in by the renderer work.)
