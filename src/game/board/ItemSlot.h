#pragma once
#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// One slot of a box layer. An item, when present, is its child 0.
class ItemSlot : public engine::Component, public engine::IDropHandler {
  SP_COMPONENT(ItemSlot)
 public:
  bool isAvailable = true;  // true while the slot holds no item

  void OnDrop(engine::PointerEventData& eventData) override;
  void PlaceItem(engine::PointerEventData& eventData);
  void CheckForSiblingsSlot(engine::PointerEventData& eventData);
  void SetItemPosition(engine::GameObject* dragItem);

  // The item in this slot, or null (an item being cleared still counts until it is gone).
  engine::GameObject* Item() const;
  bool HasItem() const { return Item() != nullptr; }
  // The item that still takes part in play: the first whose clear has not begun. An item
  // dropped into a freed slot sits beside the vanishing one, and this is it.
  engine::GameObject* ItemInPlay() const;
  // Moves `item` into `target` the way a drop does.
  static void MoveInto(ItemSlot* target, engine::GameObject* item);

 private:
  // Item() as of a structure version of the world: the move finder asks every slot every
  // time, and the answer only changes with the hierarchy.
  mutable engine::GameObject* _item = nullptr;
  mutable uint64_t _itemVersion = ~uint64_t(0);
};

}  // namespace game
