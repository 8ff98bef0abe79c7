/*
 * Turns a press on an item of a back layer, or on the empty front slot over it, into a short shake
 * and a tick. OnPointerDown asks BackItem which item is meant and does nothing if there is none;
 * Nudge gives the answer and can be called on its own.
 */
#include "game/board/BackItemNudge.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/board/BoxHolder.h"
#include "game/board/Drag.h"
#include "game/board/ItemSlot.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(BackItemNudge, Component)
void BackItemNudge::Reflect(TypeBuilder<BackItemNudge>& t) {
  t.Static("nudges", &BackItemNudge::nudges);
}

namespace {
bool IsBehind(GameObject* item) {
  auto* d = item ? item->GetComponent<Drag>() : nullptr;
  // A disabled Drag marks an item as behind, as BoxHolder sets it. One that is clearing is left
  // out, because Nudge would end its vanishing tween early.
  return d && !d->enabled() && !d->_clearing;
}
}  // namespace

GameObject* BackItemNudge::BackItem() const {
  GameObject* self = gameObject();
  if (self->GetComponent<Drag>()) return IsBehind(self) ? self : nullptr;
  // A free slot of a front layer: the item of the layer behind at the same place.
  auto* slot = GetComponent<ItemSlot>();
  GameObject* layer = self->parent();
  BoxHolder* box = layer ? layer->GetComponentInParent<BoxHolder>() : nullptr;
  if (!slot || slot->Item() || !box) return nullptr;
  int l = box->LayerIndexOf(layer);
  // Covers both -1, a layer the box does not know, and 0, the rearmost layer with nothing behind
  // it.
  if (l < 1) return nullptr;
  auto here = box->SlotsOf(l);
  // Layers run back to front, so the one behind layer 2 is layer 1, and slots pair up by index.
  auto behind = box->SlotsOf(l - 1);
  for (size_t i = 0; i < here.size() && i < behind.size(); ++i)
    if (here[i] == slot) {
      GameObject* item = behind[i]->Item();
      return IsBehind(item) ? item : nullptr;
    }
  return nullptr;
}

void BackItemNudge::OnPointerDown(PointerEventData&) {
  if (GameObject* item = BackItem()) Nudge(item);
}

void BackItemNudge::Nudge(GameObject* item) {
  ++nudges;
  // Ends a shake still running first, so a quick second press does not start from a shifted
  // position.
  tween::KillTweensOf(item, true);
  tween::ShakePosition(item, 0.3f, {7, 0, 0}, 24, 10);
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(ToolSound::Tick);
}

}  // namespace game
