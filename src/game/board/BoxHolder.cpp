#include "game/board/BoxHolder.h"

#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/audio/GameManager.h"
#include "game/audio/SoundManager.h"
#include "game/board/BoardEvents.h"
#include "game/board/Drag.h"
#include "game/board/ItemSlot.h"
#include "game/board/LevelHolder.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(BoxHolder, Component)
void BoxHolder::Reflect(TypeBuilder<BoxHolder>& t) {
  t.Field("layers", &BoxHolder::layers);
  t.Op("UpdateLayers", &BoxHolder::UpdateLayers)
      .Op("CheckLayerIsEmpty", &BoxHolder::CheckLayerIsEmpty)
      .Op("CheckItemsMatched", &BoxHolder::CheckItemsMatched)
      .Op("DublicateMatch", &BoxHolder::DublicateMatch);
}

void BoxHolder::Start() {
  UpdateLayers();
  CheckLayerIsEmpty();
  DublicateMatch();
}

void BoxHolder::UpdateLayers() {
  layers.clear();
  auto& kids = gameObject()->children();
  for (size_t i = 1; i < kids.size(); ++i)
    if (!kids[i]->isDestroyed()) layers.push_back(kids[i].get());
}

std::vector<ItemSlot*> BoxHolder::SlotsOf(int layer) const {
  if (layer < 0 || layer >= int(layers.size()) || !layers[size_t(layer)]) return {};
  const GameObject* object = layers[size_t(layer)].get();
  const uint64_t version = gameObject()->world().structureVersion();
  if (version != _slotsVersion) {
    _slots.clear();
    _slotsVersion = version;
  }
  if (_slots.size() < layers.size()) _slots.resize(layers.size());
  LayerSlots& cached = _slots[size_t(layer)];
  if (cached.layer != object) {
    cached.layer = object;
    cached.slots.clear();
    for (auto& c : object->children())
      if (auto* s = c->GetComponent<ItemSlot>()) cached.slots.push_back(s);
  }
  // A copy: callers change the hierarchy while they walk the list.
  return cached.slots;
}

int BoxHolder::LayerIndexOf(const GameObject* layerObject) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].get() == layerObject) return int(i);
  return -1;
}

namespace {
Image* ItemImage(GameObject* item) {
  Drag* d = item ? item->GetComponent<Drag>() : nullptr;
  return d ? d->icon.get() : nullptr;
}
}  // namespace

void BoxHolder::UpdateAllLayersProperties(Color spriteColor, bool isDraggable) {
  for (int l = 0; l + 1 < int(layers.size()); ++l)
    for (ItemSlot* s : SlotsOf(l))
      if (GameObject* item = s->Item()) {
        item->transform().SetLocalPosition({0, 10, 0});
        // Smaller as well as grey, so the layer behind reads as out of reach.
        item->transform().SetLocalScale(Vec3{1, 1, 1} * (isDraggable ? 1.f : kBackScale));
        if (Image* img = ItemImage(item)) img->color = spriteColor;
        if (auto* d = item->GetComponent<Drag>()) {
          d->SetEnabled(isDraggable);
          // No shadow: nothing lifts it off the shelf yet.
          if (d->shadow) d->shadow->SetActive(isDraggable);
        }
      }
}

void BoxHolder::ChangeSingleLayerProperties(int layerNo, Color spriteColor, bool isDraggable) {
  for (ItemSlot* s : SlotsOf(layerNo))
    if (GameObject* item = s->Item()) {
      // One already vanishing (the hammer reaches the layer behind) finishes its vanish:
      // ending its tweens here would take it off the board at once, mid-punch.
      if (auto* d = item->GetComponent<Drag>(); d && d->_clearing) continue;
      tween::KillTweensOf(item, true);  // a nudge still shaking it ends where it began
      tween::LocalMoveTo(item, {0, 0, 0}, 0.5f);
      tween::ScaleTo(item, isDraggable ? 1.f : kBackScale, 0.5f);
      if (Image* img = ItemImage(item))
        tween::To<Color>(img, [img] { return img->color; }, [img](Color c) { img->color = c; }, spriteColor, 0.2f);
      if (auto* d = item->GetComponent<Drag>()) {
        d->SetEnabled(isDraggable);
        if (d->shadow) d->shadow->SetActive(isDraggable);
      }
    }
}

void BoxHolder::CheckLayerIsEmpty() {
  for (int a = int(layers.size()) - 1; a >= 1; --a) {
    bool empty = true;
    for (ItemSlot* s : SlotsOf(a))
      if (s->Item()) empty = false;
    if (!empty) continue;
    ChangeSingleLayerProperties(a - 1, kFront, true);
    if (layers[size_t(a)]) layers[size_t(a)]->SetActive(false);
  }
}

std::string BoxHolder::GetItemName(ItemSlot* itemSlot) {
  // An item whose clear has begun is gone for the rules: a check during its punch must not
  // match the same triple again.
  GameObject* item = itemSlot ? itemSlot->ItemInPlay() : nullptr;
  if (!item) return "-1";
  Image* img = ItemImage(item);
  return (img && img->sprite) ? img->sprite->name : std::string();
}

bool BoxHolder::LayerMatches(int layer) const {
  auto slots = SlotsOf(layer);
  if (slots.size() < 3) return false;
  std::string first = GetItemName(slots[0]);
  return first != "-1" && GetItemName(slots[1]) == first && GetItemName(slots[2]) == first;
}

void BoxHolder::CheckItemsMatched() {
  for (int l = int(layers.size()) - 1; l >= 0; --l) {
    if (!LayerMatches(l)) continue;
    auto slots = SlotsOf(l);
    GameObject* middle = slots[1]->ItemInPlay();
    Vec3 at = middle->transform().position();
    if (BoardListener* l = BoardEventsListener()) l->OnTripleCleared(at, gameObject()->parent());
    for (int i = 0; i < 3; ++i) DeactivateItemImage(slots[size_t(i)]);
  }
}

void BoxHolder::DublicateMatch() {
  for (int l = int(layers.size()) - 1; l >= 0; --l) {
    if (!LayerMatches(l)) continue;
    auto slots = SlotsOf(l);
    for (int i = 0; i < 3; ++i) DeactivateItemImage(slots[size_t(i)]);
  }
}

void BoxHolder::DeactivateItemImage(ItemSlot* itemSlot) {
  GameObject* item = itemSlot ? itemSlot->ItemInPlay() : nullptr;
  if (!item) return;
  itemSlot->isAvailable = true;
  if (auto* d = item->GetComponent<Drag>()) d->_clearing = true;
  StartCoroutine(ClearItem(item, LayerIndexOf(itemSlot->gameObject()->parent())));
}

// The item jolts, pops in a burst and goes; a second later the board may be empty and the
// layer behind may come forward.
Routine BoxHolder::ClearItem(GameObject* item, int layer) {
  co_await tween::PunchScale(item, {0.3f, 0.3f, 0.3f}, 0.3f, 2, 1);
  if (GameManager::Instance && GameManager::Instance->vibration) App::Vibrate();
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(ToolSound::TripleClear);
  if (GameObject* fx = Resources::Load("ParticlesItems")) {
    GameObject* p = Instantiate(fx, gameObject()->parent(), false);
    p->transform().SetPosition(item->transform().position());
    p->transform().SetLocalScale({100, 100, 100});
    p->SetActive(true);
    if (auto* ps = p->GetComponent<ParticleSystem>()) ps->Play();
  }
  Destroy(item);
  StartCoroutine(CheckForLevelComplete());
  StartCoroutine(ChangeItemColors(layer));
}

Routine BoxHolder::ChangeItemColors(int siblingIndex) {
  co_await Wait(1.0);
  // A player may have put an item into the cleared layer during that second; hiding the
  // layer then would take the item off the board for good, so a layer that holds one stays.
  bool refilled = false;
  for (ItemSlot* s : SlotsOf(siblingIndex)) refilled |= s->Item() != nullptr;
  if (siblingIndex >= 1 && siblingIndex < int(layers.size()) && !refilled) {
    if (layers[size_t(siblingIndex)]) layers[size_t(siblingIndex)]->SetActive(false);
    ChangeSingleLayerProperties(siblingIndex - 1, kFront, true);
  }
}

Routine BoxHolder::CheckForLevelComplete() {
  co_await Wait(1.0);
  if (LevelHolder::Instance) LevelHolder::Instance->CheckLevelComplete();
}

}  // namespace game
