#pragma once
// The examples' scenes: each shows one engine feature in a scene built the way the game's own
// scenes are (a camera, a scaled canvas, objects with components). Registered from main.
#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace examples {

void RegisterTween();
void RegisterRoutine();
void RegisterDrag();
void RegisterParticles();
void RegisterText();

// A camera and a 1080×1920 canvas; returns the canvas.
engine::GameObject* CameraAndCanvas();
// A UI rectangle of `size` canvas units centred at `pos`, with a plain picture of `color`.
engine::GameObject* Box(const std::string& name, engine::GameObject* parent, engine::Vec2 size, engine::Vec2 pos,
                        engine::Color color);

}  // namespace examples
