/*
 * Takes dropped items into a slot and keeps the availability flags in step with the moves. OnDrop
 * places the item here when the slot is free, otherwise in the first free sibling of the same
 * layer; both paths end in MoveInto. Item and ItemInPlay find the occupant among the children and
 * do not consult the flag.
 */
#include "game/board/ItemSlot.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/Tween.h"
#include "game/board/Drag.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(ItemSlot, Component)
void ItemSlot::Reflect(TypeBuilder<ItemSlot>& t) {
  t.Field("isAvailable", &ItemSlot::isAvailable);
  t.Computed("item", [](const ItemSlot& s) {
    GameObject* i = s.Item();
    return i ? Json(PathOfObject(i)) : Json(nullptr);
  });
}

GameObject* ItemSlot::Item() const {
  // The cached answer, null included, stands for as long as the structure version is unchanged.
  const uint64_t version = gameObject()->world().structureVersion();
  if (version == _itemVersion) return _item;
  _item = nullptr;
  for (auto& c : gameObject()->children())
    if (!c->isDestroyed() && c->GetComponent<Drag>()) {
      _item = c.get();
      break;
    }
  _itemVersion = version;
  return _item;
}

GameObject* ItemSlot::ItemInPlay() const {
  GameObject* first = Item();
  if (!first || !first->GetComponent<Drag>()->_clearing) return first;
  for (auto& c : gameObject()->children())
    if (auto* d = c->isDestroyed() ? nullptr : c->GetComponent<Drag>(); d && !d->_clearing) return c.get();
  return nullptr;
}

void ItemSlot::OnDrop(PointerEventData& eventData) {
  if (!eventData.pointerDrag) return;
  if (isAvailable)
    PlaceItem(eventData);
  else
    CheckForSiblingsSlot(eventData);
}

void ItemSlot::MoveInto(ItemSlot* target, GameObject* item) {
  // Read before SetParent replaces it, so that the slot the item came from can be freed below.
  GameObject* oldParent = item->parent();
  item->SetParent(target->gameObject(), true);
  // Comes after the reparenting, because the rest offset is measured inside the new slot.
  target->SetItemPosition(item);
  if (oldParent != target->gameObject()) {
    if (oldParent)
      if (auto* old = oldParent->GetComponent<ItemSlot>()) old->isAvailable = true;
    target->isAvailable = false;
  }
}

void ItemSlot::PlaceItem(PointerEventData& eventData) {
  if (GameObject* item = eventData.pointerDrag.get()) MoveInto(this, item);
}

void ItemSlot::CheckForSiblingsSlot(PointerEventData& eventData) {
  GameObject* item = eventData.pointerDrag.get();
  GameObject* layer = gameObject()->parent();
  if (!item || !layer) return;
  // Child order decides: with slots 0 and 1 taken and 2 free, a drop on 0 lands in 2. With no free
  // sibling, nothing is moved here.
  for (auto& child : layer->children()) {
    auto* s = child->GetComponent<ItemSlot>();
    if (!s || s == this) continue;
    if (s->isAvailable) {
      MoveInto(s, item);
      return;
    }
  }
}

void ItemSlot::SetItemPosition(GameObject* dragItem) {
  auto* d = dragItem ? dragItem->GetComponent<Drag>() : nullptr;
  if (!d) return;
  tween::AnchorPosTo(dragItem, {d->offset.x, d->offset.y}, 0.25f);
}

}  // namespace game
