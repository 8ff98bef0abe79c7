#pragma once
#include <string>

namespace engine {
class GameObject;
}

namespace game {

// The layer every bottle sits on: the dragging controllers pick only objects on it.
inline constexpr int kDraggableLayer = 8;
// The tag the racks test before they take a released object.
inline constexpr const char* kDraggableTag = "DraggableObject";

// A bottle's draw order is the sorting order of the nested canvas it carries (0 without one).
int DrawOrderOf(const engine::GameObject* bottle);
void SetDrawOrder(engine::GameObject* bottle, int order);
// Switches the trigger collider on an object's own scene object (first 2D collider).
void SetTriggerOn(engine::GameObject* go, bool on);
// A label's text read as a whole decimal number (optional sign, digits only).
bool ParseDecimal(const std::string& text, int& out);

}  // namespace game
