/*
 * Keeps the name of the multiplier segment last entered, reachable through the static instance.
 */
#include "game/racks/WinPanel.h"

#include "engine/GameObject.h"
#include "engine/physics2d/Collider2D.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(WinPanel, Component)
void WinPanel::Reflect(TypeBuilder<WinPanel>& t) {
  t.Static("instance", &WinPanel::instance).Field("Name", &WinPanel::Name);
}

void WinPanel::Start() { instance = this; }

void WinPanel::OnTriggerEnter2D(Collider2D* other) {
  // Only an object named Arrow records anything, and entering something other than a segment
  // leaves Name as it was.
  if (gameObject()->name != "Arrow" || !other) return;
  const std::string& n = other->gameObject()->name;
  if (n == "2X" || n == "3X" || n == "4X" || n == "5X") Name = n;
}

}  // namespace game
