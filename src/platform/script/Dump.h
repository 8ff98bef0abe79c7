#pragma once
#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace platform::script {

// Keys in the order a person reads them: name first, children last.
using OrderedJson = nlohmann::ordered_json;

// The screen pixel of an object's rectangle centre (or of its position when it has no
// rectangle), through the main camera: where `click` taps.
engine::Vec2 ScreenPointOf(const engine::GameObject& go);

// An object with its components' reflected fields and its children, as `dump` prints it.
OrderedJson DumpObject(const engine::World& world, const engine::GameObject& go);
// Every root of the running scene, kept objects included: {"objects": [...]}.
OrderedJson DumpScene(const engine::World& world);

// Floats widened to double print with noise digits (0.1f -> 0.10000000149011612); this
// rewrites such numbers to their shortest float spelling.
void TidyFloats(OrderedJson& j);

}  // namespace platform::script
