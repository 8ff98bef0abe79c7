/*
 * Helpers that reach a component through its object and do nothing, or answer 0, when either is
 * absent, plus a strict parser for whole numbers.
 */
#include "game/racks/RackLayers.h"

#include <charconv>

#include "engine/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/Canvas.h"

namespace game {

int DrawOrderOf(const engine::GameObject* bottle) {
  auto* c = bottle ? bottle->GetComponent<engine::Canvas>() : nullptr;
  return c ? c->sortingOrder : 0;
}

void SetDrawOrder(engine::GameObject* bottle, int order) {
  if (auto* c = bottle ? bottle->GetComponent<engine::Canvas>() : nullptr) c->sortingOrder = order;
}

void SetTriggerOn(engine::GameObject* go, bool on) {
  if (auto* c = go ? go->GetComponent<engine::Collider2D>() : nullptr) c->SetEnabled(on);
}

bool ParseDecimal(const std::string& text, int& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  if (b == e) return false;
  int v = 0;
  // from_chars accepts no leading plus, hence the skip above. It stops at the first non-digit, so
  // "12a" ends short of e and fails with out untouched.
  auto r = std::from_chars(b, e, v);
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = v;
  return true;
}

}  // namespace game
