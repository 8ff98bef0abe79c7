/*
 * Lets the player carry an item with the pointer, and turns a press into a smash request while the
 * hammer is armed. OnBeginDrag stores the starting place and raises the item, OnDrag moves it, and
 * OnEndDrag sends it to _anchoredPos and has the board check its boxes. BoxHolder sets _clearing
 * once an item starts to vanish, which bars a new drag.
 */
#include "game/board/Drag.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/board/BoardEvents.h"
#include "game/board/LevelHolder.h"
#include "game/progress/GlobalValues.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(Drag, Component)
void Drag::Reflect(TypeBuilder<Drag>& t) {
  t.Field("offset", &Drag::offset)
      .Field("shadow", &Drag::shadow)
      .Field("_canvas", &Drag::_canvas)
      .Field("_item", &Drag::_item)
      .Field("_canvasGroup", &Drag::_canvasGroup)
      .Field("_levelHolder", &Drag::_levelHolder)
      .Field("_anchoredPos", &Drag::_anchoredPos)
      .Field("icon", &Drag::icon)
      .Computed("itemName", [](const Drag& d) { return Json(d.ItemName()); });
}

void Drag::Awake() {
  _item = gameObject();
  _canvasGroup = GetComponent<CanvasGroup>();
  // Looked up once, so the item should already hang under its board and canvas when it wakes.
  // Without them OnDrag falls back to a scale of 1 and OnEndDrag skips the board check.
  _levelHolder = GetComponentInParent<LevelHolder>();
  _canvas = GetComponentInParent<Canvas>();
}

std::string Drag::ItemName() const {
  // The picture's name stands for the item's kind; BoxHolder compares the same name to find three
  // alike.
  return (icon && icon->sprite) ? icon->sprite->name : std::string();
}

void Drag::SetSortingOrder(int order) {
  if (auto* c = GetComponent<Canvas>()) c->sortingOrder = order;
}

void Drag::OnPointerDown(PointerEventData& eventData) {
  if (!GlobalValues::HammerSelected) return;
  // Disarmed before the request goes out, so one arming gives one smash.
  GlobalValues::HammerSelected = false;
  // The object under the pointer is the pressed item's own picture or one of its parts.
  GameObject* hit = eventData.rawPointerPress ? eventData.rawPointerPress.get() : gameObject();
  Drag* item = hit ? hit->GetComponentInParent<Drag>() : this;
  if (!item) item = this;
  if (BoardListener* l = BoardEventsListener()) l->OnSmashRequested(item->ItemName());
}

void Drag::OnPointerUp(PointerEventData&) {
  // There is no test for a drag, so a press released without moving sounds as well.
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(ToolSound::Drop);
}

void Drag::OnBeginDrag(PointerEventData& eventData) {
  // A vanishing item stays where it is: carried into another slot it would leave that slot
  // marked taken once it is gone. Emptying pointerDrag refuses the drag.
  if (_clearing) {
    eventData.pointerDrag.reset();
    return;
  }
  if (shadow) shadow->SetActive(false);
  // Higher than the 11 given back in OnEndDrag, so the carried item is drawn over those at rest.
  SetSortingOrder(15);
  Vec2 a = gameObject()->transform().anchoredPosition;
  _anchoredPos = {a.x, a.y, 0};
  // Lets the pointer's ray pass through the carried item to whatever lies beneath it. OnEndDrag
  // has to turn this back on, or the item could not be pressed again.
  if (_canvasGroup) _canvasGroup->blocksRaycasts = false;
}

void Drag::OnDrag(PointerEventData& eventData) {
  float sf = _canvas ? _canvas->scaleFactor() : 1.f;
  Vec3 boardScale = _levelHolder ? _levelHolder->gameObject()->transform().localScale() : Vec3{1, 1, 1};
  // A scale of zero counts as 1 to avoid dividing by it. With a canvas factor of 2 and a board
  // scale of 1, ten pixels move the item 5 units; at board scale 0.5 they move it 10.
  float sx = sf * (boardScale.x == 0 ? 1 : boardScale.x), sy = sf * (boardScale.y == 0 ? 1 : boardScale.y);
  auto& t = gameObject()->transform();
  // Screen y grows downwards, canvas y upwards.
  t.anchoredPosition += Vec2{eventData.delta.x / sx, -eventData.delta.y / sy};
}

void Drag::OnEndDrag(PointerEventData&) {
  if (shadow) shadow->SetActive(true);
  SetSortingOrder(11);
  tween::AnchorPosTo(gameObject(), {_anchoredPos.x, _anchoredPos.y}, 0.25f);
  if (_canvasGroup) _canvasGroup->blocksRaycasts = true;
  if (_levelHolder) _levelHolder->CheckAllBoxLayers();
}

}  // namespace game
